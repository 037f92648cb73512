VARYING vec3 v_world;

// The owner's slot of sector (column, row); columns wrap, rows outside the grid hold nobody.
float slot_at(float column, float row)
{
    if (row < 0.0 || row >= sectors.y)
        return 0.0;
    float c = mod(column, sectors.x);
    vec2 uv = vec2((c + 0.5) / sectors.x, (row + 0.5) / sectors.y);
    return floor(texture(owners, uv).a * 255.0 + 0.5);
}

void MAIN()
{
    float x = mod(v_world.x, belt_size.x);
    // Places in sectors: whole part the sector, fraction the place inside it.
    vec2 cell = vec2(x / belt_size.x * sectors.x, v_world.z / belt_size.y * sectors.y);
    vec2 at = floor(cell);
    if (at.y < 0.0 || at.y >= sectors.y)
        discard;
    vec2 uv = vec2((mod(at.x, sectors.x) + 0.5) / sectors.x, (at.y + 0.5) / sectors.y);
    vec4 texel = texture(owners, uv);
    float slot = floor(texel.a * 255.0 + 0.5);
    if (slot < 0.5)
        discard;
    // How many pixels a sector spans here, to keep the line the same width at every zoom.
    vec2 per_pixel = max(fwidth(cell), vec2(1e-6));
    vec2 inside = fract(cell);
    float line = 1e9;
    if (slot_at(at.x - 1.0, at.y) != slot)
        line = min(line, inside.x / per_pixel.x);
    if (slot_at(at.x + 1.0, at.y) != slot)
        line = min(line, (1.0 - inside.x) / per_pixel.x);
    if (slot_at(at.x, at.y - 1.0) != slot)
        line = min(line, inside.y / per_pixel.y);
    if (slot_at(at.x, at.y + 1.0) != slot)
        line = min(line, (1.0 - inside.y) / per_pixel.y);
    // A soft pixel at the line's inner side keeps it from crawling as the camera moves.
    float edge = 1.0 - smoothstep(line_pixels, line_pixels + 1.0, line);
    float alpha = mix(fill_alpha, edge_alpha, edge);
    FRAGCOLOR = vec4(texel.rgb, clamp(alpha, 0.0, 1.0));
}
