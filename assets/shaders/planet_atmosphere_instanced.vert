// The halo of planet_atmosphere.vert for instanced models: each instance is one halo, its
// centre and size taken from its own transform (MODEL_MATRIX is not there when instancing).
VARYING vec2 v_square;
VARYING vec2 v_sun;

void MAIN()
{
    vec3 centre = (INSTANCE_MODEL_MATRIX * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    float size = length(INSTANCE_MODEL_MATRIX[0].xyz);
    vec3 right = vec3(VIEW_MATRIX[0][0], VIEW_MATRIX[1][0], VIEW_MATRIX[2][0]);
    vec3 up = vec3(VIEW_MATRIX[0][1], VIEW_MATRIX[1][1], VIEW_MATRIX[2][1]);
    vec3 to_sun = -normalize(sun_direction);
    v_square = VERTEX.xy;
    v_sun = vec2(dot(to_sun, right), dot(to_sun, up));
    vec3 world = centre + (right * VERTEX.x + up * VERTEX.y) * size;
    POSITION = VIEWPROJECTION_MATRIX * vec4(world, 1.0);
}
