VARYING vec2 v_band;
VARYING vec4 v_color;
VARYING vec2 v_pulse_feather;

// While the sky's frame passes encode the view, they take the colour as linear light.
vec3 to_output(vec3 shown)
{
    if (encode_srgb)
        return shown;
    shown = max(shown, vec3(0.0));
    return mix(shown / 12.92, pow((shown + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), shown));
}

void MAIN()
{
    // Across the drawn band: 0 at the inner edge, 1 at the outer one; the feather is the share
    // of it outside the band proper on each side.
    float v = clamp(v_band.y, 0.0, 1.0);
    float feather = clamp(v_pulse_feather.y, 0.0, 0.5);
    float soft = max(feather, soft_edge);
    float edge = smoothstep(0.0, 2.0 * soft, v) * smoothstep(0.0, 2.0 * soft, 1.0 - v);
    // A core brighter than the band's rims.
    float middle = 1.0 - abs(2.0 * v - 1.0);
    float glow = 0.65 + 0.35 * pow(clamp(middle, 0.0, 1.0), 1.0 / max(glow_power, 0.1));
    float pulse = 1.0 - v_pulse_feather.x * pulse_amount * (0.5 + 0.5 * sin(time * pulse_speed * 6.2831853));
    float alpha = clamp(v_color.a * edge * pulse, 0.0, 1.0);
    FRAGCOLOR = vec4(to_output(v_color.rgb * glow), alpha);
}
