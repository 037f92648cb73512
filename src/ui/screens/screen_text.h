#pragma once

#include <QQuickItem>
#include <QString>

// Writes the text of a label or a button of the screens' layouts. Their labels are declared plain
// text in the layouts, so only the text is written, and only when it changes: a refresh four
// times a second mostly writes the words already shown.
class ScreenText {
public:
    ScreenText() = delete;

    static void show(QQuickItem* item, const QString& text)
    {
        if (item != nullptr && item->property("text").toString() != text)
            item->setProperty("text", text);
    }
};
