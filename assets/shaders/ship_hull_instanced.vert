// The hull (and crate) drawn instanced on the map: placed by its instance, its mesh paint tinted
// by the instance's mission colour.
VARYING vec4 paint;

void MAIN()
{
    paint = vec4(COLOR.rgb * INSTANCE_COLOR.rgb, COLOR.a);
    COLOR = vec4(1.0);
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
