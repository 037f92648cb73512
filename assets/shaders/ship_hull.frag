VARYING vec4 paint;
VARYING vec2 uv;

void MAIN()
{
    if (maps_on > 0.5) {
        // The picture's colour; where its paint mask says so, paint_flat of it turns to the
        // fleet's colour (the mesh paint, tinted by the instance on the map, times march_tint).
        vec4 picture = texture(albedo, uv);
        vec4 surface = texture(orm, uv);
        vec3 tint = paint.rgb * march_tint.rgb;
        vec3 colour = mix(picture.rgb, tint, clamp(picture.a * paint_flat, 0.0, 1.0));
        BASE_COLOR = vec4(colour * surface.r, 1.0);
        ROUGHNESS = surface.g;
        METALNESS = surface.b;
        EMISSIVE_COLOR = engine_color.rgb * (surface.a * engine_energy);
        return;
    }
    BASE_COLOR = vec4(base_color * paint.rgb * march_tint.rgb, 1.0);
    METALNESS = metalness;
    ROUGHNESS = roughness;
    EMISSIVE_COLOR = glow_color * paint.rgb * (paint.a * glow_energy);
}
