VARYING vec4 v_tint;
VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec3 v_centre;

const float PI = 3.14159265;

// The panorama was drawn with its sun's glow where the sun look puts the sun by default. It is
// turned so that side faces this scene's sun: the mirrored glow then stands on the lit side.
const vec3 PANORAMA_SUN = vec3(0.470, 0.574, 0.671);

vec3 sun_turned(vec3 r)
{
    vec3 to_sun = -normalize(sun_direction);
    vec3 from = normalize(PANORAMA_SUN);
    vec3 axis = cross(to_sun, from);
    float s = length(axis);
    float c = dot(to_sun, from);
    if (s < 1e-4) {
        // Facing it already, or straight opposite: half a turn about an axis across it.
        if (c > 0.0)
            return r;
        vec3 across = normalize(cross(from, vec3(0.0, 1.0, 0.0)));
        return 2.0 * across * dot(across, r) - r;
    }
    axis /= s;
    return r * c + cross(axis, r) * s + axis * dot(axis, r) * (1.0 - c);
}

// The panorama along r in linear light (the image is sRGB). Its column jumps from 1 back to 0
// behind the body; the gradient is taken from whichever of the two wrapped columns runs smoothly
// there, so the seam draws no line of the smallest mip. blur widens the footprint: a rougher
// surface mirrors a softer sky.
vec3 panorama(vec3 r, float blur)
{
    r = sun_turned(r);
    // The image's first row is straight up; the renderer's v runs from its last row.
    float u = atan(r.z, r.x) / (2.0 * PI) + 0.5;
    vec2 uv = vec2(u, 1.0 - acos(clamp(r.y, -1.0, 1.0)) / PI);
    float wrapped = fract(u + 0.5);
    float ux = abs(dFdx(u)) < abs(dFdx(wrapped)) ? dFdx(u) : dFdx(wrapped);
    float uy = abs(dFdy(u)) < abs(dFdy(wrapped)) ? dFdy(u) : dFdy(wrapped);
    vec3 c = textureGrad(environment_map, uv, vec2(ux, dFdx(uv.y)) * blur, vec2(uy, dFdy(uv.y)) * blur).rgb;
    return pow(c, vec3(2.2));
}

vec3 sky_of(vec3 r)
{
    // Rock is no mirror: it shows the sky's light and colour, not its stars.
    if (environment_on > 0.5)
        return panorama(r, 8.0);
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
    vec3 albedo = v_tint.rgb * albedo_scale;
    vec3 n = normalize(v_normal);
    vec3 to_sun = -normalize(sun_direction);
    vec3 to_eye = normalize(CAMERA_POSITION - v_world);
    float ndl = dot(n, to_sun);
    // Half the body's round in the shading: a lumpy rock still reads as one lit and one dark
    // side, its faces only breaking the line, and a slightly wrapped terminator keeps it soft.
    float round_ndl = dot(normalize(v_world - v_centre), to_sun);
    float lit = clamp((mix(ndl, round_ndl, 0.5) + 0.1) / 1.1, 0.0, 1.0);
    float sunward = smoothstep(-0.25, 0.05, round_ndl);
    lit *= sunward;
    // The night floor is a share of the day's brightness as the eye sees it, squared into linear
    // light; the sky's ambient is weak beside the sun.
    vec3 light = max(sun_light * lit + ambient_light * 0.3, sun_light * night_floor * night_floor);
    vec3 color = albedo * light;

    float facing = clamp(dot(n, to_eye), 0.0, 1.0);
    color += rim_color * rim_strength * pow(1.0 - facing, max(rim_power, 1.0)) * (0.05 + 0.95 * lit);
    if (shine) {
        vec3 half_way = normalize(to_sun + to_eye);
        // A face turned to the sun on the rock's dark half lies in its shadow: no glint there.
        float glint = pow(max(dot(n, half_way), 0.0), max(glint_sharpness, 1.0)) * glint_strength * step(0.0, ndl) * sunward;
        color += glint_color * sun_light * glint;
        float fresnel = reflection_base + (1.0 - reflection_base) * pow(1.0 - facing, 5.0);
        color += sky_of(reflect(-to_eye, n)) * fresnel * reflection_strength * (0.1 + 0.9 * lit);
    }
    FRAGCOLOR = vec4(to_output(color), 1.0);
}
