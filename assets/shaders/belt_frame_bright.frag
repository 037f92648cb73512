// What rises above the glow threshold, with the bloom share of everything, shrunk to the glow's
// first level. An output texel covers a block of 4 x 4 scene pixels and its centre sits on a
// pixel corner, so four filtered taps one pixel out diagonally average exactly that block: a
// star a pixel wide is caught wherever it falls, rather than by one tap that may miss it.
vec3 lifted(vec2 uv)
{
    vec3 c = texture(INPUT, uv).rgb;
    vec3 above = max(c - vec3(glow_from), vec3(0.0));
    return mix(above, c, glow_bloom);
}

void MAIN()
{
    vec2 px = 1.0 / vec2(textureSize(INPUT, 0));
    vec3 sum = lifted(INPUT_UV + vec2(-px.x, -px.y)) + lifted(INPUT_UV + vec2(px.x, -px.y))
             + lifted(INPUT_UV + vec2(-px.x, px.y)) + lifted(INPUT_UV + vec2(px.x, px.y));
    FRAGCOLOR = vec4(sum * 0.25, 1.0);
}
