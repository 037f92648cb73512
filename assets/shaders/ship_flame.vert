VARYING vec4 paint;

void MAIN()
{
    vec3 at = VERTEX;
    at.x = root_x + (at.x - root_x) * thrust_flat;
    paint = COLOR;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(at, 1.0);
}
