#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The shared interface theme for the layouts: palette and the named type variations of
// data/theme.json. Font sizes come through Settings, which scales them by the player's font
// scale; `revision` moves on every rescale so that bindings that read the theme re-run.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString font_family READ font_family NOTIFY changed)
    Q_PROPERTY(int default_font_size READ default_font_size NOTIFY changed)
public:
    static Theme* instance();
    static Theme* create(QQmlEngine*, QJSEngine*);

    int revision() const { return _revision; }
    QString font_family() const { return _font_family; }
    int default_font_size() const;

    // A palette colour by name (transparent for an unknown name).
    Q_INVOKABLE QColor color(const QString& name) const;
    // A variation's colour slot ("font_color", "fill"...), looked up along its "base" chain.
    Q_INVOKABLE QColor color_of(const QString& variation, const QString& slot) const;
    // A variation's font size, scaled; the default size for an unknown variation.
    Q_INVOKABLE int font_size(const QString& variation) const;
    Q_INVOKABLE QFont font(const QString& variation) const;
    Q_INVOKABLE bool has_variation(const QString& variation) const { return _types.contains(variation); }
    // Gives a label, or a control, the look of a variation: its font where the target has one,
    // its "font_color" as the text colour, and its "fill" and "track" as the colours that the
    // controls' style paints bars and grooves with; on a button also its face ("fill", and
    // "fill_pressed" while down), its text and icon ("font_color") and its outline ("border",
    // as palette.light). Slots the variation lacks are left alone.
    Q_INVOKABLE void dress(QObject* target, const QString& variation) const;

    // Loads the font files the theme names (beside the data folder), so no system font is
    // needed, and makes the theme's family at its default size the application's font; false
    // when none loads. Call once, before the first window.
    bool load_fonts();
    // Re-reads the scaled sizes after a font-scale change; the application's font follows.
    void refresh();
    // Draws every variation in another family from now on (a lab trying a font, a test laying
    // out in a wider one); the empty text goes back to the theme file's own.
    void set_font_family(const QString& family);

signals:
    void changed();

private:
    // The dynamic property that keeps a target's last dressing.
    static constexpr const char* DRESSED = "_theme_dressed";
    Theme();
    struct Variation {
        QString base;
        QHash<QString, QString> colors;
        bool bold = false;
        bool mono = false;
    };
    const Variation* _variation(const QString& name) const;
    void _set_app_font() const;

    QString _font_family;
    QString _mono_family;
    QStringList _font_files;
    QHash<QString, QColor> _palette;
    QHash<QString, Variation> _types;
    int _revision = 0;
    bool _fonts_loaded = false;
};
