// The sky is a pattern in "q" space: x runs with the belt (one repeat per unit, so every layer
// that tiles it uses a whole count of cells or tiles and drift wraps without a seam), y runs
// across it from -1 to 1. A direction maps to q by its angle off the belt's cross plane (x)
// and its turn about the belt's axis (y), so the map camera, which looks down across the belt,
// sees an undistorted stretch of it.

VARYING vec3 sky_dir;

const float PI = 3.14159265;
const float TAU = 6.2831853;

float hash12(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

vec2 hash22(vec2 p)
{
    vec3 p3 = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973));
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.xx + p3.yz) * p3.zy);
}

float cloud_at(vec2 uv)
{
    return texture(cloud_map, uv).r;
}

// One layer of stars, one candidate per cell; the cell count along x is whole, so the layer tiles.
vec3 star_layer(vec2 q, float cells, float fill, float size, float bright, float salt)
{
    vec2 g = vec2(q.x * cells, q.y * cells * 0.5);
    vec2 cell = floor(g);
    vec2 f = g - cell;
    // Stars smaller than a pixel keep their light and grow to a pixel, so they never shimmer away.
    float pixel = max(fwidth(g.x), fwidth(g.y));
    float radius = max(size, pixel * 0.75);
    float flux = (size * size) / (radius * radius);
    vec3 sum = vec3(0.0);
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            vec2 c = cell + vec2(float(i), float(j));
            vec2 id = vec2(mod(c.x, cells), c.y) + salt;
            float pick = hash12(id);
            if (pick >= fill)
                continue;
            vec2 at = vec2(float(i), float(j)) + 0.5 + (hash22(id * 1.37) - 0.5) * star_spread - f;
            float d = length(at) / radius;
            float shape = exp(-d * d * 3.0);
            float rank = pick / max(fill, 1e-4);
            float magnitude = bright * mix(1.6, 0.25, sqrt(rank));
            float phase = hash12(id * 2.71 + 4.1);
            float wave = 0.5 + 0.5 * sin(time * twinkle_speed * TAU * (0.6 + phase) + phase * TAU);
            float twinkle = 1.0 - twinkle_depth * pow(wave, twinkle_accel);
            vec3 tint = mix(star_cool, star_warm, hash12(id * 3.17 + 9.2));
            sum += tint * shape * magnitude * twinkle * flux;
        }
    }
    return sum;
}

void MAIN()
{
    vec3 d = normalize(sky_dir);
    vec2 q = vec2(asin(clamp(d.x, -1.0, 1.0)) / PI, atan(d.z, -d.y) / PI) + drift / pattern_span;
    float along = q.x * pattern_span;

    // The arm: a band across the sky that wanders along the belt, with a halo round it.
    float wander = band_wander * (0.6 * sin(TAU * q.x) + 0.4 * (cloud_at(vec2(q.x * 2.0, 0.37)) - 0.5) * 2.0);
    float off_band = q.y - band_center - wander;
    float band = exp(-pow(off_band / band_width, 2.0));
    float halo = exp(-pow(off_band / halo_width, 2.0));

    // Clouds: the cloud map, warped, stretched along the belt and following the band's wander.
    vec2 fq = vec2(q.x, q.y - wander * band_follow);
    vec2 wq = fq * float(warp_tiles);
    vec2 warp = vec2(cloud_at(wq), cloud_at(wq + vec2(0.37, 0.61))) - 0.5;
    vec2 cq = vec2(fq.x * float(cloud_tiles), fq.y * float(cloud_tiles) * nebula_stretch * 0.5) + warp * warp_gain;
    float coarse = cloud_at(cq);
    float fine = cloud_at(cq * 3.0 + vec2(0.5, 0.25));
    float c = mix(coarse, fine, cloud_detail);
    float density = smoothstep(cloud_floor, cloud_floor + cloud_edge, c);
    density = pow(density, cloud_contrast);
    float lift = mix(band_floor, 1.0, halo);
    float cloud = (cloud_base + (1.0 - cloud_base) * density) * lift;

    // Nebula colour: far to near with the density, turning through the shift colour along the belt.
    float hue = 0.5 + 0.5 * sin(TAU * (float(hue_turns) * q.x + c * 0.7));
    vec3 tint = mix(nebula_far, nebula_near, density);
    tint = mix(tint, nebula_shift, hue * 0.45);
    vec3 nebula = tint * cloud * nebula_gain * 0.35;

    // The core: a flattened glow on the band at core_at along the pattern, with a wide bloom.
    float from_core = along - core_at;
    from_core -= pattern_span * floor(from_core / pattern_span + 0.5);
    vec2 core_q = vec2(from_core / pattern_span, off_band / max(core_flat, 0.05));
    float core_r = length(core_q) / core_size;
    float core = exp(-core_r * core_r) + core_bloom * exp(-core_r * 0.6) * 0.25;
    nebula *= 1.0 + core_lift * core * 0.25;

    // Dust lanes darken the band's light.
    float grit = cloud_at(vec2(fq.x * float(dust_tiles), fq.y * float(dust_tiles) * 0.5) + warp * 0.5);
    float dust = smoothstep(dust_floor, dust_floor + dust_edge, grit) * dust_gain * halo;

    vec3 arm = halo_color * halo * halo_gain * 0.5 + band * (band_floor + density) * halo_color * halo_gain;
    vec3 light = (nebula + arm) * (1.0 - dust) + core_color * core * core_gain;

    vec3 stars = star_layer(q, float(cells_fine), fill_fine, star_radius, 0.55, 1.0)
        + star_layer(q, float(cells_mid), fill_mid, star_radius * 1.15, 1.0, 17.0)
        + star_layer(q, float(cells_coarse), fill_coarse, star_radius * 1.3, 2.2, 41.0);
    // Bright cloud and dust wash the faint stars out.
    float veil = clamp(dot(light, vec3(0.3, 0.5, 0.2)) * 2.0 + dust, 0.0, 1.0);
    stars *= star_gain * (1.0 - star_wash * veil);

    vec3 color = deep_color + light + stars;
    color += (hash12(gl_FragCoord.xy + fract(time) * 61.0) - 0.5) * dither;
    FRAGCOLOR = vec4(max(color, vec3(0.0)), 1.0);
}
