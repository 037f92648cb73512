VARYING vec4 paint;

void MAIN()
{
    BASE_COLOR = vec4(base_color * paint.rgb * march_tint.rgb, 1.0);
    METALNESS = metalness;
    ROUGHNESS = roughness;
    EMISSIVE_COLOR = glow_color * paint.rgb * (paint.a * glow_energy);
}
