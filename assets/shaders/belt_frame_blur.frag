// One direction of a Gaussian of 1.35 texels on one glow level: nine taps a texel apart, the
// outer ones weighing about 1/80 of the middle, so the blur ends without an edge and the two
// directions together give a round spot. Wider glows come from the coarser levels, never from
// spreading the taps (spread taps print a grid of copies round every bright star).
void MAIN()
{
    vec2 texel = blur_step / vec2(textureSize(INPUT, 0));
    const float WEIGHTS[5] = float[](0.29571, 0.22476, 0.09869, 0.02503, 0.00367);
    vec3 sum = texture(INPUT, INPUT_UV).rgb * WEIGHTS[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(INPUT, INPUT_UV + texel * float(i)).rgb * WEIGHTS[i];
        sum += texture(INPUT, INPUT_UV - texel * float(i)).rgb * WEIGHTS[i];
    }
    FRAGCOLOR = vec4(sum, 1.0);
}
