#pragma once

#include "ui/shell/ui_kit.h"

#include <QQuickItem>
#include <QString>

// Writes the text of a label or a button of the screens' layouts, only when it changes: a
// refresh four times a second mostly writes the words already shown. A label is made plain text
// first should its layout have left it reading markup; buttons show their text through their
// plain face.
class ScreenText {
public:
    ScreenText() = delete;

    static void show(QQuickItem* item, const QString& text)
    {
        if (item != nullptr && item->property("text").toString() != text)
            UiKit::show_plain(item, text);
    }
};
