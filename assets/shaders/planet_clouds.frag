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

void MAIN()
{
    vec3 n = normalize(v_normal);
    vec3 to_sun = -normalize(sun_direction);
    vec3 to_eye = normalize(CAMERA_POSITION - v_world);
    float facing = clamp(dot(n, to_eye), 0.0, 1.0);

    // The sum gathers around 0.55 with a narrow spread: stretch it so coverage reads as a share.
    float density = clamp((clouds_at(v_pattern) - 0.55) * 2.6 + 0.5, 0.0, 1.0);
    float soft = max(softness, 0.001);
    float cover = smoothstep(1.0 - coverage - soft, 1.0 - coverage + soft, density);
    // Thicker towards the limb, where the eye looks through more of the deck, but thinning at
    // the very silhouette so the shell has no hard edge.
    float thickness = mix(1.0, 1.0 + limb * 0.6, pow(1.0 - facing, 2.0)) * smoothstep(0.05, 0.5, facing);
    float alpha = clamp(cover * opacity * thickness, 0.0, 1.0);
    // Beyond the planet's disc the deck is seen against space: let it thin out towards the shell's rim.
    vec3 ray = normalize(v_world - CAMERA_POSITION);
    vec3 to_centre = v_planet.xyz - CAMERA_POSITION;
    float miss = length(to_centre - ray * dot(to_centre, ray));
    alpha *= 1.0 - 0.75 * smoothstep(v_planet.w * 0.98, v_planet.w * 1.12, miss);

    // The deck stands above the ground, so it still catches the sun a little past the terminator.
    float ndl = dot(n, to_sun) + overhang * planet_radius;
    float day = smoothstep(-0.08, 0.12, ndl);
    float lit = day * clamp(ndl, 0.0, 1.0) * 0.85 + 0.15 * day;
    // night_floor is the share of the day's light a deck keeps on the night side.
    vec3 light = max(sun_light * lit + ambient_light, vec3(night_floor * 0.25));
    // Thick cores read a little darker and bluer than their sunlit fringes.
    vec3 color = tint * light * mix(vec3(1.0), vec3(0.78, 0.8, 0.86), cover * 0.6);
    alpha *= 0.4 + 0.6 * day;
    FRAGCOLOR = vec4(to_display(color), alpha);
}
