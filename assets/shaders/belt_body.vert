VARYING vec4 v_tint;
VARYING vec3 v_normal;
VARYING vec3 v_world;
VARYING vec3 v_centre;

// Rodrigues' turn of v about the unit axis a.
vec3 turned(vec3 v, vec3 a, float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return v * c + cross(a, v) * s + a * dot(a, v) * (1.0 - c);
}

void MAIN()
{
    vec3 position = VERTEX;
    vec3 normal = NORMAL;
    if (spin_on) {
        vec4 spin = INSTANCE_DATA;
        vec3 axis = vec3(spin.x, sqrt(max(1.0 - spin.x * spin.x - spin.y * spin.y, 0.0)), spin.y);
        float angle = spin.z * time + spin.w;
        position = turned(position, axis, angle);
        normal = turned(normal, axis, angle);
    }
    v_tint = COLOR * INSTANCE_COLOR;
    v_normal = normalize(mat3(INSTANCE_MODEL_MATRIX) * normal);
    v_world = (INSTANCE_MODEL_MATRIX * vec4(position, 1.0)).xyz;
    v_centre = (INSTANCE_MODEL_MATRIX * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(position, 1.0);
}
