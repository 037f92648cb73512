VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec4 v_color;
VARYING vec3 v_centre;

void MAIN()
{
    v_normal = normalize(NORMAL_MATRIX * NORMAL);
    v_world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
    v_color = COLOR;
    v_centre = (MODEL_MATRIX * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
