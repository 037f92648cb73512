// The plane lies in the belt plane; the fragment stage needs each point's belt place.
VARYING vec3 v_world;

void MAIN()
{
    v_world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
