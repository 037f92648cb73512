#pragma once

#include "core/base_state.h"
#include "core/empire_state.h"
#include "core/mission.h"
#include "core/queue_entry.h"
#include "core/threat.h"
#include "net/layer.h"
#include "net/offer.h"
#include "net/planet.h"

#include <array>
#include <memory>
#include <optional>
#include <QColor>
#include <QVariantMap>
#include <QVector>
#include <boost/json/fwd.hpp>

class GameData;
class QObject;
#include <QString>
#include <QStringList>
#include <QUrl>

// The interface kit every screen, row and widget shares: palette, the colours, names and icons
// of the three resources, planet words, interface icons, design tokens, and the formats of
// numbers, amounts, shares, multipliers, durations, ages and dates. Stateless; never instanced.
// Texts go through the translation tables (TextTables); formats whose wording is fixed (digit
// groups, "12.3K", "1:05") are built here.
class UiKit {
public:
    UiKit() = delete;

    // Palette.
    static inline const QColor BG_DEEP{0x0B, 0x0F, 0x12};
    static inline const QColor BG_PANEL{0x12, 0x1A, 0x20};
    static inline const QColor BG_RAISED{0x1B, 0x25, 0x2D};
    static inline const QColor LINE{0x26, 0x33, 0x3C};
    static inline const QColor TEXT_PRIMARY{0xE8, 0xEF, 0xF4};
    static inline const QColor TEXT_SECONDARY{0x9F, 0xB0, 0xBC};
    static inline const QColor TEXT_MUTED{0x66, 0x78, 0x85};
    static inline const QColor ACTION{0xF2, 0x71, 0x1C};
    static inline const QColor DATA{0x3F, 0xC7, 0xE0};
    static inline const QColor OK{0x37, 0xC0, 0x7A};
    static inline const QColor DANGER{0xEC, 0x61, 0x55};
    static inline const QColor ASTEROID{0x8A, 0x5A, 0x38};

    // Resources, indexed by Quivern::Res.
    static inline const std::array<QColor, 3> RES_COLORS{
        QColor{0xB9, 0xC6, 0xCF}, QColor{0x5B, 0x9C, 0xF8}, QColor{0xB0, 0x7C, 0xF5}};
    static const std::array<QString, 3>& res_names();
    static const std::array<QString, 3>& res_icons();

    // Planet words by Quivern::PlanetType and by planet size.
    static const std::array<QString, 3>& type_names();
    static const std::array<QString, 3>& size_names();

    // What a name or place shows when there is none to show.
    static inline const QString NONE = QStringLiteral("\u2014");

