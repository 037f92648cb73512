VARYING vec4 paint;
VARYING float along;
VARYING float phase;
VARYING float thrust;

void MAIN()
{
    // A weak flame is dimmer as well as shorter; a flame at rest is not drawn at all.
    float strength = flame_energy * energy * sqrt(clamp(thrust, 0.0, 1.0));
    // The flicker swings the strength about its mean, each ship at its own phase.
    strength *= 1.0 + clamp(flicker, 0.0, 1.0) * sin(6.2831853 * (flicker_hz * flicker_clock + phase));
    // A baked ramp is the whole colour; a flame without one is its mesh's colours in flame_color.
    vec3 colour = flame_color * paint.rgb;
    if (ramp_on > 0.5) {
        vec4 ramp = texture(ramp_map, vec2(clamp(along, 0.0, 1.0), 0.5));
        colour = ramp.rgb * ramp.a;
    }
    FRAGCOLOR = vec4(colour * strength, 0.0);
}
