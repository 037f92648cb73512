// One strip per instance table: its place, turn and size, its colour and, in the custom data,
// the feather's share of its width (x).
VARYING vec2 v_uv;
VARYING vec4 v_color;
VARYING float v_feather;

void MAIN()
{
    v_uv = UV0;
    v_color = INSTANCE_COLOR;
    v_feather = INSTANCE_DATA.x;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
