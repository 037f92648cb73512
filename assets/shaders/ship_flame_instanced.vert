// The flame drawn instanced on the map: its thrust is the instance's first custom channel.
VARYING vec4 paint;

void MAIN()
{
    vec3 at = VERTEX;
    at.x = root_x + (at.x - root_x) * INSTANCE_DATA.x;
    paint = COLOR;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(at, 1.0);
}
