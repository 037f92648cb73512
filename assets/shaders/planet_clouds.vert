VARYING vec3 v_pattern;
VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec4 v_planet;

void MAIN()
{
    float spin = INSTANCE_DATA.w;
    float c = cos(spin);
    float s = sin(spin);
    mat3 turn = mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
    vec3 turned = turn * VERTEX;
    v_pattern = normalize(VERTEX) * noise_scale + INSTANCE_DATA.xyz;
    v_normal = normalize(mat3(INSTANCE_MODEL_MATRIX) * (turn * NORMAL));
    v_world = (INSTANCE_MODEL_MATRIX * vec4(turned, 1.0)).xyz;
    // The planet's centre and radius in the world, to thin the deck where it hangs over space.
    v_planet = vec4((INSTANCE_MODEL_MATRIX * vec4(0.0, 0.0, 0.0, 1.0)).xyz,
                    planet_radius * length(INSTANCE_MODEL_MATRIX[0].xyz));
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(turned, 1.0);
}
