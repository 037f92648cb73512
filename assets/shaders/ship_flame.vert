VARYING vec4 paint;
VARYING float along;
VARYING float phase;
VARYING float thrust;

void MAIN()
{
    vec3 at = VERTEX;
    // Root 0 to tip 1 along the mesh as it was made, so the ramp stretches with the flame.
    float span = abs(flame_span) > 1e-6 ? flame_span : 1e-6;
    along = (at.x - root_x) / span;
    phase = 0.0;
    thrust = thrust_flat;
    at.x = root_x + (at.x - root_x) * thrust;
    paint = COLOR;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(at, 1.0);
}
