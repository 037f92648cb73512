VARYING vec3 v_normal;
VARYING vec3 v_world;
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
    vec3 to_sun = -normalize(sun_direction);
    vec3 to_eye = normalize(CAMERA_POSITION - v_world);
    float ndl = dot(n, to_sun);
    float soft = max(terminator, 0.001);
    // The day side fades into the night over a band of the terminator's width.
    float day = smoothstep(-soft, soft, ndl);
    float diffuse = day * clamp((ndl + soft) / (1.0 + soft), 0.0, 1.0);
    float facing = clamp(dot(n, to_eye), 0.0, 1.0);

    vec3 albedo = v_color.rgb;
    vec3 light = sun_light * diffuse + ambient_light;
    light += fill_color * fill_strength * clamp(-ndl, 0.0, 1.0);
    light *= 1.0 - limb_dim * (1.0 - facing) * (1.0 - facing);
    float floor_light = belt_glow ? max(night_keep, night_floor) : night_keep;
    light = max(light, vec3(floor_light));

    vec3 color = albedo * light;
    // Glowing bands shine on their own, most visibly on the night side.
    color += albedo * v_color.a * emission_gain * (0.25 + 0.75 * (1.0 - day));
    if (belt_glow)
        color += rim_color * rim_strength * pow(1.0 - facing, rim_power) * (0.3 + 0.7 * day);
    FRAGCOLOR = vec4(to_display(color), 1.0);
}
