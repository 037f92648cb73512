// An ore box drawn instanced on the map: the instance colour is the ore's, and an alpha of 0
// (a crate shut) folds the box to nothing.
VARYING vec4 paint;

void MAIN()
{
    paint = vec4(COLOR.rgb * INSTANCE_COLOR.rgb, COLOR.a);
    COLOR = vec4(1.0);
    float shown = step(0.5, INSTANCE_COLOR.a);
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX * shown, 1.0);
}
