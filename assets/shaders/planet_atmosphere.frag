VARYING vec2 v_square;
VARYING vec2 v_sun;

// Linear light to the display: a soft shoulder above 0.6 instead of a hard clip, then sRGB.
vec3 to_display(vec3 c)
{
    vec3 over = max(c - vec3(0.6), vec3(0.0));
    c = min(c, vec3(0.6)) + 0.4 * (vec3(1.0) - exp(-over / 0.4));
    return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
}

// Premultiplied by its cover a: as the display shows it, or, while the frame passes encode the
// view themselves, the linear light that they encode back to the same over a dark sky.
vec3 to_output_over(vec3 c, float a)
{
    vec3 shown = to_display(c) * a;
    if (encode_srgb)
        return shown;
    return mix(shown / 12.92, pow((shown + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), shown));
}

void MAIN()
{
    float r = length(v_square);
    float edge = clamp(halo_edge, 0.0, 0.999);
    if (r >= 1.0) {
        FRAGCOLOR = vec4(0.0);
        return;
    }
    // Height above the body's edge in body radii; the air is a thin shell, so the glow falls
    // off over a few hundredths of a radius, the gradient power steepening it, and never
    // reaches past the square's own rim.
    float height = (r - edge) / max(edge, 0.001);
    float reach = (1.0 - edge) / max(edge, 0.001);
    float thin = 0.28 * reach / max(gradient_power, 0.5);
    float outside = exp(-max(height, 0.0) / max(thin, 0.001)) * (1.0 - smoothstep(0.7 * reach, reach, height));
    // Over the disc the air shows only in a narrow band along the limb.
    float inside = smoothstep(-0.06, 0.0, height);
    float glow = height >= 0.0 ? outside : inside * inside;
    vec2 towards = r > 0.0001 ? v_square / r : vec2(0.0);
    float sunward = dot(towards, v_sun);
    // Lit from the sun's side: the night side keeps a faint rim, the day side gets the boost.
    float lit = mix(0.12, 1.0, smoothstep(-0.45, 0.55, sunward)) * (1.0 + sun_boost * max(sunward, 0.0));
    float t = clamp(max(height, 0.0) / max(thin * 3.0, 0.001), 0.0, 1.0);
    vec3 color = mix(glow_inner, glow_outer, t);
    float amount = clamp(glow * strength * 1.6 * lit * halo_fade, 0.0, 1.0);
    // Premultiplied and added: the glow only ever brightens what lies behind it.
    FRAGCOLOR = vec4(to_output_over(color * 0.8, amount), amount);
}
