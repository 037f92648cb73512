/*
 * Turns the JSON text of a fixed fight into a staged battle, and can grab one moment of it as a
 * picture. open() must run first: it builds the ship defs and the window, hands the defs to the
 * stage, and one frame later calls show(), which parses the fight, gives it to the screen and
 * words the caption. Slider edits write to the shared BattleLook and go back through show() for
 * the fight in _shown. With "shot", capture() follows show(), seeks the stage, waits a frame and
 * ends by emitting finished with an exit code.
 */
#include "dev/battle_lab.h"

#include "dev/lab_files.h"
#include "dev/look_knobs.h"
#include "dev/next_frame.h"
#include "dev/project_root.h"

#include "core/battle.h"
#include "core/data_paths.h"
#include "core/game_data.h"
#include "core/ship_def.h"
#include "net/mine.h"
#include "net/planet.h"
#include "ui/battle/battle_look.h"
#include "ui/battle/battle_screen.h"
#include "ui/battle/battle_stage.h"
#include "ui/looks/look_file.h"
#include "ui/shell/frame_driver.h"
#include "ui/shell/ui_kit.h"

#include <boost/json.hpp>

#include <QDir>
#include <QMetaClassInfo>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
struct Fight {
    const char* name;
    // Chooses the setting in show(): true passes ore() to the screen with no planet, false passes
    // rock() with no mine.
    bool mine;
    const char* battle;
};

// The four fixed fights, as the server sends a battle inside a news event.
const Fight FIGHTS[BattleLab::FIGHT_COUNT] = {
    {"2 баржи + 2 лёгких × 2 баржи", false,
     R"({"seed": 101, "rounds": 3, "winner": 0, "sides": [
        {"tag": "raiders", "start": {"barge": 2, "light": 2}, "survivors": {"barge": 2, "light": 2}},
        {"tag": "garrison", "start": {"barge": 2}, "survivors": {}}]})"},
    {"30 лёгких + 3 крейсера × 28 + 3", false,
     R"({"seed": 606, "rounds": 3, "winner": 0, "sides": [
        {"tag": "raiders", "start": {"light": 30, "heavy": 3}, "survivors": {"heavy": 3}},
        {"tag": "garrison", "start": {"light": 28, "heavy": 3}, "survivors": {}}]})"},
    {"ничья: 60+4 × 40+5, оба флота легли", false,
     R"({"seed": 505, "rounds": 3, "winner": -1, "sides": [
        {"tag": "raiders", "start": {"light": 60, "heavy": 4}, "survivors": {}},
        {"tag": "garrison", "start": {"light": 40, "heavy": 5}, "survivors": {}}]})"},
    {"засада: 6 барж + 3 лёгких × 14 лёгких", true,
     R"({"seed": 303, "rounds": 2, "winner": 1, "sides": [
        {"tag": "raiders", "start": {"barge": 6, "light": 3}, "survivors": {}},
        {"tag": "pirates", "start": {"light": 14}, "survivors": {"light": 14}}]})"},
};

// The fights' classes drawn with the project's own ships of their kind.
const std::pair<const char*, const char*> STAND_INS[] = {{"barge", "hauler"}, {"light", "fighter"}, {"heavy", "corvette"}};

// Flushes after each line, because stdout is block-buffered when piped and a waiting script would
// otherwise see the path late.
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
}

BattleLab::BattleLab(const QStringList& arguments, QObject* parent) : QObject(parent), _arguments(arguments) { }

// Members are destroyed in reverse order of declaration, which would take _frames before _view;
// the explicit reset turns that round.
BattleLab::~BattleLab()
{
    // The screen goes before the frame driver that calls it.
    _view.reset();
}

// "2" gives 2, "9" gives 3 and "-1" gives 0. The empty string that open() passes when there are no
// arguments does not parse, so it gives 0 too.
int BattleLab::fight_of(const QString& argument)
{
    bool ok = false;
    const int fight = argument.toInt(&ok);
    return ok ? std::clamp(fight, 0, FIGHT_COUNT - 1) : 0;
}

std::optional<double> BattleLab::moment_of(const QString& argument)
{
    bool ok = false;
    const double moment = argument.toDouble(&ok);
    if (ok && std::isfinite(moment))
        return moment;
    qWarning("battle_lab: \"%s\" is not a moment in seconds", qPrintable(argument));
    return std::nullopt;
}

double BattleLab::default_moment()
{
    const BattleLook* look = BattleLook::shared();
    // Halfway through the first round: a lead-in of 2 s and rounds of 4 s would give 2 + 4 * 0.5 =
    // 4 s.
    return look->lead_in + look->round_seconds * 0.5;
}

