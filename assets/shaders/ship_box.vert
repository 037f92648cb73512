// One box per instance: its place and turn, and its mission paint (linear) as the colour.
VARYING vec4 v_color;
VARYING float v_shade;

void MAIN()
{
    v_color = INSTANCE_COLOR;
    vec3 n = normalize(mat3(INSTANCE_MODEL_MATRIX) * NORMAL);
    // Top faces full, sides a little darker, so the box keeps its shape without lights.
    v_shade = 0.78 + 0.22 * clamp(n.y, 0.0, 1.0);
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
