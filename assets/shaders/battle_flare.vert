VARYING vec4 v_colour;
VARYING vec2 v_uv;

void MAIN()
{
    v_colour = COLOR;
    v_uv = UV0;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
