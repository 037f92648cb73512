#include "fake_mutator.h"

#include <QStringList>
#include <boost/json.hpp>
#include <cmath>
#include <limits>
#include <vector>

namespace json = boost::json;

namespace {
// Boost.JSON holds no infinity; these stand in for the literals until the frame is serialized.
constexpr const char* OVERFLOW_UP = "\x01overflow+";
constexpr const char* OVERFLOW_DOWN = "\x01overflow-";

json::string_view view_of(const QByteArray& utf8)
{
    return json::string_view(utf8.constData(), std::size_t(utf8.size()));
}
}

FakeMutator::FakeMutator(quint64 seed, double share)
    : _random(seed)
    , _share(share)
{
}

const QStringList& FakeMutator::markup()
{
    static const QStringList texts{QStringLiteral("<b>bold</b>"), QStringLiteral("<img src=x>"), QStringLiteral("&amp;")};
    return texts;
}

bool FakeMutator::_hit()
{
    // A frame of texts hits many of them: it passes every number check, and its markup is to
    // reach as many screens as it can.
    const double share = _flavour == Flavour::TEXTS ? TEXT_SHARE : _share;
    return double(_random()) / 4294967296.0 < share;
}

int FakeMutator::_pick(int count)
{
    return int(_random(std::uint32_t(count)));
}

void FakeMutator::mutate(json::value& value)
{
    _flavour = Flavour(_pick(4));
    _walk(value);
}

void FakeMutator::_walk(json::value& value)
{
    if (_hit() && _damage(value))
        return;
    if (json::object* members = value.if_object()) {
        std::vector<json::string> dropped;
        for (auto& member : *members) {
            // A member dropped is one of the shape damages; the rest are taken on the value.
            if ((_flavour == Flavour::ALL || _flavour == Flavour::SHAPES) && _hit() && _pick(4) == 0)
                dropped.emplace_back(member.key());
            else
                _walk(member.value());
        }
        for (const json::string& key : dropped) {
            members->erase(key);
            ++_damaged;
        }
    } else if (json::array* entries = value.if_array()) {
        for (json::value& entry : *entries)
            _walk(entry);
    }
}

bool FakeMutator::_damage(json::value& value)
{
    const bool shapes = _flavour == Flavour::ALL || _flavour == Flavour::SHAPES;
    const bool numbers = (_flavour == Flavour::ALL || _flavour == Flavour::NUMBERS) && value.is_number();
    const bool texts = (_flavour == Flavour::ALL || _flavour == Flavour::TEXTS) && value.is_string();
    if (!shapes && !numbers && !texts)
        return false;
    ++_damaged;
    // A value of another type now and then, whatever it was; in a frame of shapes, always.
    if (_flavour == Flavour::SHAPES || (!numbers && !texts) || _pick(5) == 0) {
        switch (_pick(5)) {
        case 0: value = json::string("12"); break;
        case 1: value = 12; break;
        case 2: value = json::array(); break;
        case 3: value = json::object(); break;
        default: value = nullptr; break;
        }
        return true;
    }
    if (numbers) {
        switch (_pick(8)) {
        case 0: value = json::string(OVERFLOW_UP); break;
        case 1: value = json::string(OVERFLOW_DOWN); break;
        case 2: value = 1e300; break;
        case 3: value = -1e300; break;
        case 4: value = 1e308; break;
        case 5: value = value.is_double() ? -std::abs(value.get_double()) - 1.0 : -7; break;
        case 6: value = 0; break;
        default: value = std::numeric_limits<int>::max(); break;
        }
        return true;
    }
    const int pick = _pick(5);
    if (pick < markup().size()) {
        const QByteArray text = markup().at(pick).toUtf8();
        value = json::string(view_of(text));
    } else if (pick == 3) {
        value = json::string();
    } else {
        value = json::string(1000, 'W');
    }
    return true;
}

void FakeMutator::finish(QByteArray& text)
{
    text.replace("\"\\u0001overflow+\"", "1e400");
    text.replace("\"\\u0001overflow-\"", "-1e400");
}
