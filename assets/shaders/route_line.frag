VARYING vec2 v_uv;
VARYING vec4 v_color;
VARYING float v_feather;

// While the sky's frame passes encode the view, they take the colour as linear light.
vec3 to_output(vec3 shown)
{
    if (encode_srgb)
        return shown;
    shown = max(shown, vec3(0.0));
    return mix(shown / 12.92, pow((shown + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), shown));
}

void MAIN()
{
    // Across the strip: full in its core, fading to nothing over the feather at both sides.
    float across = clamp(v_uv.y, 0.0, 1.0);
    float feather = clamp(v_feather, 0.001, 0.5);
    float side = smoothstep(0.0, feather, across) * smoothstep(0.0, feather, 1.0 - across);
    FRAGCOLOR = vec4(to_output(v_color.rgb), clamp(v_color.a * side, 0.0, 1.0));
}