    // Interface icons: file names (without extension) under assets/icons.
    static inline const QString ICON_BACK = QStringLiteral("ui_back");
    static inline const QString ICON_MAP = QStringLiteral("ui_map");
    static inline const QString ICON_OPTIONS = QStringLiteral("ui_options");
    static inline const QString ICON_EXPAND = QStringLiteral("ui_expand");
    static inline const QString ICON_ALLIANCE = QStringLiteral("ui_alliance");
    static inline const QString ICON_STANDINGS = QStringLiteral("ui_standings");
    static inline const QString ICON_CAP_CARGO = QStringLiteral("ui_cap_cargo");
    static inline const QString ICON_CAP_WAR = QStringLiteral("ui_cap_war");
    static inline const QString ICON_FACT_SPEED = QStringLiteral("ui_fact_speed");
    static inline const QString ICON_FACT_HOLD = QStringLiteral("ui_fact_hold");
    static inline const QString ICON_FACT_CARGO = QStringLiteral("ui_fact_cargo");
    static inline const QString ICON_FACT_ATTACK = QStringLiteral("ui_fact_attack");
    static inline const QString ICON_FACT_TRAVEL = QStringLiteral("ui_fact_travel");
    static inline const QString ICON_FACT_WORK = QStringLiteral("ui_fact_work");
    static inline const QString ICON_FACT_FUEL = QStringLiteral("ui_fact_fuel");
    static inline const QString ICON_FACT_RISK = QStringLiteral("ui_fact_risk");
    static inline const QString ICON_FACT_SUN = QStringLiteral("ui_fact_sun");
    static inline const QString ICON_FACT_SEEN = QStringLiteral("ui_fact_seen");
    static inline const QString ICON_KEY_NONE = QStringLiteral("ui_key_none");
    static inline const QString ICON_KEY_MINUS = QStringLiteral("ui_key_minus");
    static inline const QString ICON_KEY_PLUS = QStringLiteral("ui_key_plus");
    static inline const QString ICON_ALERT = QStringLiteral("ui_alert");
    static inline const QString ICON_TAB_OVERVIEW = QStringLiteral("ui_tab_overview");
    static inline const QString ICON_TAB_BUILDINGS = QStringLiteral("ui_tab_buildings");
    static inline const QString ICON_TAB_FLEET = QStringLiteral("ui_tab_fleet");
    static inline const QString ICON_TAB_NEWS = QStringLiteral("ui_tab_news");
    static inline const QString ICON_TAB_TECH = QStringLiteral("ui_tab_tech");
    static inline const QString ICON_MINE = QStringLiteral("ui_act_mine");
    static inline const QString ICON_SCOUT = QStringLiteral("ui_act_scout");
    static inline const QString ICON_SETTLE = QStringLiteral("ui_act_settle");
    static inline const QString ICON_REPORT = QStringLiteral("ui_act_report");
    static inline const QString ICON_SEND = QStringLiteral("ui_act_send");
    static inline const QString ICON_BUILD = QStringLiteral("ui_act_build");
    static inline const QString ICON_RESEARCH = QStringLiteral("ui_act_research");
    static inline const QString ICON_DROP = QStringLiteral("ui_act_drop");
    static inline const QString ICON_CLEAR = QStringLiteral("ui_act_clear");
    static inline const QString ICON_PICK = QStringLiteral("ui_mark_pick");
    static inline const QString ICON_PICK_ON = QStringLiteral("ui_mark_pick_on");
    static inline const QString ICON_KEEP = QStringLiteral("ui_mark_keep");
    static inline const QString ICON_KEEP_ON = QStringLiteral("ui_mark_keep_on");
    // Every icon name the kit fixes, the resource icons included.
    static const QStringList& icon_names();

    // Design tokens, in interface units (times in seconds).
    static constexpr int GAP_XS = 8;
    static constexpr int GAP_S = 16;
    static constexpr int GAP_M = 24;
    static constexpr int GAP_L = 32;
    static constexpr int GAP_XL = 48;
    static constexpr int GAP_XXL = 64;
    static constexpr int RADIUS_SMALL = 4;
    static constexpr int RADIUS_PANEL = 8;
    static constexpr int BORDER = 2;
    static constexpr int TAP_MIN = 88;
    static constexpr int ROW_HEIGHT = 104;
    static constexpr int ICON = 44;
    static constexpr int HEADER_HEIGHT = 80;
    static constexpr int SIDE_PANEL_WIDTH = 360;
    static constexpr int FONT_DISPLAY = 40;
    static constexpr int FONT_TITLE = 30;
    static constexpr int FONT_BODY = 26;
    static constexpr int FONT_LABEL = 22;
    static constexpr int FONT_NUMBER_BIG = 44;
    static constexpr double ANIM_PRESS = 0.06;
    static constexpr double ANIM_COUNT_UP = 0.3;

    static inline const QChar DIGIT_SEPARATOR{0x00A0};

    // Colours and names. Indices outside 0..2 give TEXT_SECONDARY, NONE and an empty icon.
    static QColor res_color(int res);
    static QString res_name(int res);
    static QUrl res_icon(int res);
    static QString type_name(int kind);
    static QString size_name(int size);
    static QString base_number(int index);
    // The planet's name when there is a planet with a name, else base_number(index).
    static QString base_title(const Planet* planet, int index);
    // A planet's name, or "без имени" translated when it has none.
    static QString planet_name(const Planet& planet);
    // The translated display name of the planet's ground preset; "Неизвестный мир" without one.
    static QString terrain_name(const Planet& planet);
    static QString grade(int value);

