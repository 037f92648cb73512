/*
 * Shows an address in the layout's button and turns a click into a request for a map cell.
 * show_address keeps its arguments until the layout is complete, because the nodes are looked up
 * only then; after that _apply sets text, underline and input together. The cell is set separately
 * by leads_to and stays as it was when the address changes. The implicit width follows the row
 * inside the button.
 */
#include "ui/shell/place_link.h"

#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

PlaceLink::PlaceLink(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void PlaceLink::componentComplete()
{
    QQuickItem::componentComplete();
    _button = LayoutNodes::find(this, QStringLiteral("Button"));
    _row = LayoutNodes::find(this, QStringLiteral("Button/Row"));
    _text = LayoutNodes::find(this, QStringLiteral("Button/Row/Text"));
    _line = LayoutNodes::find(this, QStringLiteral("Button/Row/Line"));
    if (_button)
        connect(_button, SIGNAL(clicked()), this, SLOT(_on_clicked()));
    if (_row)
        connect(_row, &QQuickItem::implicitWidthChanged, this, &PlaceLink::_claim_width);
    connect(Theme::instance(), &Theme::changed, this, &PlaceLink::_redress);
    // With nothing pending the link starts closed and shows NO_ADDRESS.
    const auto [address, leads] = _pending.value_or(std::pair<QString, bool>{QString(), false});
    _pending.reset();
    _apply(address, leads);
}

void PlaceLink::show_address(const QString& address, bool leads)
{
    if (!isComponentComplete()) {
        _pending = std::pair<QString, bool>{address, leads};
        return;
    }
    _apply(address, leads);
}

void PlaceLink::leads_to(QPoint cell)
{
    if (cell == _cell)
        return;
    _cell = cell;
    emit cell_changed();
}

void PlaceLink::_apply(const QString& address, bool leads)
{
    _address = address.isEmpty() ? NO_ADDRESS : address;
    // Tests the argument, not _address, which holds the dash by now and is never empty.
    _open = leads && !address.isEmpty();
    UiKit::show_plain(_text, _address);
    if (_line) {
        _line->setVisible(_open);
        _line->setProperty("color", UiKit::TEXT_SECONDARY);
    }
    if (_button) {
        // A closed link is text on whatever lies beneath: it takes no press, no touch, no hover.
        _button->setEnabled(_open);
        _button->setAcceptedMouseButtons(_open ? Qt::LeftButton : Qt::NoButton);
        _button->setAcceptTouchEvents(_open);
        _button->setAcceptHoverEvents(_open);
        _button->setProperty("hoverEnabled", _open);
    }
    _redress();
    emit shown();
}

void PlaceLink::_redress()
{
    Theme::instance()->dress(_text, QStringLiteral("Label"));
    // Claimed here too, so the width is also taken afresh after a theme change or a new address,
    // not just when the row reports one.
    _claim_width();
}

void PlaceLink::_claim_width()
{
    if (!_button || !_row)
        return;
    // The link claims the width of its text and the frame around it.
    const qreal margins = _button->property("leftPadding").toReal() + _button->property("rightPadding").toReal();
    setImplicitWidth(_row->implicitWidth() + margins);
}

void PlaceLink::_on_clicked()
{
    emit pressed();
    // The cell starts at (-1, -1), so a link never given one emits pressed alone; cell (0, 0) is a
    // valid target.
    if (_cell.x() >= 0)
        emit place_requested(_cell.x(), _cell.y());
}
