VARYING vec4 paint;

void MAIN()
{
    if (ore_flat.w < 0.5)
        discard;
    BASE_COLOR = vec4(ore_flat.xyz * paint.rgb, 1.0);
    METALNESS = 0.0;
    ROUGHNESS = roughness;
}
