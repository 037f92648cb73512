/*
 * Turns numbers, indices and planets into the words, colours, icon addresses and short strings
 * that the interface shows. Fixed words serve as keys that `text` looks up in the translation
 * tables; with arguments, plural choices are settled by `counted` before the arguments are filled
 * in. The number formats pass reals through `to_whole`, so that NaN, infinities and huge values
 * end as bounded text. Apart from lists and a folder path built on first use, nothing is kept
 * between calls.
 */
#include "ui/shell/ui_kit.h"

#include "core/data_paths.h"
#include "core/text_tables.h"
#include "core/wire_read.h"
#include "net/planet.h"
#include "planetgen/planet_presets.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {
// Whole numbers from reals without undefined conversions: NaN counts as 0 and the range is
// clamped well inside qint64.
qint64 to_whole(double value)
{
    // The largest qint64 is about 9.22e18, so this limit converts exactly and leaves headroom.
    // Infinities end at the limits too.
    constexpr double LIMIT = 9.0e18;
    if (std::isnan(value))
        return 0;
    if (value >= LIMIT)
        return qint64(LIMIT);
    if (value <= -LIMIT)
        return -qint64(LIMIT);
    return qint64(value);
}

QString grouped_size(quint64 size)
{
    QString digits = QString::number(size);
    // Working from the right keeps the positions still to come valid: 1234567 is split at 4, then
    // at 1. Stopping above 0 keeps a number like 123 from getting a leading separator.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, UiKit::DIGIT_SEPARATOR);
    return digits;
}

// The largest size each format spells out; anything past it reads as "more than" that, so that no
// number a server or a file sends can widen a row.
constexpr double AMOUNT_SHOWN = 1.0e12; // 1000 G
constexpr qint64 PERCENT_SHOWN = 9999;
constexpr qint64 HOURS_SHOWN = 9999;

bool in_range(int index)
{
    return index >= 0 && index < 3;
}
}

const std::array<QString, 3>& UiKit::res_names()
{
    // These words are also the keys that `res_name` translates, so a changed spelling needs the
    // same change in the tables.
    static const std::array<QString, 3> names{
        QStringLiteral("Металл"), QStringLiteral("Кристалл"), QStringLiteral("Изотоп")};
    return names;
}

const std::array<QString, 3>& UiKit::res_icons()
{
    static const std::array<QString, 3> icons{
        QStringLiteral("res_metal"), QStringLiteral("res_crystal"), QStringLiteral("res_isotope")};
    return icons;
}

const std::array<QString, 3>& UiKit::type_names()
{
    static const std::array<QString, 3> names{
        QStringLiteral("Металлическая"), QStringLiteral("Каменная"), QStringLiteral("Углистая")};
    return names;
}

const std::array<QString, 3>& UiKit::size_names()
{
    static const std::array<QString, 3> names{
        QStringLiteral("мелкая"), QStringLiteral("средняя"), QStringLiteral("крупная")};
    return names;
}

const QStringList& UiKit::icon_names()
{
    // The list is kept by hand: a new icon constant in the header appears here only once it is
    // added.
    static const QStringList names{ICON_BACK, ICON_MAP, ICON_OPTIONS, ICON_EXPAND, ICON_ALLIANCE,
        ICON_STANDINGS, ICON_CAP_CARGO, ICON_CAP_WAR, ICON_FACT_SPEED, ICON_FACT_HOLD,
        ICON_FACT_CARGO, ICON_FACT_ATTACK, ICON_FACT_TRAVEL, ICON_FACT_WORK, ICON_FACT_FUEL,
        ICON_FACT_RISK, ICON_FACT_SUN, ICON_FACT_SEEN, ICON_KEY_NONE, ICON_KEY_MINUS, ICON_KEY_PLUS,
        ICON_ALERT, ICON_TAB_OVERVIEW, ICON_TAB_BUILDINGS, ICON_TAB_FLEET, ICON_TAB_NEWS,
        ICON_TAB_TECH, ICON_MINE, ICON_SCOUT, ICON_SETTLE, ICON_REPORT, ICON_SEND, ICON_BUILD,
        ICON_RESEARCH, ICON_DROP, ICON_CLEAR, ICON_PICK, ICON_PICK_ON, ICON_KEEP, ICON_KEEP_ON,
        res_icons()[0], res_icons()[1], res_icons()[2]};
    return names;
}

