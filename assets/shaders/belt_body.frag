VARYING vec4 v_tint;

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

void MAIN()
{
    BASE_COLOR = vec4(v_tint.rgb * albedo_scale, 1.0);
    METALNESS = 0.0;
    ROUGHNESS = 1.0;
    SPECULAR_AMOUNT = 0.0;
    vec3 n = normalize(NORMAL);
    vec3 to_eye = normalize(VIEW_VECTOR);
    float facing = clamp(dot(n, to_eye), 0.0, 1.0);
    vec3 emitted = rim_color * rim_strength * pow(1.0 - facing, max(rim_power, 1.0)) * 0.5;
    if (shine) {
        float fresnel = reflection_base + (1.0 - reflection_base) * pow(1.0 - facing, 5.0);
        emitted += sky_of(reflect(-to_eye, n)) * BASE_COLOR.rgb * fresnel * (reflection_strength + reflection_base);
    }
    EMISSIVE_COLOR = emitted;
}

void DIRECTIONAL_LIGHT()
{
    float ndl = dot(NORMAL, TO_LIGHT_DIR);
    // A slightly wrapped terminator keeps rough rocks from cutting off hard at the shadow line.
    float wrapped = clamp((ndl + 0.1) / 1.1, 0.0, 1.0);
    DIFFUSE += BASE_COLOR.rgb * LIGHT_COLOR * SHADOW_CONTRIB * wrapped;
}

void AMBIENT_LIGHT()
{
    DIFFUSE += BASE_COLOR.rgb * (TOTAL_AMBIENT_COLOR + vec3(night_floor));
}

void SPECULAR_LIGHT()
{
    if (!shine || glint_strength <= 0.0)
        return;
    vec3 half_way = normalize(TO_LIGHT_DIR + VIEW_VECTOR);
    float lit = step(0.0, dot(NORMAL, TO_LIGHT_DIR));
    SPECULAR += glint_color * LIGHT_COLOR * SHADOW_CONTRIB * lit
        * pow(max(dot(NORMAL, half_way), 0.0), max(glint_sharpness, 1.0)) * glint_strength;
}
