/*
 * Keeps one process-wide flag and the materials that follow it: dress() enrols a material at the
 * current setting, and set_linear() pushes a changed flag to all enrolled ones, so either may be
 * called first.
 */
#include "ui/looks/frame_encoding.h"

#include "ui/looks/material_list.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr const char* SWITCH = "encode_srgb";

struct State {
    MaterialList materials;
    bool linear = false;
};

State& state()
{
    static State s;
    return s;
}
}

void FrameEncoding::dress(QObject* material)
{
    if (!material || material->metaObject()->indexOfProperty(SWITCH) < 0)
        return;
    state().materials.add(material);
    // The switch is the flag's inverse: linear light means no sRGB encoding.
    material->setProperty(SWITCH, QVariant(!state().linear));
}

void FrameEncoding::set_linear(bool linear)
{
    State& s = state();
    if (s.linear == linear)
        return;
    s.linear = linear;
    s.materials.each([linear](QObject* material) { material->setProperty(SWITCH, QVariant(!linear)); });
}

bool FrameEncoding::linear()
{
    return state().linear;
}
