/*
 * Keeps the player's settings and the theme's font sizes in one process-wide store and passes
 * changes on to the window, the fonts and the audio bus. The first read or change of a setting
 * loads the file over a full set of defaults, and getters sanitise what is held. A setter returns
 * early when nothing changes; otherwise it holds the value, writes the file and then applies the
 * effect where there is one. The theme is read separately, when a font size or the theme itself is
 * first needed.
 */
#include "core/settings.h"

#include "core/build_config.h"
#include "core/data_paths.h"
#include "core/ini_file.h"
#include "core/sfx_bus.h"

#include <boost/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// State shared by all the static methods. forget replaces it whole and carries over only the
// platform callbacks.
struct Store {
    bool loaded = false;
    IniFile held;
    bool bus_error_logged = false;
    bool unsaved = false; // the last write failed
    Settings::Platform platform;
    bool theme_read = false;
    boost::json::object theme;
    // A size of -1 means the theme has none, which is why readers test for above 0.
    int authored_default = -1;
    // type -> name -> size, authored and as applied.
    QHash<QString, QHash<QString, int>> authored_sizes;
    int scaled_default = -1;
    QHash<QString, QHash<QString, int>> scaled_sizes;
};

Store& store()
{
    // Built on the first call, so it is ready whenever another static initialiser asks for it.
    static Store s;
    return s;
}

// Tolerance for comparing reals. Volume steps lie 0.01 apart and font scales at least 0.15, so it
// absorbs rounding error without merging neighbours.
constexpr double SAME = 0.00001;

// The file's keys in the order they are written, with their defaults.
struct Default {
    const char* key;
    QVariant value;
};
// _load walks this list both to fill the defaults and to pick keys from the file, so a key that is
// not listed here is never taken over from the file.
const QList<Default>& defaults()
{
    static const QList<Default> list{
        {Settings::VSYNC, true},
        {Settings::FPS_COUNTER, true},
        {Settings::BASE_SIZE, QString()},
        {Settings::FONT_SCALE, 1.0},
        {Settings::LANGUAGE, QString()},
        {Settings::SFX_DEBUG, false},
        {Settings::SFX_VOLUME, 1.0},
    };
    return list;
}

