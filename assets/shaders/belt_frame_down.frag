// One glow level halved into the next: four filtered taps on the source's texel corners
// around the output texel average the 4 x 4 source texels under it, so nothing aliases.
void MAIN()
{
    vec2 px = 1.0 / vec2(textureSize(INPUT, 0));
    vec3 sum = texture(INPUT, INPUT_UV + vec2(-px.x, -px.y)).rgb + texture(INPUT, INPUT_UV + vec2(px.x, -px.y)).rgb
             + texture(INPUT, INPUT_UV + vec2(-px.x, px.y)).rgb + texture(INPUT, INPUT_UV + vec2(px.x, px.y)).rgb;
    FRAGCOLOR = vec4(sum * 0.25, 1.0);
}
