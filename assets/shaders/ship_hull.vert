// Shared by the hull and the ore: the mesh's paint handed on to the fragment.
VARYING vec4 paint;

void MAIN()
{
    paint = COLOR;
    // A shaded material multiplies its base colour by the vertex colour, alpha included. Our
    // alpha is the glow share, not coverage (0 on plain plating): left in place, it made the
    // plating see-through in the offscreen portrait, so an unlit belly vanished into the
    // backdrop, and the paint was applied twice. The fragment applies the paint itself, so the
    // vertex colour handed on to the lighting is plain opaque white.
    COLOR = vec4(1.0);
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
