VARYING vec2 v_uv;
VARYING vec4 v_color;
VARYING float v_feather;

void MAIN()
{
    // Across the strip: full in its core, fading to nothing over the feather at both sides.
    float across = clamp(v_uv.y, 0.0, 1.0);
    float feather = clamp(v_feather, 0.001, 0.5);
    float side = smoothstep(0.0, feather, across) * smoothstep(0.0, feather, 1.0 - across);
    FRAGCOLOR = vec4(v_color.rgb, clamp(v_color.a * side, 0.0, 1.0));
}