QString BattleLab::fight_name(int fight) { return QString::fromUtf8(FIGHTS[std::clamp(fight, 0, FIGHT_COUNT - 1)].name); }

QStringList BattleLab::fight_names()
{
    QStringList out;
    for (int i = 0; i < FIGHT_COUNT; ++i)
        out.append(fight_name(i));
    return out;
}

QByteArray BattleLab::fight_view(int fight) { return QByteArray(FIGHTS[std::clamp(fight, 0, FIGHT_COUNT - 1)].battle); }

std::shared_ptr<Planet> BattleLab::rock()
{
    const boost::json::value row = boost::json::parse(R"({"id": 4041, "name": "Тестовая", "ground": 1,
        "seed": 90210, "x": 4200.0, "y": 260.0, "halo": 2, "clouds": 2, "spin_seconds": 300.0})");
    return Planet::from_row(row.as_object());
}

std::shared_ptr<Mine> BattleLab::ore()
{
    const boost::json::value row = boost::json::parse(R"({"id": 771, "res": 1, "level": 3, "shape": 402,
        "x": 4400.0, "y": 300.0, "spin_seconds": 90.0, "spin_lean": 24.0, "spin_yaw": 130.0, "scanned_at": 1.0})");
    return Mine::from_row(row.as_object());
}

int BattleLab::tap_min() { return UiKit::TAP_MIN; }

QVariantList BattleLab::knobs() const
{
    QVariantList out;
    const BattleLook* look = BattleLook::shared();
    const QMetaObject* meta = look->metaObject();
    // Starts past QObject's own properties, so objectName is not considered as a knob.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const std::optional<LookFile::Range> range = LookKnobs::range_of(meta, property);
        if (!range)
            continue;
        out.append(QVariantMap {{"name", QString::fromLatin1(property.name())}, {"min", range->low}, {"max", range->high},
                                {"step", range->step}, {"value", property.read(look).toDouble()}});
    }
    return out;
}

QString BattleLab::knob_caption(const QString& name) const
{
    const QVariant value = BattleLook::shared()->property(name.toLatin1().constData());
    // The two-argument arg() fills both places in one pass, so a percent sign in the name cannot
    // be taken for a marker. A value of 0.5 reads as "0.500".
    return QStringLiteral("%1   %2").arg(name, QString::asprintf("%.3f", value.toDouble()));
}

void BattleLab::set_knob(const QString& name, double value)
{
    // Staging again rebuilds the battle from its JSON with the changed number; the fight is left
    // as it stands when the knob was not set.
    if (LookKnobs::set(BattleLook::shared(), name, value))
        show(_shown);
}

void BattleLab::save() { LabFiles::save(BattleLook::shared(), QStringLiteral("battle_lab")); }

bool BattleLab::open()
{
    // The fights' classes, made from the project's ships and known to the stage alone.
    GameData data;
    data.load(ProjectRoot::file(QStringLiteral("data/game_data.json")), ProjectRoot::file(QStringLiteral("data/ships")));
    BattleStage::Defs defs;
    for (const auto& [id, from] : STAND_INS) {
        for (const std::shared_ptr<ShipDef>& ship : data.ships) {
            if (!ship || ship->id != QLatin1String(from))
                continue;
            // A QObject cannot be copied, so a new def is filled property by property. The loaded
            // ship keeps its own id and values.
            auto made = std::make_shared<ShipDef>();
            const QMetaObject* meta = ship->metaObject();
            for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
                meta->property(i).write(made.get(), meta->property(i).read(ship.get()));
            made->fx = ship->fx;
            // Set after the property loop so that a copied value cannot overwrite it: the "hauler"
            // def becomes "barge", the key used in the fights' JSON.
            made->id = QString::fromLatin1(id);
            defs.append(made);
        }
    }

    auto* frames = new FrameDriver;
    _frames.reset(frames);
    _view = std::make_unique<QQuickView>();
    _view->setTitle(QStringLiteral("quivern-lab · battle"));
    _view->setResizeMode(QQuickView::SizeRootObjectToView);
    _view->resize(1500, 900);
    _view->engine()->addImportPath(QStringLiteral("qrc:/"));
    // Must come before setSource, since the scene's bindings look up "lab" while it loads.
    _view->rootContext()->setContextProperty(QStringLiteral("lab"), this);
    _view->setSource(QUrl(QString::fromLatin1(SCENE)));
    if (_view->status() != QQuickView::Ready) {
        qCritical().noquote() << "battle_lab: the bench's scene does not load:" << _view->errors();
        return false;
    }
    _screen = _view->rootObject()->findChild<BattleScreen*>(QStringLiteral("Screen"));
    if (!_screen) {
        qCritical("battle_lab: the bench's scene has no battle screen");
        return false;
    }
    // The defs have to be on the stage before the first show(), which names ships by the fights'
    // classes.
    _screen->field()->set_defs(defs);
    frames->attach(_view.get());
    _view->show();

    _shown = fight_of(_arguments.value(0));
    const bool shot = _arguments.value(1) == QLatin1String("shot");
    double moment = default_moment();
    // A third argument that does not parse keeps the default moment, so the capture still goes
    // ahead.
    if (shot && _arguments.size() > 2)
        moment = moment_of(_arguments.value(2)).value_or(moment);
    // One frame first, so the screen has its size before the fight is framed.
    NextFrame::then(_view.get(), this, [this, shot, moment] {
        show(_shown);
        if (shot)
            capture(moment);
    });
    // True means the window is up; the fight itself is staged later, in the callback above.
    return true;
}

