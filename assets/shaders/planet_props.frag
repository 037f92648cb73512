VARYING vec3 v_normal;
VARYING vec4 v_color;

void MAIN()
{
    vec3 n = normalize(v_normal);
    float ndl = dot(n, -normalize(sun_direction));
    float soft = max(terminator, 0.001);
    float day = smoothstep(-soft, soft, ndl);
    float diffuse = day * clamp((ndl + soft) / (1.0 + soft), 0.0, 1.0);
    vec3 light = sun_light * diffuse + ambient_light;
    float floor_light = belt_glow ? max(night_keep, night_floor) : night_keep;
    light = max(light, vec3(floor_light));
    FRAGCOLOR = vec4(qt_tonemap(v_color.rgb * light), 1.0);
}
