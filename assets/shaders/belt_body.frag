VARYING vec4 v_tint;
VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec3 v_centre;

const float PI = 3.14159265;

vec3 sky_of(vec3 r)
{
    if (environment_on > 0.5) {
        vec2 uv = vec2(atan(r.z, r.x) / (2.0 * PI) + 0.5, acos(clamp(r.y, -1.0, 1.0)) / PI);
        return texture(environment_map, uv).rgb;
    }
    // A dim stand-in sky, cool above and warm below, so rocks never mirror plain black.
    return mix(vec3(0.10, 0.08, 0.07), vec3(0.22, 0.27, 0.34), clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
}

// Linear light to the display: a soft shoulder above 0.6 instead of a hard clip, then sRGB.
vec3 to_display(vec3 c)
{
    vec3 over = max(c - vec3(0.6), vec3(0.0));
    c = min(c, vec3(0.6)) + 0.4 * (vec3(1.0) - exp(-over / 0.4));
    return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
}

void MAIN()
{
    vec3 albedo = v_tint.rgb * albedo_scale;
    vec3 n = normalize(v_normal);
    vec3 to_sun = -normalize(sun_direction);
    vec3 to_eye = normalize(CAMERA_POSITION - v_world);
    float ndl = dot(n, to_sun);
    // Half the body's round in the shading: a lumpy rock still reads as one lit and one dark
    // side, its faces only breaking the line, and a slightly wrapped terminator keeps it soft.
    float round_ndl = dot(normalize(v_world - v_centre), to_sun);
    float lit = clamp((mix(ndl, round_ndl, 0.5) + 0.1) / 1.1, 0.0, 1.0);
    lit *= smoothstep(-0.25, 0.05, round_ndl);
    // The night floor is a share of the day's brightness as the eye sees it, squared into linear
    // light; the sky's ambient is weak beside the sun.
    vec3 light = max(sun_light * lit + ambient_light * 0.3, sun_light * night_floor * night_floor);
    vec3 color = albedo * light;

    float facing = clamp(dot(n, to_eye), 0.0, 1.0);
    color += rim_color * rim_strength * pow(1.0 - facing, max(rim_power, 1.0)) * (0.05 + 0.95 * lit);
    if (shine) {
        vec3 half_way = normalize(to_sun + to_eye);
        float glint = pow(max(dot(n, half_way), 0.0), max(glint_sharpness, 1.0)) * glint_strength * step(0.0, ndl);
        color += glint_color * sun_light * glint;
        float fresnel = reflection_base + (1.0 - reflection_base) * pow(1.0 - facing, 5.0);
        color += sky_of(reflect(-to_eye, n)) * fresnel * reflection_strength * (0.1 + 0.9 * lit);
    }
    FRAGCOLOR = vec4(to_display(color), 1.0);
}