void BattleLab::show(int fight)
{
    _shown = std::clamp(fight, 0, FIGHT_COUNT - 1);
    const QString name = fight_name(_shown);
    const QByteArray view = fight_view(_shown);
    boost::system::error_code ec;
    // The error_code overload reports bad JSON through ec instead of throwing, so a broken record
    // ends as a caption.
    const boost::json::value value = boost::json::parse(std::string_view(view.constData(), size_t(view.size())), ec);
    const std::shared_ptr<Battle> battle = ec ? nullptr : Battle::from_view(&value);
    if (!battle) {
        _caption = QStringLiteral("%1 — запись не разобралась").arg(name);
    } else {
        const bool mine = FIGHTS[_shown].mine;
        if (!_screen || !_screen->show_battle(battle, mine ? nullptr : rock(), mine ? ore() : nullptr, 0)) {
            _caption = QStringLiteral("%1 — поле не встало").arg(name);
        } else {
            const int outcome = battle->outcome();
            // Any outcome other than 1 or -1 reads as a draw.
            const QString verdict = UiKit::text(outcome == 1 ? QStringLiteral("BATTLE_WON")
                    : outcome == -1                          ? QStringLiteral("BATTLE_LOST")
                                                             : QStringLiteral("BATTLE_DRAW"));
            const BattleStage* stage = _screen->field();
            const QVector2D fill = stage->fill();
            // Each further arg() fills the lowest marker left, so the calls must keep this order.
            // Fill is a fraction: 0.834 shows as 83%.
            _caption = QStringLiteral("%1 · %2 · раундов %3 · на поле %4 × %5 · кадр %6% × %7%")
                           .arg(name, verdict)
                           .arg(battle->rounds)
                           .arg(stage->drawn(0))
                           .arg(stage->drawn(1))
                           .arg(QString::asprintf("%.0f", double(fill.x()) * 100.0))
                           .arg(QString::asprintf("%.0f", double(fill.y()) * 100.0));
        }
    }
    emit caption_changed();
}

void BattleLab::capture(double moment)
{
    QQuickItem* root = _view ? _view->rootObject() : nullptr;
    if (!root || !_screen)
        return;
    if (QQuickItem* row = root->findChild<QQuickItem*>(QStringLiteral("Row")))
        row->setVisible(false);
    if (QQuickItem* knobs = root->findChild<QQuickItem*>(QStringLiteral("Knobs"))) {
        QQuickItem* panel = knobs;
        // Climbs at most three parents from the knobs, stopping early at an item without one, so
        // that the panel around them is hidden too.
        for (int up = 0; up < 3 && panel->parentItem(); ++up)
            panel = panel->parentItem();
        panel->setVisible(false);
    }
    BattleStage* stage = _screen->field();
    // Held within the film: with a length of 12 s, 20 becomes 12 and -1 becomes 0.
    stage->seek(std::clamp(moment, 0.0, stage->length()));
    // The hidden controls and the new moment reach the window only when it draws again, so the
    // grab waits for the next frame.
    NextFrame::then(_view.get(), this, [this] {
        const QString path = NextFrame::capture(_view.get(), QStringLiteral("battle_lab_%1.png").arg(_shown), "battle_lab");
        // An empty path means no picture was written, and the bench finishes with code 1.
        if (path.isEmpty()) {
            emit finished(1);
            return;
        }
        say(QStringLiteral("battle_lab: %1").arg(path));
        say(QStringLiteral("battle_lab: %1").arg(_caption));
        emit finished(0);
    });
}
