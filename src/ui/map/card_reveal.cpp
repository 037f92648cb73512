/*
 * Turns a time t on the entrance's clock into opacities, scales and edge strengths, using the
 * look's fields alone. Each cell gets a start from when_of, and cell_progress turns that start and
 * t into a landing from 0 to 1 on which the other cell curves build. The curves hold no clock, so
 * running t downwards plays the exit. Setters emit `changed` only when a value really changes.
 */
#include "ui/map/card_reveal.h"

#include "core/data_paths.h"
#include "ui/looks/look_file.h"
#include "ui/shell/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
// Rejects NaN and infinities but checks no range, so zero or negative durations can get in; the
// curves test for them before dividing.
bool take(double& field, double value)
{
    if (!std::isfinite(value) || field == value)
        return false;
    field = value;
    return true;
}

// Signed 64-bit arithmetic that wraps, as the hash is defined, without undefined behaviour.
std::int64_t wrap_mul(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

std::int64_t wrap_add(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
}

CardReveal::CardReveal(QObject* parent)
    : QObject(parent)
    , _color(UiKit::BG_RAISED)
    , _edge_color(UiKit::OK)
{
}

CardReveal* CardReveal::shared()
{
    // The initialiser runs once, on the first call. The object has no parent and nothing here
    // deletes it.
    static CardReveal* kept = [] {
        auto* look = new CardReveal;
        LookFile::read_kept(look, DataPaths::data_file(QString::fromLatin1(FILE)), "card_reveal",
            "card_reveal: %s cannot be read, the card runs on the script's defaults");
        return look;
    }();
    return kept;
}

void CardReveal::set_fill_seconds(double value) { if (take(_fill_seconds, value)) emit changed(); }
void CardReveal::set_cell_seconds(double value) { if (take(_cell_seconds, value)) emit changed(); }
void CardReveal::set_content_seconds(double value) { if (take(_content_seconds, value)) emit changed(); }
void CardReveal::set_cell(double value) { if (take(_cell, value)) emit changed(); }
void CardReveal::set_jitter(double value) { if (take(_jitter, value)) emit changed(); }
void CardReveal::set_grow(double value) { if (take(_grow, value)) emit changed(); }
void CardReveal::set_edge_width(double value) { if (take(_edge_width, value)) emit changed(); }

void CardReveal::set_order(int value)
{
    if (value < SCATTER || value > RADIAL || value == _order)
        return;
    _order = value;
    emit changed();
}

void CardReveal::set_color(const QColor& value)
{
    if (!value.isValid() || value == _color)
        return;
    _color = value;
    emit changed();
}

void CardReveal::set_edge_color(const QColor& value)
{
    if (!value.isValid() || value == _edge_color)
        return;
    _edge_color = value;
    emit changed();
}

double CardReveal::_landing() const
{
    // A cell time longer than the whole fill is cut to the fill, and then every cell starts at 0.
    return std::min(_cell_seconds, _fill_seconds);
}

double CardReveal::_span() const
{
    return std::max(_fill_seconds - _landing(), 0.0);
}

double CardReveal::cell_progress(double when, double t) const
{
    // With the defaults the landing takes 0.14 s and starts spread over 0.18 s, so a cell with
    // `when` 0.5 starts at 0.09 s and has landed at 0.23 s.
    const double start = when * _span();
    const double landing = _landing();
    if (!(landing > 0.0))
        return t >= start ? 1.0 : 0.0;
    return std::clamp((t - start) / landing, 0.0, 1.0);
}

// Rises over the same window as the very last cell, by default 0.18 s to 0.32 s, so the background
// is full just as the fill ends.
double CardReveal::panel_alpha(double t) const
{
    const double landing = _landing();
    if (!(landing > 0.0))
        return t >= _fill_seconds ? 1.0 : 0.0;
    return std::clamp((t - _span()) / landing, 0.0, 1.0);
}

double CardReveal::content_alpha(double t) const
{
    // With no content time the content appears at the moment the fill ends instead of dividing by
    // zero.
    if (!(_content_seconds > 0.0))
        return t >= _fill_seconds ? 1.0 : 0.0;
    return std::clamp((t - _fill_seconds) / _content_seconds, 0.0, 1.0);
}

double CardReveal::cell_alpha(double when, double t) const
{
    // The cell fades out as the background behind it fades in.
    return cell_progress(when, t) * (1.0 - panel_alpha(t));
}

double CardReveal::cell_scale(double when, double t) const
{
    // With the default grow of 0.55 a cell starts at 0.45 of its size and lands at full size.
    return (1.0 - _grow) + _grow * cell_progress(when, t);
}

double CardReveal::cell_edge(double when, double t) const
{
    // Half a sine wave: nothing at the start, strongest halfway, gone once landed.
    return std::sin(cell_progress(when, t) * std::numbers::pi);
}

double CardReveal::hash(qint64 a, qint64 b)
{
    std::int64_t h = wrap_mul(wrap_add(a, 40503), 73856093) ^ wrap_mul(wrap_add(b, 20860), 19349663);
    h = wrap_mul(h ^ (h >> 13), 1274126177);
    // The magnitude of the most negative value does not fit in its own type: take it unsigned.
    const std::uint64_t magnitude = h < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(h) : static_cast<std::uint64_t>(h);
    // The modulus keeps the result below 1; the largest value is 100002 / 100003.
    return double(magnitude % 100003u) / 100003.0;
}

double CardReveal::when_of(int col, int row, int cols, int rows) const
{
    const double own = hash(col, row);
    double base = 0.0;
    switch (_order) {
    case SWEEP:
        // Runs from 0 in the left column to 1 in the right; the max keeps a single column from
        // dividing by zero.
        base = double(col) / std::max(cols - 1, 1);
        break;
    case RADIAL: {
        const double dx = (col + 0.5) / std::max(cols, 1) - 0.5;
        const double dy = (row + 0.5) / std::max(rows, 1) - 0.5;
        // Doubling the distance brings the middle of each side close to 1; corners would exceed it
        // and are clamped.
        base = std::clamp(2.0 * std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
        break;
    }
    default:
        // SCATTER takes the hash as the start, so jitter has no effect on it.
        return own;
    }
    // Jitter moves a start by at most half its value either way. In a sweep, column 2 of 5 has
    // base 0.5; with a hash of 0.9 and jitter 0.35 it starts at 0.5 + 0.4 × 0.35 = 0.64.
    return std::clamp(base + (own - 0.5) * _jitter, 0.0, 1.0);
}