QColor UiKit::res_color(int res)
{
    // The range is checked before the cast, since -1 as a size_t would be a huge index.
    return in_range(res) ? RES_COLORS[size_t(res)] : TEXT_SECONDARY;
}

QString UiKit::res_name(int res)
{
    return in_range(res) ? text(res_names()[size_t(res)]) : NONE;
}

QUrl UiKit::res_icon(int res)
{
    return in_range(res) ? icon(res_icons()[size_t(res)]) : QUrl();
}

QString UiKit::type_name(int kind)
{
    // Unlike `res_name`, an unknown kind gets the nearest word instead of a dash: 7 reads as index
    // 2, and -3 as index 0.
    return text(type_names()[size_t(std::clamp(kind, 0, 2))]);
}

QString UiKit::size_name(int size)
{
    return text(size_names()[size_t(std::clamp(size, 0, 2))]);
}

QString UiKit::base_number(int index)
{
    // Indices start at 0 and shown numbers at 1. Widening first keeps the addition from
    // overflowing at the largest int.
    return text(QStringLiteral("BASE_NUMBER"), {QString::number(qint64(index) + 1)});
}

QString UiKit::base_title(const Planet* planet, int index)
{
    return planet != nullptr && !planet->name.isEmpty() ? planet->name : base_number(index);
}

QString UiKit::planet_name(const Planet& planet)
{
    return planet.name.isEmpty() ? text(QStringLiteral("без имени")) : planet.name;
}

QString UiKit::terrain_name(const Planet& planet)
{
    const QString name = WireRead::text_at(*PlanetPresets::planet(planet.ground), "display_name");
    // An empty display name falls back to a fixed key, and either one is translated.
    return text(name.isEmpty() ? QStringLiteral("Неизвестный мир") : name);
}

QString UiKit::grade(int value)
{
    if (value == 0)
        return text(QStringLiteral("мало"));
    if (value == 2)
        return text(QStringLiteral("много"));
    // Anything other than 0 and 2 lands here, values out of range included.
    return text(QStringLiteral("средне"));
}

QString UiKit::icons_dir()
{
    // A bundled build carries the icons in its resources; any other reads them beside the data
    // folder, wherever that was moved.
    static const QString folder = [] {
        // Runs once, on the first call. A data folder moved after that does not change where icons
        // are read from.
        const QString bundled = QStringLiteral(":/Quivern/assets/icons");
        if (QFileInfo(bundled).isDir())
            return bundled;
        return DataPaths::project_file(QStringLiteral("assets/icons"));
    }();
    return folder;
}

QUrl UiKit::icon(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString path = QDir(icons_dir()).filePath(name + QStringLiteral(".svg"));
    // A resource path starts with a colon, so putting "qrc" before it makes a valid resource URL,
    // "qrc:/Quivern/...". Disk paths need a file URL instead.
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

QString UiKit::text(const QString& key)
{
    return TextTables::text(key);
}

QString UiKit::text(const QString& key, const QStringList& args)
{
    // The choices are made on the raw pattern, before filling, so an argument that happens to
    // contain "{%" is not taken for a choice.
    return TextTables::fill(counted(TextTables::text(key), args, TextTables::locale()), args);
}

int UiKit::plural_form(const QString& count, const QString& language)
{
    // The whole number a count argument shows; digit groups and signs are not part of it, and a
    // count with a fraction or none at all takes the form of "several".
    quint64 n = 0;
    bool digits = false;
    for (const QChar c : count) {
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            return 1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            n = (n % 1000000) * 10 + quint64(c.unicode() - u'0');
        }
    }
    if (!digits)
        return language == QLatin1String("en") ? 1 : 2;
    // The last two digits decide: 1 and 21 take form 0, 3 and 24 take form 1, while 5, 11, 12 and
    // 112 take form 2. The teens are excluded from the first two forms.
    if (language == QLatin1String("ru") || language == QLatin1String("uk")) {
        if (n % 10 == 1 && n % 100 != 11)
            return 0;
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
            return 1;
        return 2;
    }
    return n == 1 ? 0 : 1;
}

