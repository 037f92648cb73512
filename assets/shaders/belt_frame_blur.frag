// A nine-tap Gaussian along blur_step, widened by the glow strength.
void MAIN()
{
    vec2 texel = blur_step / vec2(textureSize(INPUT, 0)) * max(glow_strength, 0.05) * 1.5;
    const float WEIGHTS[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
    vec3 sum = texture(INPUT, INPUT_UV).rgb * WEIGHTS[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(INPUT, INPUT_UV + texel * float(i)).rgb * WEIGHTS[i];
        sum += texture(INPUT, INPUT_UV - texel * float(i)).rgb * WEIGHTS[i];
    }
    FRAGCOLOR = vec4(sum, 1.0);
}
