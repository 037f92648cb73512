VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec4 v_color;
VARYING vec3 v_centre;

const float AMBIENT_SHARE = 0.3;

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
    vec3 to_eye = normalize(CAMERA_POSITION - v_world);
    float ndl = dot(n, to_sun);
    float soft = max(terminator, 0.001);
    // Day and night follow the body's round, not each face: a cliff turned to the sun on the
    // night side stays in the planet's shadow. The band of the terminator's width fades them.
    float round_ndl = dot(normalize(v_world - v_centre), to_sun);
    float day = smoothstep(-soft, soft, round_ndl);
    // The eye sees faint light strongly, so the last of the sun fades out over a wider band
    // than the terminator's own: the shadow line reads soft, not cut.
    float dusk = smoothstep(-soft, soft + 0.2, round_ndl);
    float diffuse = dusk * clamp((ndl + soft) / (1.0 + soft), 0.0, 1.0);
    float facing = clamp(dot(n, to_eye), 0.0, 1.0);

    vec3 albedo = v_color.rgb;
    // The night keeps night_keep of the day's brightness as the eye sees it; light adds up in
    // linear terms, where that share is about its square. The sky's ambient is weak beside the sun.
    float keep = belt_glow ? max(night_keep, night_floor) : night_keep;
    vec3 light = sun_light * diffuse + ambient_light * AMBIENT_SHARE;
    light += fill_color * fill_strength * clamp(-ndl, 0.0, 1.0);
    light *= 1.0 - limb_dim * (1.0 - facing) * (1.0 - facing);
    light = max(light, sun_light * keep * keep);

    vec3 color = albedo * light;
    // Glowing bands shine on their own, most visibly on the night side.
    color += albedo * v_color.a * emission_gain * (0.25 + 0.75 * (1.0 - day));
    if (belt_glow)
        color += rim_color * rim_strength * pow(1.0 - facing, rim_power) * (0.3 + 0.7 * day);
    FRAGCOLOR = vec4(to_output(color), 1.0);
}