    // Where icons are read from, and one icon by name.
    static QString icons_dir();
    static QUrl icon(const QString& name);

    // Translation.
    static QString text(const QString& key);
    static QString text(const QString& key, const QStringList& args);

    // Formats.
    static QString points(qint64 value);
    // The plural form (0 one, 1 few, 2 many; English 0 one, 1 other) that a shown count takes.
    static int plural_form(const QString& count, const QString& language);
    // A table's pattern with each "{%N:forms}" choice made for argument N.
    static QString counted(const QString& pattern, const QStringList& args, const QString& language);
    static QString amount(double value);
    static QString share(double value);
    static QString multiplier(double value);
    // A sunlight factor as "×1.10", held to 0..999 (NONE when not a number).
    static QString sunlight(double factor);
    static QString duration(double seconds);
    static QString since(double seconds);
    static QString moment(double unix_seconds);

    // Dressing of buttons and controls (Qt Quick Controls, passed as objects so that the kit's
    // header stays free of Qt Quick). Each changes only what it names; a null or unfit object is
    // left alone.
    static void mark(QObject* button, const QUrl& icon);
    static void mark_alone(QObject* button, const QUrl& icon);
    static void mark_above(QObject* button, const QUrl& icon);
    static void mark_wide(QObject* button, const QUrl& icon, int box);
    static void paint_danger(QObject* button);
    static void tint_plate(QObject* plate, const QColor& paint);
    // Every control under `node` (itself included) lets pointer input through to what lies below;
    // buttons, sliders, text fields and scrolling containers keep theirs, and their subtrees are
    // not entered.
    static void pass_touches(QObject* node);
    // Shows text that comes from the server or a player: always plain, never read as markup.
    static void show_plain(QObject* label, const QString& text);

    // Refusal and status texts. Arguments that servers send are read by name; a value of the
    // wrong kind counts as missing and takes the table's default. `data` may be null (no
    // definitions loaded): names then fall back as when a definition is missing.
    static QString refusal_text(const QString& reason, const QVariantMap& args, const GameData* data,
        const QString& busy = QString());
    static QString refusal_text(const QString& reason, const boost::json::object& args, const GameData* data,
        const QString& busy = QString());
    // Why an offer cannot be taken (null: the price list has none for it); empty when only money,
    // or nothing, stands in the way and `short_of_funds` is not asked for.
    static QString block_text(const Offer* offer, const GameData* data, const QString& busy = QString(),
        bool short_of_funds = false);
    static QString need_text(const QString& id, int level, const GameData* data);
    static QString need_name(const QString& id, const GameData* data);
    static QString gate_text(const QVector<OfferNeed>& needs, const GameData* data);
    static QString intent_name(const QString& what);
    static QString branch_effects_text(const QVector<OfferEffect>& effects);
    static QString threat_text(const QVector<std::shared_ptr<Threat>>& threats, double now);
    static QString base_doing_text(const BaseState& base, const GameData* data, double now);
    // The entry that finishes first; the first of equals; none for an empty list.
    static std::optional<QueueEntry> soonest(const QVector<QueueEntry>& entries);
    static QColor march_color(int kind);
    static QString march_phase(const Mission& mission, double now);
    static QString march_when(const Mission& mission, double now);
    // Where a fleet is, or goes: its own place, else its target planet's cell; NONE / (-1, -1)
    // when neither is known.
    static QString march_where(const Mission& mission, const Layer* layer);
    static QPoint march_where_cell(const Mission& mission, const Layer* layer);
    // The planet the fleet left from; none for a player of one base (the origin is not shown).
    static std::shared_ptr<Planet> march_origin(const Mission& mission, const EmpireState* empire, const Layer* layer);
    static QString march_from(const Mission& mission, const EmpireState* empire, const Layer* layer);
    static QPoint march_from_cell(const Mission& mission, const EmpireState* empire, const Layer* layer);

    // What joins the parts of a composed line.
    static const QString JOIN;

    // The keys this kit looks up through its tables, for the check that every table holds them.
    static QStringList keys();
};
