VARYING vec3 v_pattern;
VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec4 v_planet;

float lattice(vec3 p)
{
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float value_noise(vec3 x)
{
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(lattice(i), lattice(i + vec3(1, 0, 0)), f.x),
                   mix(lattice(i + vec3(0, 1, 0)), lattice(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(lattice(i + vec3(0, 0, 1)), lattice(i + vec3(1, 0, 1)), f.x),
                   mix(lattice(i + vec3(0, 1, 1)), lattice(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}

float clouds_at(vec3 p)
{
    // A slow drift inside the deck besides its turn, and a warp that curls the bands.
    p += vec3(time * 0.011, time * 0.004, -time * 0.007);
    p += 0.6 * vec3(value_noise(p * 0.7 + 3.1), value_noise(p * 0.7 + 7.7), value_noise(p * 0.7 + 11.3));
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 5; ++i) {
        sum += amp * value_noise(p);
        p = p * 2.03 + vec3(1.7, 9.2, 5.3);
        amp *= 0.5;
    }
    return sum / 0.96875;
}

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
    // The deck's own up, from the planet's centre: the shell's lighting never depends on how
    // its mesh normals were turned.
    vec3 n = normalize(v_world - v_planet.xyz);
    vec3 to_sun = -normalize(sun_direction);
    vec3 to_eye = normalize(CAMERA_POSITION - v_world);
    float facing = clamp(dot(normalize(v_normal), to_eye), 0.0, 1.0);

    // The sum gathers around 0.5 with a narrow spread: stretch it so coverage reads as a share.
    float base = clamp((clouds_at(v_pattern) - 0.5) * 2.4 + 0.5, 0.0, 1.0);
    float soft = max(softness, 0.02);
    float cover = smoothstep(1.0 - coverage - soft, 1.0 - coverage + soft, base);
    // Fine detail eats into the edges, so the deck breaks into wisps instead of flat sheets.
    float detail = value_noise(v_pattern * 6.3 + vec3(time * 0.02, 0.0, 0.0));
    cover = clamp(cover * (0.35 + 0.9 * detail) - 0.25 * (1.0 - cover), 0.0, 1.0);
    cover = cover * cover * (3.0 - 2.0 * cover);
    // A little thicker towards the limb, where the eye looks through more of the deck.
    float thickness = 1.0 + limb * 0.35 * pow(1.0 - facing, 2.0);
    float alpha = clamp(cover * opacity * 0.8 * thickness, 0.0, 0.85);
    // The deck ends at the planet's silhouette: seen against space it would float off the body.
    vec3 ray = normalize(v_world - CAMERA_POSITION);
    vec3 to_centre = v_planet.xyz - CAMERA_POSITION;
    float miss = length(to_centre - ray * dot(to_centre, ray));
    alpha *= 1.0 - smoothstep(v_planet.w * 0.93, v_planet.w * 1.0, miss);

    // The deck stands above the ground, so it still catches the sun a little past the terminator.
    float ndl = dot(n, to_sun) + overhang;
    float day = smoothstep(-0.06, 0.18, ndl);
    float lit = day * (0.35 + 0.65 * clamp(ndl, 0.0, 1.0));
    // night_floor is the share of the ambient a deck keeps on the night side.
    vec3 light = sun_light * (lit * 0.8 + night_floor * night_floor * (1.0 - day)) + ambient_light * 0.3 * day;
    // Thick cores read a little darker and bluer than their sunlit fringes.
    vec3 color = tint * light * mix(vec3(1.0), vec3(0.72, 0.75, 0.82), cover * 0.7);
    // On the night side the deck thins to a shadow over the dark ground.
    alpha *= 0.35 + 0.65 * day;
    FRAGCOLOR = vec4(to_output_over(color, alpha), alpha);
}
