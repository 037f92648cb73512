VARYING vec4 v_tint;

// Rodrigues' turn of v about the unit axis a.
vec3 turned(vec3 v, vec3 a, float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return v * c + cross(a, v) * s + a * dot(a, v) * (1.0 - c);
}

void MAIN()
{
    if (spin_on) {
        vec4 spin = INSTANCE_DATA;
        vec3 axis = vec3(spin.x, sqrt(max(1.0 - spin.x * spin.x - spin.y * spin.y, 0.0)), spin.y);
        float angle = spin.z * time + spin.w;
        VERTEX = turned(VERTEX, axis, angle);
        NORMAL = turned(NORMAL, axis, angle);
    }
    v_tint = COLOR * INSTANCE_COLOR;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
