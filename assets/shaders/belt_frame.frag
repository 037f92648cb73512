// The glow levels summed and blended back, exposure, the chosen tone mapper against the white
// point, sRGB encoding and, with debanding, a triangular dither of one step of an 8-bit channel.

vec3 hable(vec3 x)
{
    const float A = 0.15, B = 0.50, C = 0.10, D = 0.20, E = 0.02, F = 0.30;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

vec3 aces(vec3 x)
{
    return (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);
}

vec3 agx(vec3 c)
{
    const mat3 INSET = mat3(0.842479062, 0.0423282422, 0.0423756549,
                            0.0784335999, 0.878468636, 0.0784336,
                            0.0792237451, 0.0791661274, 0.879142973);
    const mat3 OUTSET = mat3(1.19687900512017, -0.0528968517574562, -0.0529716355144438,
                             -0.0980208811401368, 1.15190312990417, -0.0980434501171241,
                             -0.0990297440797205, -0.0989611768448433, 1.15107367264116);
    vec3 x = INSET * max(c, vec3(1e-10));
    x = clamp((log2(x) + 12.47393) / 16.5, 0.0, 1.0);
    vec3 x2 = x * x;
    vec3 x4 = x2 * x2;
    x = 15.5 * x4 * x2 - 40.14 * x4 * x + 31.96 * x4 - 6.868 * x2 * x + 0.4298 * x2 + 0.1191 * x - 0.00232;
    // The curve gives display values; back to linear so the common encoding below applies.
    return pow(max(OUTSET * x, vec3(0.0)), vec3(2.2));
}

vec3 mapped(vec3 c)
{
    float w = max(white, 1e-3);
    if (tonemap == 1)
        return c * (1.0 + c / (w * w)) / (1.0 + c);
    if (tonemap == 2)
        return hable(c) / hable(vec3(w));
    if (tonemap == 3)
        return aces(c) / aces(vec3(w));
    if (tonemap == 4)
        return agx(c / w);
    return c;
}

vec3 encoded(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

float hash(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

void MAIN()
{
    vec3 c = texture(INPUT, INPUT_UV).rgb;
    if (glow_on) {
        // Each level keeps the glow's energy; the strength shifts it to the wider ones.
        float s = max(glow_strength, 0.05);
        vec3 levels = vec3(1.0, s, s * s) / (1.0 + s + s * s);
        vec3 g = (texture(glow_map, INPUT_UV).rgb * levels.x + texture(glow_mid, INPUT_UV).rgb * levels.y
                  + texture(glow_wide, INPUT_UV).rgb * levels.z) * glow_intensity;
        if (glow_blend == 0)
            c += g;
        else if (glow_blend == 1)
            c = max(c + g - c * clamp(g, 0.0, 1.0), c);
        else if (glow_blend == 2)
            c = mix(c - (1.0 - 2.0 * g) * c * (1.0 - c), c + (2.0 * g - 1.0) * (sqrt(max(c, 0.0)) - c), step(0.5, g));
        else if (glow_blend == 3)
            c = g;
        else
            c = mix(c, g, 0.5);
    }
    vec3 color = encoded(mapped(c * exposure));
    if (deband)
        color += (hash(gl_FragCoord.xy) + hash(gl_FragCoord.yx + 17.0) - 1.0) / 255.0;
    FRAGCOLOR = vec4(color, 1.0);
}
