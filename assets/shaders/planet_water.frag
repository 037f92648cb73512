VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec3 v_local;
VARYING vec4 v_color;

const float PI = 3.14159265;

// The slope of a few crossing swells on the body's own surface, so the waves turn with it.
vec3 wave_slope(vec3 p, float t)
{
    vec3 slope = vec3(0.0);
    vec3 dirs[4] = vec3[4](vec3(0.8, 0.3, 0.5), vec3(-0.4, 0.9, 0.2), vec3(0.3, -0.5, 0.8), vec3(-0.7, -0.2, -0.6));
    for (int i = 0; i < 4; ++i) {
        float k = wave_scale * (1.0 + 0.37 * float(i));
        float phase = dot(p, dirs[i]) * k + t * (1.0 + 0.5 * float(i)) * 6.2831;
        slope += dirs[i] * cos(phase) / (1.0 + float(i));
    }
    return slope;
}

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
    // Swells scatter the mirror image: a rough sea reflects a blurred sky.
    if (environment_on > 0.5)
        return panorama(r, 1.0 + 6.0 * clamp(water_roughness, 0.0, 1.0));
    // A soft stand-in sky: brighter towards the zenith, tinted by the rim colour.
    return mix(rim_color * 0.15, rim_color * 0.6 + vec3(0.1), clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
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
    vec3 n0 = normalize(v_normal);
    vec3 slope = wave_slope(normalize(v_local), time * wave_speed);
    vec3 along = slope - n0 * dot(slope, n0);
    vec3 n = normalize(n0 + wave_strength * 0.15 * along);
    // The glint always shimmers a little, even on a calm sea, so it breaks up as the swells move.
    vec3 glint_n = normalize(n + 0.02 * along);
    vec3 to_sun = -normalize(sun_direction);
    vec3 to_eye = normalize(CAMERA_POSITION - v_world);

    float ndl = dot(n0, to_sun);
    float soft = max(terminator, 0.001);
    float day = smoothstep(-soft, soft, ndl);
    // The last of the sun fades over a wider band, as on the land, so the shadow line reads soft.
    float diffuse = smoothstep(-soft, soft + 0.2, ndl) * clamp((ndl + soft) / (1.0 + soft), 0.0, 1.0);
    // The night share as the eye sees it, squared into linear light (as on the land).
    vec3 light = max(sun_light * diffuse + ambient_light * 0.3, sun_light * night_keep * night_keep);
    vec3 color = v_color.rgb * light;

    float facing = clamp(dot(n, to_eye), 0.0, 1.0);
    vec3 half_way = normalize(to_sun + to_eye);
    float sharp = max(glint_sharpness * (1.0 - 0.8 * clamp(water_roughness, 0.0, 1.0)), 1.0);
    // A sharp core in a wider, fainter spread: the sun's mirror image stays visible on a sphere
    // seen from afar instead of shrinking to a pixel.
    float mirror = max(dot(glint_n, half_way), 0.0);
    float glint = (pow(mirror, sharp) + 0.3 * pow(mirror, sharp * 0.2)) * glint_strength;
    float sheen = pow(max(dot(n, half_way), 0.0), max(sheen_sharpness, 1.0)) * sheen_strength;
    color += (glint_color * glint + glint_color * sheen) * sun_light * day;

    // What the sea mirrors is as dark as the side it is on: the night keeps only night_keep of it.
    float seen = night_keep + (1.0 - night_keep) * day;
    float fresnel = reflection_base + (1.0 - reflection_base) * pow(1.0 - facing, 5.0);
    color += sky_of(reflect(-to_eye, n)) * fresnel * reflection_strength * seen;
    color += rim_color * rim_strength * pow(1.0 - facing, max(rim_power, 1.0)) * seen;
    FRAGCOLOR = vec4(to_output(color), 1.0);
}
