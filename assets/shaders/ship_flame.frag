VARYING vec4 paint;

void MAIN()
{
    // A weak flame is dimmer as well as shorter; a flame at rest is not drawn at all.
    float strength = flame_energy * energy * sqrt(clamp(thrust_flat, 0.0, 1.0));
    FRAGCOLOR = vec4(flame_color * paint.rgb * strength, 0.0);
}
