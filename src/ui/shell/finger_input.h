#pragma once

class QEvent;
class QQuickItem;

// What the touch widgets ask of an input event and of the items under a finger.
class FingerInput {
public:
    FingerInput() = delete;

    // A touch, or a pointer event that a touch screen's finger made (Qt's mouse made from a
    // touch carries the touch screen as its device).
    static bool from_finger(const QEvent* event);
    // An item that takes its own drags, so that a scrolling container leaves the finger to it:
    // an editable slider, or a ship portrait that shows a model.
    static bool keeps_finger(const QQuickItem* item);
};
