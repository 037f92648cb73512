// The kit's dressing of Qt Quick Controls buttons, plates and subtrees.
#include "ui/shell/ui_kit.h"

#include <QQmlProperty>
#include <QQuickItem>

namespace {
// Qt Quick Controls' AbstractButton.display values.
constexpr int ICON_ONLY = 0;
constexpr int TEXT_BESIDE_ICON = 2;
constexpr int TEXT_UNDER_ICON = 3;
constexpr int MAX_ICON_ABOVE = 32;

bool write(QObject* target, const char* path, const QVariant& value)
{
    QQmlProperty property(target, QString::fromLatin1(path));
    return property.isValid() && property.write(value);
}

bool is_button(QObject* object)
{
    return object != nullptr && object->inherits("QQuickAbstractButton");
}

// The content item of a Basic-style button lays out icon and text; its alignment places both.
void align_content(QObject* button, Qt::Alignment alignment)
{
    if (auto* content = qvariant_cast<QQuickItem*>(button->property("contentItem")))
        write(content, "alignment", int(alignment));
}

void show_icon(QObject* button, const QUrl& icon, int display)
{
    write(button, "icon.source", icon);
    write(button, "display", display);
}

// What keeps its own pointer input: it is there to be pressed, dragged, typed in or scrolled.
bool keeps_pointer(const QObject* item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickSlider")
        || item->inherits("QQuickRangeSlider") || item->inherits("QQuickFlickable")
        || item->inherits("QQuickScrollView") || item->inherits("QQuickTextInput")
        || item->inherits("QQuickTextEdit") || item->inherits("QQuickScrollBar");
}
}

void UiKit::mark(QObject* button, const QUrl& icon)
{
    if (!is_button(button))
        return;
    show_icon(button, icon, TEXT_BESIDE_ICON);
    align_content(button, Qt::AlignLeft | Qt::AlignVCenter);
}

void UiKit::mark_alone(QObject* button, const QUrl& icon)
{
    if (!is_button(button))
        return;
    const bool has_text = !button->property("text").toString().isEmpty();
    show_icon(button, icon, has_text ? TEXT_BESIDE_ICON : ICON_ONLY);
    align_content(button, Qt::AlignCenter);
}

void UiKit::mark_above(QObject* button, const QUrl& icon)
{
    if (!is_button(button))
        return;
    show_icon(button, icon, TEXT_UNDER_ICON);
    align_content(button, Qt::AlignHCenter | Qt::AlignTop);
    const int width = QQmlProperty::read(button, QStringLiteral("icon.width")).toInt();
    if (width <= 0 || width > MAX_ICON_ABOVE)
        write(button, "icon.width", MAX_ICON_ABOVE);
}

void UiKit::mark_wide(QObject* button, const QUrl& icon, int box)
{
    if (!is_button(button))
        return;
    mark(button, icon);
    write(button, "icon.width", std::max(0, box));
}

void UiKit::paint_danger(QObject* button)
{
    if (!is_button(button))
        return;
    // The Basic style draws a button's text in buttonText, a flat one's in windowText and a
    // highlighted one's in brightText, in every state.
    for (const char* role : {"palette.buttonText", "palette.windowText", "palette.brightText"})
        write(button, role, DANGER);
    write(button, "icon.color", DANGER);
}

void UiKit::tint_plate(QObject* plate, const QColor& paint)
{
    if (plate == nullptr)
        return;
    auto* background = qvariant_cast<QQuickItem*>(plate->property("background"));
    // Only a flat box (a Rectangle with a border) is tinted; any other plate is left alone.
    if (background == nullptr || !background->inherits("QQuickRectangle"))
        return;
    QQmlProperty border(background, QStringLiteral("border.color"));
    if (border.isValid() && border.read().value<QColor>() != paint)
        border.write(paint);
}

void UiKit::pass_touches(QObject* node)
{
    auto* item = qobject_cast<QQuickItem*>(node);
    if (item == nullptr || keeps_pointer(item))
        return;
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptTouchEvents(false);
    item->setAcceptHoverEvents(false);
    // Controls (panes in particular) also take the wheel and hovering for themselves.
    if (item->inherits("QQuickControl")) {
        write(item, "wheelEnabled", false);
        write(item, "hoverEnabled", false);
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        pass_touches(child);
}

void UiKit::show_plain(QObject* label, const QString& text)
{
    if (label == nullptr)
        return;
    // The format goes first, so that the text is never laid out as markup even for a moment.
    // Labels are refreshed often; a label already plain is only given its text.
    const QVariant format = label->property("textFormat");
    if (!format.isValid() || format.toInt() != int(Qt::PlainText))
        write(label, "textFormat", int(Qt::PlainText));
    label->setProperty("text", text);
}
