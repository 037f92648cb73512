// What rises above the glow threshold, with the bloom share of everything.
void MAIN()
{
    vec3 c = texture(INPUT, INPUT_UV).rgb;
    vec3 above = max(c - vec3(glow_from), vec3(0.0));
    FRAGCOLOR = vec4(mix(above, c, glow_bloom), 1.0);
}