QString UiKit::counted(const QString& pattern, const QStringList& args, const QString& language)
{
    // "{%N:one|few|many}" stands for the word that agrees with the count in argument N; a table
    // gives as many forms as its language has, the last serving for any form it lacks.
    if (!pattern.contains(QLatin1String("{%")))
        return pattern;
    QString out;
    out.reserve(pattern.size());
    qsizetype at = 0;
    while (at < pattern.size()) {
        const qsizetype open = pattern.indexOf(QLatin1String("{%"), at);
        const qsizetype colon = open < 0 ? -1 : pattern.indexOf(QLatin1Char(':'), open);
        const qsizetype close = colon < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), colon);
        bool read = false;
        const int number = colon < 0 ? 0 : pattern.mid(open + 2, colon - open - 2).toInt(&read);
        // A choice that is unclosed, has no readable number or names an argument that is not there
        // stays as written: the text up to and including "{%" is copied and the search goes on
        // after it. With no opening left, the length of -1 copies the whole rest.
        if (close < 0 || !read || number < 1 || number > args.size()) {
            out.append(pattern.mid(at, open < 0 ? -1 : open + 2 - at));
            if (open < 0)
                break;
            at = open + 2;
            continue;
        }
        out.append(pattern.mid(at, open - at));
        const QStringList forms = pattern.mid(colon + 1, close - colon - 1).split(QLatin1Char('|'));
        // For "{%1:day|days}" with the argument "3" in English, the form is 1 and gives "days".
        // The cap makes a table with two forms answer form 2 with its second word; split returns
        // at least one entry, so the index is valid.
        out.append(forms.at(std::min<qsizetype>(plural_form(args.at(number - 1), language), forms.size() - 1)));
        at = close + 1;
    }
    return out;
}

