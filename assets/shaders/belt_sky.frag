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

// Star colours are picked as display (sRGB) values; their light mixes in linear space.
vec3 lin(vec3 c)
{
    return pow(max(c, vec3(0.0)), vec3(2.2));
}

// The light at g of the star of cell c, if the cell has one.
vec3 star_light(vec2 c, vec2 g, float pixel, float radius, float flux, vec3 cool, vec3 warm, float cells, float fill,
    float bright, float flare, float salt)
{
    vec2 id = vec2(mod(c.x, cells), c.y) + salt;
    float pick = hash12(id);
    if (pick >= fill)
        return vec3(0.0);
    vec2 at = c + 0.5 + (hash22(id * 1.37) - 0.5) * star_spread - g;
    float d = length(at);
    float shape = exp(-(d * d) / (radius * radius) * 2.5) * flux;
    if (flare > 0.0)
        shape += flare * exp(-d / max(pixel, 1e-4) * 0.35);
    float rank = pick / max(fill, 1e-4);
    float magnitude = bright * mix(1.5, 0.2, sqrt(rank));
    float phase = hash12(id * 2.71 + 4.1);
    float wave = 0.5 + 0.5 * sin(time * twinkle_speed * TAU * (0.6 + phase) + phase * TAU);
    float twinkle = 1.0 - twinkle_depth * pow(wave, twinkle_accel);
    vec3 tint = mix(cool, warm, hash12(id * 3.17 + 9.2));
    return tint * shape * magnitude * twinkle;
}

// Light below half an 8-bit level of the screen is not looked for: it would not show.
const float STAR_FAINTEST = 0.5 / 255.0;

