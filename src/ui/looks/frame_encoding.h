#pragma once

class QObject;

// Who encodes the picture for the display. Qt maps no unshaded material, so the bodies' shaders
// encode their own output; while the sky's frame passes run, the last pass encodes the whole
// view and the bodies must hand it linear light, or they are encoded twice and wash out. The
// materials of bodies are shared by every view, so the choice is one for the process: the sky
// that last dressed a view sets it. Main thread only.
class FrameEncoding {
public:
    FrameEncoding() = delete;

    // Keeps a material that has an "encode_srgb" switch and sets it; others are left alone.
    static void dress(QObject* material);
    // True while frame passes encode the views: every kept material then writes linear light.
    static void set_linear(bool linear);
    static bool linear();
};
