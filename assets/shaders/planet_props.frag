VARYING vec3 v_normal;
VARYING vec4 v_color;

// Linear light to the display: a soft shoulder above 0.6 instead of a hard clip, then sRGB.
vec3 to_display(vec3 c)
{
    vec3 over = max(c - vec3(0.6), vec3(0.0));
    c = min(c, vec3(0.6)) + 0.4 * (vec3(1.0) - exp(-over / 0.4));
    return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
}

void MAIN()
{
    vec3 n = normalize(v_normal);
    float ndl = dot(n, -normalize(sun_direction));
    float soft = max(terminator, 0.001);
    float day = smoothstep(-soft, soft, ndl);
    float diffuse = day * clamp((ndl + soft) / (1.0 + soft), 0.0, 1.0);
    // The night share as the eye sees it, squared into linear light (as on the land).
    float keep = belt_glow ? max(night_keep, night_floor) : night_keep;
    vec3 light = max(sun_light * diffuse + ambient_light * 0.3, sun_light * keep * keep);
    FRAGCOLOR = vec4(to_display(v_color.rgb * light), 1.0);
}
