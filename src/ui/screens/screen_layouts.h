#pragma once

#include <QString>

class QQuickItem;

// Makes the rows, tabs and chips that the screens build at run time from their layouts under
// scenes/screens, served as "qrc:/Quivern/Screens/screens/<file>", in the QML engine of the item
// that will hold them.
class ScreenLayouts {
public:
    ScreenLayouts() = delete;

    static QString url_of(const QString& file);
    // The layout's root, made inside `parent` (its last child, owned by it) so that it is complete
    // with its window and place already known. Null, with one log line, when the layout cannot
    // be made or `parent` lives in no QML engine.
    static QQuickItem* make(const QString& file, QQuickItem* parent);
    // As make, for a layout whose root is a T; a root of another class is dropped with a log line.
    template <class T>
    static T* make_as(const QString& file, QQuickItem* parent)
    {
        return static_cast<T*>(_checked(make(file, parent), &T::staticMetaObject, file));
    }

private:
    static QQuickItem* _checked(QQuickItem* made, const QMetaObject* meta, const QString& file);
};
