VARYING vec3 v_normal;
VARYING vec3 v_round;
VARYING vec4 v_color;

// Linear light to the display: a soft shoulder above 0.6 instead of a hard clip, then sRGB.
vec3 to_display(vec3 c)
{
    vec3 over = max(c - vec3(0.6), vec3(0.0));
    c = min(c, vec3(0.6)) + 0.4 * (vec3(1.0) - exp(-over / 0.4));
    return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
}

// The display's values back to linear light while the frame passes encode the view themselves.
vec3 to_output(vec3 c)
{
    vec3 shown = to_display(c);
    if (encode_srgb)
        return shown;
    return mix(shown / 12.92, pow((shown + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), shown));
}

void MAIN()
{
    vec3 n = normalize(v_normal);
    vec3 to_sun = -normalize(sun_direction);
    float ndl = dot(n, to_sun);
    float soft = max(terminator, 0.001);
    // Day and night follow the body's round where the prop stands, as on the land: a prop on the
    // sunlit side is lit, its faces turned from the sun only a little darker, never night-black.
    float round_ndl = dot(normalize(v_round), to_sun);
    float dusk = smoothstep(-soft, soft + 0.2, round_ndl);
    float face = clamp((ndl + 0.5) / 1.5, 0.0, 1.0);
    float diffuse = dusk * mix(0.35, 1.0, face) * clamp((round_ndl + soft) / (1.0 + soft), 0.0, 1.0);
    // The night share as the eye sees it, squared into linear light (as on the land).
    float keep = belt_glow ? max(night_keep, night_floor) : night_keep;
    vec3 light = max(sun_light * diffuse + ambient_light * 0.3, sun_light * keep * keep);
    FRAGCOLOR = vec4(to_output(v_color.rgb * light), 1.0);
}
