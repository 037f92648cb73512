VARYING vec3 v_normal;
VARYING vec3 v_round;
VARYING vec4 v_color;

void MAIN()
{
    v_normal = normalize(mat3(INSTANCE_MODEL_MATRIX) * NORMAL);
    // A prop stands on the body with its own z along the ground's up: that is the body's round
    // where it stands, which decides its day and night as it does the land's.
    v_round = normalize(mat3(INSTANCE_MODEL_MATRIX) * vec3(0.0, 0.0, 1.0));
    v_color = COLOR * INSTANCE_COLOR;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
