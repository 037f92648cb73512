VARYING vec4 v_colour;
VARYING vec2 v_uv;

void MAIN()
{
    // The pictures are white shapes on black: their brightness is how much light a texel adds.
    float shape = 1.0;
    if (textured) {
        vec4 texel = texture(picture, v_uv);
        shape = max(max(texel.r, texel.g), texel.b) * texel.a;
    }
    float light = clamp(v_colour.a, 0.0, 1.0) * shape;
    FRAGCOLOR = vec4(v_colour.rgb * light, light);
}