QString held_text(const char* key)
{
    // A value of another type, such as a number in a hand-edited file, counts as empty instead of
    // being converted to text.
    const QVariant v = store().held.value(Settings::section_of(key), key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

double held_real(const char* key, double fallback)
{
    return store().held.real(Settings::section_of(key), key, fallback);
}

void hold(const char* key, const QVariant& value)
{
    store().held.set_value(Settings::section_of(key), key, value);
}

double volume_step(double value)
{
    // NaN would pass through round and clamp unchanged, so it is caught first. Otherwise 0.337
    // becomes 34 steps and gives 0.34, and values out of range end at 0 or 1.
    if (std::isnan(value))
        return 1.0;
    return std::clamp(std::round(value / Settings::SFX_VOLUME_STEP) * Settings::SFX_VOLUME_STEP, 0.0, 1.0);
}

double listed_scale(double value)
{
    // Returns the list's own number, which drops any rounding error. An unlisted 1.2 becomes 1.0,
    // not the nearer 1.15.
    for (double step : Settings::FONT_SCALES) {
        if (std::abs(step - value) <= SAME)
            return step;
    }
    return 1.0;
}

void read_theme()
{
    Store& s = store();
    // Set before the file is opened, so a failed read is not repeated or logged again until
    // forget.
    s.theme_read = true;
    QFile file(DataPaths::data_file(QStringLiteral("theme.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("settings: no theme at %s, fonts keep their sizes", qPrintable(file.fileName()));
        return;
    }
    const QByteArray bytes = file.readAll();
    boost::system::error_code ec;
    const boost::json::value root = boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec || !root.is_object()) {
        qWarning("settings: theme %s is not a JSON object, fonts keep their sizes", qPrintable(file.fileName()));
        return;
    }
    auto whole = [](const boost::json::value* v) -> int {
        if (!v || !v->is_number())
            return -1;
        const double x = v->to_number<double>();
        // The range test also turns away NaN and keeps the cast to int defined; 12.9 gives 12 and
        // 0.5 gives -1.
        return x >= 1 && x < 1000 ? int(x) : -1;
    };
    // Copied into the store because root ends with this function; the pointers below look into the
    // copy.
    s.theme = root.get_object();
    const boost::json::object& theme = s.theme;
    s.authored_default = whole(theme.if_contains("default_font_size"));
    const boost::json::value* types = theme.if_contains("types");
    if (!types || !types->is_object())
        return;
    for (const auto& [type, body] : types->get_object()) {
        const boost::json::value* sizes = body.is_object() ? body.get_object().if_contains("font_sizes") : nullptr;
        if (!sizes || !sizes->is_object())
            continue;
        for (const auto& [name, size] : sizes->get_object()) {
            const int n = whole(&size);
            if (n > 0)
                s.authored_sizes[QString::fromUtf8(type.data(), qsizetype(type.size()))]
                                [QString::fromUtf8(name.data(), qsizetype(name.size()))] = n;
        }
    }
}
}

QString Settings::section_of(const QString& key)
{
    if (key == QLatin1String(VSYNC) || key == QLatin1String(FPS_COUNTER) || key == QLatin1String(BASE_SIZE)
        || key == QLatin1String(FONT_SCALE))
        return QString::fromLatin1(SECTION);
    if (key == QLatin1String(LANGUAGE))
        return QString::fromLatin1(SECTION_UI);
    if (key == QLatin1String(SFX_DEBUG) || key == QLatin1String(SFX_VOLUME))
        return QString::fromLatin1(SECTION_AUDIO);
    return {};
}

void Settings::set_platform(const Platform& platform)
{
    store().platform = platform;
}

QString Settings::path()
{
    return QDir(DataPaths::user_dir()).filePath(QString::fromLatin1(PATH));
}

bool Settings::get_flag(const QString& key)
{
    _load();
    return store().held.flag(section_of(key), key, false);
}

void Settings::set_flag(const QString& key, bool on)
{
    // Keeps a boolean from being written over a text or number setting.
    if (key != QLatin1String(VSYNC) && key != QLatin1String(FPS_COUNTER) && key != QLatin1String(SFX_DEBUG)) {
        qWarning("settings: %s is not a flag", qPrintable(key));
        return;
    }
    // An unchanged flag causes no write and so no call to the platform's written callback.
    if (get_flag(key) == on)
        return;
    store().held.set_flag(section_of(key), key, on);
    _write();
    _apply_vsync();
}

QString Settings::language()
{
    _load();
    const QString code = held_text(LANGUAGE);
    return LANGUAGES.contains(code) ? code : QString();
}

void Settings::set_language(const QString& code)
{
    _set_listed(LANGUAGE, code, LANGUAGES);
}

QString Settings::base_choice()
{
    _load();
    const QString value = held_text(BASE_SIZE);
    return BASE_SIZES.contains(value) ? value : QString();
}

QSize Settings::pair_of(const QString& value)
{
    if (!BASE_SIZES.contains(value))
        return QSize(0, 0);
    // Only listed values get this far, so there are two parts: "1600x900" gives 1600 and 900. A
    // new entry in BASE_SIZES must keep that form.
    const QStringList parts = value.split(QLatin1Char('x'));
    return QSize(parts.at(0).toInt(), parts.at(1).toInt());
}

QSize Settings::base_size()
{
    return pair_of(base_choice());
}

void Settings::set_base_size(const QString& value)
{
    _set_listed(BASE_SIZE, value, BASE_SIZES);
}

void Settings::_set_listed(const char* key, const QString& value, const QStringList& allowed)
{
    _load();
    const QString chosen = allowed.contains(value) ? value : QString();
    const QVariant held = store().held.value(section_of(key), key);
    // Compares with the raw held value, not the sanitised one. An unlisted code in the file reads
    // as empty, yet choosing empty still differs from it and replaces it.
    if (held.typeId() == QMetaType::QString && held.toString() == chosen)
        return;
    hold(key, chosen);
    _write();
}

double Settings::font_scale()
{
    _load();
    return listed_scale(held_real(FONT_SCALE, 1.0));
}

void Settings::set_font_scale(double value)
{
    const double scale = listed_scale(value);
    if (std::abs(scale - font_scale()) <= SAME)
        return;
    // Must come before _apply_fonts, which reads the scale back from the store.
    hold(FONT_SCALE, scale);
    _write();
    _apply_fonts();
}

double Settings::sfx_volume()
{
    _load();
    return volume_step(held_real(SFX_VOLUME, 1.0));
}

void Settings::set_sfx_volume(double value)
{
    const double volume = volume_step(value);
    if (std::abs(volume - sfx_volume()) <= SAME)
        return;
    hold(SFX_VOLUME, volume);
    _write();
    _apply_volume();
}

void Settings::apply()
{
    _load();
    _apply_vsync();
    _apply_fonts();
    _apply_volume();
}

bool Settings::vsync_is_off()
{
    const Platform& p = store().platform;
    // Without a callback from the shell, vsync counts as on.
    return p.vsync_is_off ? p.vsync_is_off() : false;
}

bool Settings::vsync_waits_for_restart()
{
    const Platform& p = store().platform;
    // Before the window exists there is no value to compare, so nothing waits.
    const std::optional<bool> made = p.window_vsync ? p.window_vsync() : std::nullopt;
    return made && *made != get_flag(VSYNC);
}

QString Settings::vsync_note()
{
    // A waiting change is tested first: until the restart the window keeps its old vsync, and the
    // next test would blame the driver for that.
    if (vsync_waits_for_restart())
        return unsaved() ? QStringLiteral("VSYNC_NOT_SAVED") : QStringLiteral("VSYNC_NEXT_START");
    if (!get_flag(VSYNC) && !vsync_is_off())
        return QStringLiteral("VSYNC_DRIVER_HOLDS");
    if (vsync_is_off())
        return frame_pacing_holds() ? QStringLiteral("VSYNC_PACING") : QStringLiteral("VSYNC_OFF");
    return {};
}

bool Settings::frame_pacing_holds()
{
#ifdef Q_OS_ANDROID
    return build_config::ANDROID_FRAME_PACING;
#else
    return false;
#endif
}

QString Settings::app_version()
{
    return version_text(QString::fromUtf8(build_config::APP_VERSION));
}

QString Settings::version_text(const QString& version)
{
    if (version.isEmpty())
        return {};
    // Two dots mark a full version: "1.4.2" gives "v1.4.2", while "1.4" gives "v1.4.dev".
    if (version.count(QLatin1Char('.')) >= 2)
        return QLatin1Char('v') + version;
    return QLatin1Char('v') + version + QStringLiteral(".dev");
}

const boost::json::object& Settings::theme()
{
    Store& s = store();
    if (!s.theme_read)
        read_theme();
    return s.theme;
}

int Settings::default_font_size()
{
    Store& s = store();
    if (!s.theme_read)
        read_theme();
    return s.scaled_default > 0 ? s.scaled_default : s.authored_default;
}

int Settings::font_size(const QString& type, const QString& name)
{
    Store& s = store();
    if (!s.theme_read)
        read_theme();
    // An unknown type yields an empty table and then -1; value() adds no entry to either table.
    const auto scaled = s.scaled_sizes.value(type).value(name, -1);
    return scaled > 0 ? scaled : s.authored_sizes.value(type).value(name, -1);
}

int Settings::scaled_size(int authored, double scale)
{
    // For example, 14 at 1.3 is 18.2 and gives 18.
    return std::max(1, int(std::round(authored * scale)));
}

void Settings::forget()
{
    // Copied first because the assignment below wipes it, and the shell's callbacks must survive.
    const Platform platform = store().platform;
    store() = Store{};
    store().platform = platform;
}

void Settings::_load()
{
    Store& s = store();
    if (s.loaded)
        return;
    // Set before reading, so a missing or damaged file is reported once and not on each getter
    // call.
    s.loaded = true;
    s.held.clear();
    // The defaults go in first, so every early return below leaves a complete set.
    for (const Default& d : defaults())
        s.held.set_value(section_of(d.key), d.key, d.value);

    const QString file = path();
    // Read into a separate object, so a failed read leaves the held defaults untouched.
    IniFile stored;
    switch (stored.read(file)) {
    case IniFile::Status::READ:
        break;
    case IniFile::Status::MISSING:
        qInfo("settings: no %s yet, using the defaults", qPrintable(file));
        return;
    case IniFile::Status::EMPTY:
        qWarning("settings: %s is empty, using the defaults", qPrintable(file));
        return;
    case IniFile::Status::UNREADABLE:
        qWarning("settings: could not read %s (%s), using the defaults", qPrintable(file), qPrintable(stored.error()));
        return;
    case IniFile::Status::CORRUPT:
        qWarning("settings: %s is damaged (%s), using the defaults", qPrintable(file), qPrintable(stored.error()));
        return;
    }
    for (const Default& d : defaults()) {
        const QVariant v = stored.value(section_of(d.key), d.key);
        // A key absent from the file keeps its default. Types and ranges are left to the getters.
        if (v.isValid())
            s.held.set_value(section_of(d.key), d.key, v);
    }
}

void Settings::_write()
{
    const QString file = path();
    // The user folder may not exist yet when the first change is saved.
    QDir().mkpath(QFileInfo(file).absolutePath());
    Store& s = store();
    // After a failure the held values stay, so the next write tries the whole set again, and its
    // success clears the flag.
    s.unsaved = !s.held.write(file);
    if (s.unsaved)
        qCritical("settings: could not write to %s (%s)", qPrintable(file), qPrintable(s.held.error()));
    // Called after the flag is updated, so the callback can already ask unsaved().
    if (s.platform.written)
        s.platform.written(!s.unsaved);
}

bool Settings::unsaved()
{
    return store().unsaved;
}

void Settings::_apply_vsync()
{
    const Platform& p = store().platform;
    if (p.set_vsync)
        p.set_vsync(get_flag(VSYNC));
}

void Settings::_apply_fonts()
{
    Store& s = store();
    if (!s.theme_read)
        read_theme();
    const double scale = font_scale();
    // Scaling starts from the authored size each time, so repeated changes do not pile up
    // rounding.
    s.scaled_default = s.authored_default > 0 ? scaled_size(s.authored_default, scale) : -1;
    s.scaled_sizes.clear();
    for (auto type = s.authored_sizes.cbegin(); type != s.authored_sizes.cend(); ++type) {
        for (auto size = type->cbegin(); size != type->cend(); ++size)
            s.scaled_sizes[type.key()][size.key()] = scaled_size(size.value(), scale);
    }
    // Comes last, so that a listener asking for sizes gets the new ones.
    if (s.platform.fonts_applied)
        s.platform.fonts_applied();
}

void Settings::_apply_volume()
{
    Store& s = store();
    SfxBus* bus = SfxBus::find(QString::fromLatin1(SfxBus::SFX));
    if (!bus) {
        // Moving a volume slider would otherwise repeat this message at each step.
        if (!s.bus_error_logged)
            qCritical("settings: no audio bus %s — volume does nothing", SfxBus::SFX);
        s.bus_error_logged = true;
        return;
    }
    const double share = sfx_volume();
    // Silence needs the mute because the logarithm of 0 is minus infinity. Above it, a share of 1
    // gives 0 dB and 0.5 about -6 dB.
    bus->set_muted(share <= 0.0);
    if (share > 0.0)
        bus->set_volume_db(20.0 * std::log10(share));
}
