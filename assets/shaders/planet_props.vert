VARYING vec3 v_normal;
VARYING vec4 v_color;

void MAIN()
{
    v_normal = normalize(mat3(INSTANCE_MODEL_MATRIX) * NORMAL);
    v_color = COLOR * INSTANCE_COLOR;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
