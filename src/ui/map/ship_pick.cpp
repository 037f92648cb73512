/*
 * Keeps one row's value, its ceiling and its widgets in step. Input from the slider and the four
 * buttons goes through `choose`, which clamps, redraws and signals, while the owner's calls
 * `bind_class` and `set_ceiling` redraw without a signal. Both paths end in `_write`, which pushes
 * the numbers to the slider, the label and the buttons. The class may be bound before or after the
 * layout completes: whichever comes second does the first drawing.
 */
#include "ui/map/ship_pick.h"

#include "core/data_paths.h"
#include "core/ship_def.h"
#include "core/text_tables.h"
#include "ui/shell/layout_nodes.h"
#include "ui/shell/theme.h"
#include "ui/shell/touch_slider.h"
#include "ui/shell/ui_kit.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

ShipPick::ShipPick(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ShipPick::componentComplete()
{
    QQuickItem::componentComplete();
    _icon = LayoutNodes::find(this, QStringLiteral("Icon"));
    _name = LayoutNodes::find(this, QStringLiteral("Name"));
    _have = LayoutNodes::find(this, QStringLiteral("Have"));
    _shown_taken = LayoutNodes::find(this, QStringLiteral("Taken"));
    _slider = qobject_cast<TouchSlider*>(LayoutNodes::find(this, QStringLiteral("Slider")));
    _minus = LayoutNodes::find(this, QStringLiteral("Minus"));
    _plus = LayoutNodes::find(this, QStringLiteral("Plus"));
    _none = LayoutNodes::find(this, QStringLiteral("None"));
    _all = LayoutNodes::find(this, QStringLiteral("All"));
    UiKit::mark_alone(_none, UiKit::icon(UiKit::ICON_KEY_NONE));
    UiKit::mark_alone(_minus, UiKit::icon(UiKit::ICON_KEY_MINUS));
    UiKit::mark_alone(_plus, UiKit::icon(UiKit::ICON_KEY_PLUS));
    if (_slider) {
        connect(_slider, &TouchSlider::value_changed, this, &ShipPick::_on_slider);
        connect(_slider, &TouchSlider::settled, this, &ShipPick::_on_let_go);
    }
    if (_minus)
        connect(_minus, SIGNAL(clicked()), this, SLOT(_on_minus()));
    if (_plus)
        connect(_plus, SIGNAL(clicked()), this, SLOT(_on_plus()));
    if (_none)
        connect(_none, SIGNAL(clicked()), this, SLOT(_on_none()));
    if (_all)
        connect(_all, SIGNAL(clicked()), this, SLOT(_on_all()));
    // A row with no class bound yet has no texts to translate.
    connect(&TextTables::instance(), &TextTables::locale_changed, this, [this] {
        if (_bound)
            _show_class();
    });
    if (_bound) {
        _show_class();
        _write();
    }
}

void ShipPick::bind_class(const ShipDef& def, int at_home, int ceiling, int taken)
{
    _id = def.id;
    _display_name = def.display_name;
    _picture = def.portrait.isEmpty() ? def.icon : def.portrait;
    _at_home = std::max(0, at_home);
    // The ceiling is made non-negative before it serves as the upper bound, because std::clamp
    // needs bounds in order. A ceiling of -2 with 3 taken ends as 0 of 0.
    _ceiling = std::max(0, ceiling);
    _taken = std::clamp(taken, 0, _ceiling);
    _bound = true;
    if (!isComponentComplete())
        return;
    _show_class();
    _write();
}

void ShipPick::set_ceiling(int ceiling)
{
    ceiling = std::max(0, ceiling);
    if (ceiling == _ceiling)
        return;
    _ceiling = ceiling;
    // A value of 8 under a new ceiling of 5 becomes 5 without a signal, so a caller that needs the
    // new value has to read `taken()`.
    _taken = std::min(_taken, _ceiling);
    if (isComponentComplete())
        _write();
}

void ShipPick::choose(int value, bool by_button)
{
    value = std::clamp(value, 0, _ceiling);
    // A press that changes nothing ends here with neither signal: Plus at 5 of 5 asks for 6, which
    // clamps back to 5.
    if (value == _taken)
        return;
    _taken = value;
    // The row is redrawn before the signals go out, so a listener that answers with `set_ceiling`
    // finds it consistent.
    _write();
    emit changed(_id, _taken);
    if (by_button)
        emit settled(_id, _taken);
}

void ShipPick::_on_slider()
{
    if (_writing || !_slider)
        return;
    const double value = _slider->value();
    if (!std::isfinite(value))
        return;
    // Converting a double outside the range of int is undefined, hence the cut to that range
    // first. Fractions are dropped, so 3.9 takes 3 ships.
    choose(int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX))), false);
}

void ShipPick::_on_let_go()
{
    // Goes out with the value as it stands, even when the drag ended where it began; a button
    // settles only after a change.
    emit settled(_id, _taken);
}

void ShipPick::_show_class()
{
    if (_icon) {
        // A class without a picture of its own shows the fleet icon.
        const QString picture = _picture.isEmpty() ? QString() : DataPaths::project_file(_picture);
        const bool pictured = !picture.isEmpty() && QFile::exists(picture);
        _icon->setProperty("source", pictured ? QUrl::fromLocalFile(picture) : UiKit::icon(UiKit::ICON_TAB_FLEET));
    }
    UiKit::show_plain(_name, UiKit::text(_display_name));
    UiKit::show_plain(_have, UiKit::text(QStringLiteral("OF_AT_HOME"), {QString::number(_at_home)}));
    Theme::instance()->dress(_have, _at_home > 0 ? QStringLiteral("NumberSmall") : QStringLiteral("NumberMuted"));
}

void ShipPick::_write()
{
    if (_slider) {
        _writing = true;
        // A ceiling of 0 still gives the slider a top of 1, but disables it with the value at 0.
        _slider->set_to(std::max(1, _ceiling));
        _slider->set_value(_taken);
        _slider->setEnabled(_ceiling > 0);
        _writing = false;
    }
    UiKit::show_plain(_shown_taken, QString::number(_taken));
    Theme::instance()->dress(_shown_taken, _taken > 0 ? QStringLiteral("Number") : QStringLiteral("NumberMuted"));
    // The layout paints its face in the variation it is given.
    setProperty("variation", _ceiling > 0 ? QStringLiteral("SendRow") : QStringLiteral("SendRowOff"));
    const bool full = _ceiling == 0 || _taken >= _ceiling;
    if (_plus)
        _plus->setEnabled(!full);
    if (_all)
        _all->setEnabled(!full);
    if (_minus)
        _minus->setEnabled(_taken > 0);
    if (_none)
        _none->setEnabled(_taken > 0);
}
