// The flame drawn instanced on the map: its thrust is the instance's first custom channel, its
// flicker phase the second.
VARYING vec4 paint;
VARYING float along;
VARYING float phase;
VARYING float thrust;

void MAIN()
{
    vec3 at = VERTEX;
    float span = abs(flame_span) > 1e-6 ? flame_span : 1e-6;
    along = (at.x - root_x) / span;
    phase = INSTANCE_DATA.y;
    thrust = INSTANCE_DATA.x;
    at.x = root_x + (at.x - root_x) * thrust;
    paint = COLOR;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(at, 1.0);
}