// One layer of stars, one candidate per cell; the cell count along x is whole, so the layer tiles.
// `q_pixel` is the screen pixel's size in q; `cool` and `warm` are the star colours in linear light.
vec3 star_layer(vec2 q, float q_pixel, vec3 cool, vec3 warm, float cells, float fill, float size, float bright,
    float flare, float salt)
{
    vec2 g = q * cells;
    // Stars smaller than a pixel keep their light and grow to a pixel, so they never shimmer away.
    float pixel = q_pixel * cells;
    float radius = max(size, pixel * 0.8);
    float flux = (size * size) / (radius * radius);
    // How far a star's light reaches before it falls under the faintest level worth a look.
    float most = bright * 1.5 * star_gain;
    float reach = radius * sqrt(max(log(most * flux / STAR_FAINTEST), 0.0) / 2.5);
    if (flare > 0.0)
        reach = max(reach, pixel * max(log(most * flare / STAR_FAINTEST), 0.0) / 0.35);
    // A star lies within star_spread / 2 of its cell's centre, so the stars of cells outside the
    // 2 x 2 block nearest the point are at least 1 - star_spread / 2 away: when the light reaches
    // no further, only those four cells are looked at; otherwise the 3 x 3 round the point's own.
    // Looking at four cells in place of nine is most of the sky's cost on a software renderer.
    bool near_only = reach <= 1.0 - 0.5 * star_spread && !every_star_cell;
    vec3 sum = vec3(0.0);
    // Two loops of fixed length: the renderer unrolls them, which a loop of varying length defeats.
    if (near_only) {
        vec2 cell = floor(g - 0.5);
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i)
                sum += star_light(cell + vec2(float(i), float(j)), g, pixel, radius, flux, cool, warm, cells, fill, bright, flare, salt);
        }
    } else {
        vec2 cell = floor(g) - 1.0;
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i)
                sum += star_light(cell + vec2(float(i), float(j)), g, pixel, radius, flux, cool, warm, cells, fill, bright, flare, salt);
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
    float wander = band_wander * (0.6 * sin(TAU * q.x) + 0.8 * (cloud_at(vec2(q.x * 2.0, 0.37)) - 0.5));
    float off_band = q.y - band_center - wander;
    float band = exp(-pow(off_band / band_width, 2.0));
    float halo = exp(-pow(off_band / halo_width, 2.0));

    // Clouds: the cloud map, warped, stretched along the belt and following the band's wander.
    vec2 fq = vec2(q.x, q.y - wander * band_follow);
    // The tile counts span the whole turn round the belt (two units of y).
    vec2 wq = fq * float(warp_tiles) * 0.5;
    vec2 warp = vec2(cloud_at(wq), cloud_at(wq + vec2(0.37, 0.61))) - 0.5;
    vec2 cq = vec2(fq.x, fq.y * nebula_stretch) * float(cloud_tiles) * 0.5 + warp * warp_gain * 0.6;
    float coarse = cloud_at(cq);
    float fine = cloud_at(cq * 3.0 + vec2(0.5, 0.25));
    float c = coarse + (fine - 0.5) * cloud_detail * 0.6;
    float shaped = clamp((c - 0.5) * cloud_contrast * 0.5 + 0.5 - cloud_base, 0.0, 1.0);
    float density = smoothstep(cloud_floor, cloud_floor + cloud_edge, shaped);
    float glow = density * sqrt(density);
    // Wide patches of nebula with dark voids between them, brightest near the band.
    float patches = smoothstep(0.35, 0.75, cloud_at(vec2(fq.x, fq.y * nebula_stretch) + warp * 0.2 + vec2(0.31, 0.17)));
    float lift = mix(band_floor, 1.0, halo) * patches;

    // Nebula colour: far to near with the density, turning through the shift colour along the belt.
    float hue = 0.5 + 0.5 * sin(TAU * (float(hue_turns) * q.x + coarse * 0.8));
    vec3 tint = mix(nebula_far, nebula_near, glow);
    tint = mix(tint, nebula_shift, hue * 0.5);
    // Gas glows in its own colour: deepen the chroma so thin nebula reads as coloured, not grey.
    tint *= tint / max(max(tint.r, tint.g), max(tint.b, 1e-3)) * 1.6;
    vec3 nebula = tint * glow * lift * nebula_gain * 0.25;

    // The core: a flattened glow on the band at core_at along the pattern, with a wide bloom.
    float from_core = along - core_at;
    from_core -= pattern_span * floor(from_core / pattern_span + 0.5);
    vec2 core_q = vec2(from_core / pattern_span, off_band / max(core_flat, 0.05));
    float core_r = length(core_q) / core_size;
    float core = exp(-core_r * core_r) + core_bloom * exp(-core_r * 0.6) * 0.25;
    nebula *= 1.0 + core_lift * core * 0.25;

    // Dust lanes darken the band's light.
    float grit = cloud_at(fq * float(dust_tiles) * 0.5 + warp * 0.5);
    float dust = smoothstep(dust_floor, dust_floor + dust_edge, grit) * dust_gain * halo;

    vec3 halo_light = halo_color * (halo + band * (band_floor + density)) * halo_gain * 0.3;
    vec3 light = (nebula + halo_light) * (1.0 - dust) + core_color * core * core_gain * 0.3;

    float q_pixel = max(fwidth(q.x), fwidth(q.y));
    vec3 cool = lin(star_cool);
    vec3 warm = lin(star_warm);
    vec3 stars = star_layer(q, q_pixel, cool, warm, float(cells_fine), fill_fine, star_radius, 2.5, 0.0, 1.0)
        + star_layer(q, q_pixel, cool, warm, float(cells_mid), fill_mid, star_radius * 1.2, 4.0, 0.0, 17.0)
        + star_layer(q, q_pixel, cool, warm, float(cells_coarse), fill_coarse, star_radius * 1.4, 8.0, 0.02, 41.0);
    // Bright cloud and dust wash the faint stars out.
    float veil = clamp(dot(light, vec3(0.3, 0.5, 0.2)) * 4.0 + dust, 0.0, 1.0);
    stars *= star_gain * (1.0 - star_wash * veil);

    // The empty sky's colour is the darkest the backdrop gets, set in the scene's own light.
    vec3 color = deep_color * 0.35 + light + stars;
    color += (hash12(gl_FragCoord.xy + fract(time) * 61.0) - 0.5) * dither;
    // The layers above are composed as they should look on screen; the scene's light is linear.
    color = max(color, vec3(0.0));
    color = mix(color / 12.92, pow((color + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), color));
    // Qt maps no unshaded material: encode it for the screen as Qt's linear mapping does the
    // rest of the scene, unless the frame passes map the whole view.
    if (encode_srgb)
        color = mix(color * 12.92, 1.055 * pow(color, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), color));
    FRAGCOLOR = vec4(color, 1.0);
}