QString UiKit::points(qint64 value)
{
    // The size of the most negative value does not fit a signed number; take it unsigned.
    const quint64 size = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const QString digits = grouped_size(size);
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString UiKit::amount(double value)
{
    if (!std::isfinite(value))
        return NONE;
    const double size = std::fabs(value);
    // Small amounts are cut, not rounded, so 9999.9 shows 9999 with its digit group. From 10000 on
    // they are shortened: 12345 becomes "12.3K" and 2500000 becomes "2.50M".
    if (size < 10000.0)
        return points(to_whole(value));
    if (size < 1000000.0)
        return QString::asprintf("%.1fK", value / 1000.0);
    if (size < 1000000000.0)
        return QString::asprintf("%.2fM", value / 1000000.0);
    if (size < AMOUNT_SHOWN)
        return QString::asprintf("%.2fG", value / 1000000000.0);
    return value > 0 ? QStringLiteral(">999G") : QStringLiteral("<-999G");
}

QString UiKit::share(double value)
{
    // Rounding comes before the conversion, which would otherwise cut: 0.256 shows "26%". NaN
    // shows "0%", and an infinity falls into one of the two capped texts.
    const qint64 p = to_whole(std::round(value * 100.0));
    if (p > PERCENT_SHOWN)
        return QStringLiteral(">%1%").arg(PERCENT_SHOWN);
    if (p < -PERCENT_SHOWN)
        return QStringLiteral("<-%1%").arg(PERCENT_SHOWN);
    return QString::number(p) + QLatin1Char('%');
}

QString UiKit::multiplier(double value)
{
    // The difference from 1 is shown in percent: 1.25 gives "+25%" and 0.8 gives "−20%". A change
    // that rounds to nothing, such as 1.004, shows as "×1".
    const qint64 p = to_whole(std::round((value - 1.0) * 100.0));
    if (p == 0)
        return QStringLiteral("\u00D71");
    if (p > PERCENT_SHOWN)
        return QStringLiteral(">+%1%").arg(PERCENT_SHOWN);
    if (p < -PERCENT_SHOWN)
        return QStringLiteral("<\u2212%1%").arg(PERCENT_SHOWN);
    if (p > 0)
        return QStringLiteral("+%1%").arg(p);
    // The sign is part of the text so that it is the true minus character; p is negative here and
    // is turned positive.
    return QStringLiteral("\u2212%1%").arg(-p);
}

QString UiKit::sunlight(double factor)
{
    constexpr double MOST = 999.0;
    // NaN has to be caught first because the clamp would let it through. Infinity is held to
    // 999.00.
    if (std::isnan(factor))
        return NONE;
    return QStringLiteral("\u00D7%1").arg(std::clamp(factor, 0.0, MOST), 0, 'f', 2);
}

QString UiKit::duration(double seconds)
{
    // Rounded up, so a countdown with 0.2 seconds left still shows "0:01" and reaches "0:00" only
    // at the end. Negative times count as 0.
    const qint64 s = std::max<qint64>(0, to_whole(std::ceil(seconds)));
    if (s / 3600 > HOURS_SHOWN)
        return text(QStringLiteral("DURATION_OVER"), {QString::number(HOURS_SHOWN)});
    // From an hour on the seconds are dropped: 3725 gives 1 hour and 2 minutes.
    if (s >= 3600)
        return text(QStringLiteral("DURATION_HM"), {QString::number(s / 3600), QString::number(s % 3600 / 60)});
    // "%lld:%02lld" written by hand: the screens print several times a second.
    const int rest = int(s % 60);
    // Minutes are not padded but seconds are: 65 gives "1:05".
    QString out = QString::number(s / 60);
    out.reserve(out.size() + 3);
    out.append(QLatin1Char(':'));
    out.append(QLatin1Char(char('0' + rest / 10)));
    out.append(QLatin1Char(char('0' + rest % 10)));
    return out;
}

QString UiKit::since(double seconds)
{
    // Ages are cut down, unlike `duration`: 119 seconds is 1 minute and 7199 seconds is 1 hour. A
    // moment in the future counts as age 0.
    const qint64 s = std::max<qint64>(0, to_whole(seconds));
    if (s < 60)
        return text(QStringLiteral("AGE_NOW"));
    if (s < 3600)
        return text(QStringLiteral("AGE_MIN"), {QString::number(s / 60)});
    if (s < 86400)
        return text(QStringLiteral("AGE_HOUR"), {QString::number(s / 3600)});
    return text(QStringLiteral("AGE_DAY"), {QString::number(s / 86400)});
}

QString UiKit::moment(double unix_seconds)
{
    // One offset for every date, the one in force now, in whole minutes.
    const qint64 offset = qint64(QDateTime::currentDateTime().offsetFromUtc() / 60) * 60;
    // About ±3 million years: well inside what QDateTime can break into a calendar date.
    constexpr double LIMIT = 1.0e14;
    // Tested before the offset is added, so the sum below stays far from the limits of qint64.
    if (!std::isfinite(unix_seconds) || std::fabs(unix_seconds) > LIMIT)
        return NONE;
    // The offset is added to the seconds and the result read as UTC, which yields local clock
    // time: with an offset of 10800, second 0 shows as 01.01.1970 03:00.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(to_whole(unix_seconds) + offset, Qt::UTC);
    if (!at.isValid())
        return NONE;
    const QDate date = at.date();
    const QTime time = at.time();
    return QString::asprintf("%02d.%02d.%04d %02d:%02d", date.day(), date.month(), date.year(),
        time.hour(), time.minute());
}
