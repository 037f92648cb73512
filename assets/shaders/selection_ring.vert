// One ring per instance table: the instance carries the ring's place, its colour and, in its
// custom data, the pulse (x) and the feather's share of the drawn band (y).
VARYING vec2 v_band;
VARYING vec4 v_color;
VARYING vec2 v_pulse_feather;

void MAIN()
{
    v_band = UV0;
    v_color = INSTANCE_COLOR;
    v_pulse_feather = INSTANCE_DATA.xy;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
