#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>

// The player's own choices, kept for the whole run in "settings.cfg" at the top of the user
// folder. Loaded on first use, written whole on each change, never reread during the run.
// Stored values are taken as written and sanitised when read, so a hand-edited file never
// breaks the client.
class Settings {
public:
    Settings() = delete;

    static constexpr const char* PATH = "settings.cfg";
    static constexpr const char* SECTION = "video";
    static constexpr const char* SECTION_UI = "ui";
    static constexpr const char* SECTION_AUDIO = "audio";

    static constexpr const char* VSYNC = "vsync";
    static constexpr const char* FPS_COUNTER = "fps_counter";
    static constexpr const char* LANGUAGE = "language";
    static constexpr const char* BASE_SIZE = "base_size";
    static constexpr const char* FONT_SCALE = "font_scale";
    static constexpr const char* SFX_DEBUG = "sfx_debug";
    static constexpr const char* SFX_VOLUME = "sfx_volume";

    static inline const QStringList LANGUAGES{"ru", "uk", "en"};
    static inline const QStringList BASE_SIZES{"1280x720", "1600x900", "1920x1080"};
    static inline const QList<double> FONT_SCALES{0.85, 1.0, 1.15, 1.3};
    static constexpr double SFX_VOLUME_STEP = 0.01;
    // The key's section; empty for a key the store does not hold.
    static QString section_of(const QString& key);

    // What the shell lends the store to act on the window and to hear about rescaled fonts.
    // The swap interval binds when a window is made: set_vsync reaches windows made later and a
    // window not made yet, never one already shown, so a vsync change takes effect at the next
    // start. window_vsync gives the vsync the shown window was made with (none before it is).
    struct Platform {
        std::function<void(bool on)> set_vsync;
        std::function<bool()> vsync_is_off;
        std::function<void()> fonts_applied;
        std::function<std::optional<bool>()> window_vsync;
        // After each write of the file: whether it was saved. The shell tells the player when
        // it was not, whatever screen is shown.
        std::function<void(bool saved)> written;
    };
    static void set_platform(const Platform& platform);

    static QString path();

    static bool get_flag(const QString& key);
    static void set_flag(const QString& key, bool on);
    static QString language();
    static void set_language(const QString& code);
    static QString base_choice();
    static QSize pair_of(const QString& value);
    static QSize base_size();
    static void set_base_size(const QString& value);
    static double font_scale();
    static void set_font_scale(double value);
    static double sfx_volume();
    static void set_sfx_volume(double value);

    static void apply();
    static bool vsync_is_off();
    // The held vsync flag differs from the one the window was made with: the change shows at
    // the next start.
    static bool vsync_waits_for_restart();
    // The key of the note under the vsync switch, empty for none: "VSYNC_NEXT_START" while a
    // change waits for the next start ("VSYNC_NOT_SAVED" when the file could not be written,
    // as the next start would then read the old value), "VSYNC_DRIVER_HOLDS" when vsync is asked off but the
    // window keeps it on, and while vsync is in fact off "VSYNC_PACING" or "VSYNC_OFF".
    static QString vsync_note();
    // The last write of the file failed: what is held now lasts only until the client closes.
    static bool unsaved();
    static bool frame_pacing_holds();
    static QString app_version();
    static QString version_text(const QString& version);

    // The shared theme file (data/theme.json) as read once per run; empty when it cannot be.
    static const boost::json::object& theme();
    // Font sizes of the shared theme (data/theme.json) as the font scale leaves them; the
    // authored size until fonts were applied, -1 for a size the theme lacks.
    static int default_font_size();
    static int font_size(const QString& type, const QString& name);
    // The theme's authored size times the scale, rounded half away from zero, at least 1.
    static int scaled_size(int authored, double scale);

    // Forgets everything held so that the next use loads the file again (tests, user switch).
    static void forget();

private:
    static void _load();
    static void _set_listed(const char* key, const QString& value, const QStringList& allowed);
    static void _write();
    static void _apply_vsync();
    static void _apply_fonts();
    static void _apply_volume();
};
