#include "ui/shell/theme.h"

#include "core/data_paths.h"
#include "core/settings.h"

#include <boost/json.hpp>

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlProperty>

namespace {
QString text_of(const boost::json::value* v)
{
    if (!v || !v->is_string())
        return {};
    return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
}

QString key_of(const boost::json::string_view& key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// Variations may name their base; a chain this long is a loop in the file.
constexpr int BASE_CHAIN_MAX = 8;
}

Theme* Theme::instance()
{
    static Theme* theme = new Theme();
    return theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*)
{
    Theme* theme = instance();
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

Theme::Theme()
{
    const boost::json::object& theme = Settings::theme();
    _font_family = text_of(theme.if_contains("font_family"));
    _mono_family = text_of(theme.if_contains("mono_family"));
    if (const auto* files = theme.if_contains("font_files"); files && files->is_array()) {
        for (const auto& f : files->get_array())
            _font_files << text_of(&f);
    }
    if (const auto* palette = theme.if_contains("palette"); palette && palette->is_object()) {
        for (const auto& [name, value] : palette->get_object())
            _palette.insert(key_of(name), QColor(text_of(&value)));
    }
    if (const auto* types = theme.if_contains("types"); types && types->is_object()) {
        for (const auto& [name, body] : types->get_object()) {
            if (!body.is_object())
                continue;
            Variation v;
            const boost::json::object& o = body.get_object();
            v.base = text_of(o.if_contains("base"));
            v.bold = o.contains("bold") && o.at("bold").is_bool() && o.at("bold").get_bool();
            v.mono = o.contains("mono") && o.at("mono").is_bool() && o.at("mono").get_bool();
            if (const auto* colors = o.if_contains("colors"); colors && colors->is_object()) {
                for (const auto& [slot, value] : colors->get_object())
                    v.colors.insert(key_of(slot), text_of(&value));
            }
            _types.insert(key_of(name), v);
        }
    }
}

int Theme::default_font_size() const
{
    const int size = Settings::default_font_size();
    return size > 0 ? size : 18;
}

QColor Theme::color(const QString& name) const
{
    return _palette.value(name, QColor(Qt::transparent));
}

QColor Theme::color_of(const QString& variation, const QString& slot) const
{
    QString name = variation;
    for (int depth = 0; depth < BASE_CHAIN_MAX; ++depth) {
        const Variation* v = _variation(name);
        if (!v)
            break;
        if (v->colors.contains(slot)) {
            const QString value = v->colors.value(slot);
            return _palette.contains(value) ? _palette.value(value) : QColor(value);
        }
        name = v->base;
    }
    return QColor(Qt::transparent);
}

int Theme::font_size(const QString& variation) const
{
    QString name = variation;
    for (int depth = 0; depth < BASE_CHAIN_MAX && _variation(name); ++depth) {
        const int size = Settings::font_size(name, QStringLiteral("font_size"));
        if (size > 0)
            return size;
        name = _variation(name)->base;
    }
    return default_font_size();
}

QFont Theme::font(const QString& variation) const
{
    const Variation* v = _variation(variation);
    QFont f(v && v->mono && !_mono_family.isEmpty() ? _mono_family : _font_family);
    f.setPixelSize(font_size(variation));
    f.setBold(v && v->bold);
    return f;
}

void Theme::dress(QObject* target, const QString& variation) const
{
    if (target == nullptr)
        return;
    // Rows dress their labels at every refresh: a target already in this variation at these
    // sizes is left as it is (what a caller sets on top of a dressing it sets again each time).
    const QString dressed = variation + QLatin1Char('@') + QString::number(_revision);
    if (target->property(DRESSED).toString() == dressed)
        return;
    target->setProperty(DRESSED, dressed);
    auto write = [target](const char* path, const QVariant& value) {
        QQmlProperty property(target, QString::fromLatin1(path));
        if (property.isValid())
            property.write(value);
    };
    write("font", font(variation));
    auto paint = [&](const char* slot, const char* path) {
        const QColor c = color_of(variation, QString::fromLatin1(slot));
        if (c.alpha() > 0)
            write(path, c);
    };
    paint("font_color", "color");
    // The Basic style fills bars and grooves in palette.dark over palette.midlight.
    paint("fill", "palette.dark");
    paint("track", "palette.midlight");
    // Buttons: the Basic style paints their face in palette.button (blended toward palette.mid
    // while down) and their text and icon in palette.buttonText; button faces drawn by our
    // layouts outline themselves in palette.light. Palette writes are dear (each re-resolves
    // the palettes below), so only buttons get them.
    if (!target->inherits("QQuickAbstractButton"))
        return;
    paint("font_color", "palette.buttonText");
    paint("fill", "palette.button");
    paint("fill_pressed", "palette.mid");
    paint("border", "palette.light");
}

bool Theme::load_fonts()
{
    int loaded = 0;
    for (const QString& relative : _font_files) {
        const QString path = DataPaths::project_file(relative);
        if (QFontDatabase::addApplicationFont(path) >= 0)
            ++loaded;
        else
            qWarning("theme: could not load the font %s", qPrintable(path));
    }
    _fonts_loaded = loaded > 0;
    _set_app_font();
    return _fonts_loaded;
}

void Theme::set_font_family(const QString& family)
{
    const QString chosen = family.isEmpty() ? text_of(Settings::theme().if_contains("font_family")) : family;
    if (chosen == _font_family)
        return;
    _font_family = chosen;
    refresh();
}

void Theme::refresh()
{
    ++_revision;
    _set_app_font();
    emit changed();
}

void Theme::_set_app_font() const
{
    // Controls that name no variation draw in the application's font: it is the theme's default
    // size, in pixels like every size of the theme, so the font scale reaches them too.
    if (!_fonts_loaded || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QFont font(_font_family);
    font.setPixelSize(default_font_size());
    QGuiApplication::setFont(font);
}

const Theme::Variation* Theme::_variation(const QString& name) const
{
    const auto it = _types.constFind(name);
    return it == _types.cend() ? nullptr : &it.value();
}
