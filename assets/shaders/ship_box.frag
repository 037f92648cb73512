VARYING vec4 v_color;
VARYING float v_shade;

// The paint comes linear; the unshaded output is shown as it is written, so it goes back to sRGB.
vec3 to_srgb(vec3 c)
{
    vec3 low = c * 12.92;
    vec3 high = 1.055 * pow(max(c, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055;
    return mix(low, high, step(vec3(0.0031308), c));
}

void MAIN()
{
    FRAGCOLOR = vec4(to_srgb(v_color.rgb * v_shade), 1.0);
}
