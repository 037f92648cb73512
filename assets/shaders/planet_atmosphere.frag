VARYING vec2 v_square;
VARYING vec2 v_sun;

// Linear light to the display: a soft shoulder above 0.6 instead of a hard clip, then sRGB.
vec3 to_display(vec3 c)
{
    vec3 over = max(c - vec3(0.6), vec3(0.0));
    c = min(c, vec3(0.6)) + 0.4 * (vec3(1.0) - exp(-over / 0.4));
    return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
}

void MAIN()
{
    float r = length(v_square);
    float edge = clamp(halo_edge, 0.0, 0.999);
    if (r >= 1.0) {
        FRAGCOLOR = vec4(0.0);
        return;
    }
    // 0 at the body's edge, 1 at the halo's rim; inside the disc a thin inner glow over the limb.
    float t = clamp((r - edge) / (1.0 - edge), 0.0, 1.0);
    float inner = smoothstep(edge * 0.82, edge, r);
    float glow = pow(1.0 - t, max(gradient_power, 0.01)) * inner;
    vec2 towards = r > 0.0001 ? v_square / r : vec2(0.0);
    float sun_len = length(v_sun);
    float sunward = sun_len > 0.0001 ? dot(towards, v_sun / sun_len) : 0.0;
    // Lit from the sun's side: the night side keeps a faint rim, the day side gets the boost.
    float lit = mix(0.18, 1.0, smoothstep(-0.6, 0.5, sunward)) * (1.0 + sun_boost * max(sunward, 0.0));
    vec3 color = mix(glow_inner, glow_outer, smoothstep(0.0, 1.0, t));
    float amount = clamp(glow * strength * lit * halo_fade, 0.0, 1.0);
    FRAGCOLOR = vec4(to_display(color * (1.0 + sun_boost)), amount);
}
