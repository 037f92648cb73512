/*
 * Wraps the layout's button as a two-state mark whose checked state lives in the button alone, so
 * is_on reads it from there. A player's toggle comes in through _on_toggled, a state set by code
 * through carry or stand_blank, and each path ends in _show_glyph, which picks icon and tint. The
 * button is looked up on completion; until then is_on is false.
 */
#include "ui/shell/mail_mark.h"

#include "ui/shell/layout_nodes.h"
#include "ui/shell/ui_kit.h"

#include <QQmlProperty>

const std::array<MailMark::Glyphs, 2>& MailMark::glyphs()
{
    static const std::array<Glyphs, 2> table{
        Glyphs{UiKit::ICON_PICK, UiKit::ICON_PICK_ON}, Glyphs{UiKit::ICON_KEEP, UiKit::ICON_KEEP_ON}};
    return table;
}

const std::array<QColor, 2>& MailMark::on_colors()
{
    static const std::array<QColor, 2> table{UiKit::DATA, UiKit::ACTION};
    return table;
}

MailMark::MailMark(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MailMark::componentComplete()
{
    QQuickItem::componentComplete();
    _button = LayoutNodes::find(this, QStringLiteral("Button"));
    if (!_button)
        return;
    // A mark toggles from the start, whatever its layout says, and its glyph is all it shows.
    _button->setProperty("checkable", true);
    _button->setProperty("text", QString());
    // Connected by name, since the button is held as a plain QQuickItem, which declares no toggled
    // signal.
    connect(_button, SIGNAL(toggled()), this, SLOT(_on_toggled()));
    _show_glyph();
}

void MailMark::set_shape(Shape shape)
{
    // The shape indexes the glyph and colour tables, so a value outside the two must not get in.
    if (shape == _shape || (shape != PICK && shape != KEEP))
        return;
    _shape = shape;
    _show_glyph();
    emit shape_changed();
}

bool MailMark::is_on() const
{
    return _button && _button->property("checked").toBool();
}

void MailMark::carry(bool on)
{
    _blank = false;
    // Setting checked from code does not raise the button's toggled signal, which is why the glyph
    // is refreshed by hand below.
    if (_button)
        _button->setProperty("checked", on);
    _set_live(true);
    _show_glyph();
}

void MailMark::stand_blank()
{
    _blank = true;
    if (_button)
        _button->setProperty("checked", false);
    _set_live(false);
    _show_glyph();
}

void MailMark::_set_live(bool live)
{
    if (!_button)
        return;
    _button->setAcceptedMouseButtons(live ? Qt::LeftButton : Qt::NoButton);
    _button->setAcceptTouchEvents(live);
    _button->setAcceptHoverEvents(live);
    _button->setProperty("hoverEnabled", live);
}

void MailMark::_show_glyph()
{
    if (!_button)
        return;
    if (_blank) {
        QQmlProperty(_button, QStringLiteral("icon.source")).write(QUrl());
        // The signal goes out on this path as well, because the on and blank properties both
        // notify through it.
        emit shown();
        return;
    }
    const bool on = is_on();
    const Glyphs& pair = glyphs()[size_t(_shape)];
    QQmlProperty(_button, QStringLiteral("icon.source")).write(UiKit::icon(on ? pair.on : pair.off));
    // The tint stays with the state under the pointer too.
    QQmlProperty(_button, QStringLiteral("icon.color")).write(on ? on_colors()[size_t(_shape)] : UiKit::TEXT_MUTED);
    emit shown();
}

void MailMark::_on_toggled()
{
    _show_glyph();
    emit toggled(is_on());
}
