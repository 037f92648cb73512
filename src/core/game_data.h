#pragma once

#include "core/module_def.h"
#include "core/research_def.h"
#include "core/ship_def.h"

#include <boost/json/fwd.hpp>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

// The hand-authored definitions that give the server's bare ids names, texts, icons and looks:
// data/game_data.json lists the modules, the research branches and the ship classes, and each
// ship's look lives in data/ships/<id>.json. The lists' order is the order the screens show.
class GameData {
public:
    QVector<std::shared_ptr<ModuleDef>> modules;
    QVector<std::shared_ptr<ResearchDef>> research;
    QVector<std::shared_ptr<ShipDef>> ships;

    // Reads the definitions file and the ship files beside it (in `ships_dir`). A missing or
    // broken definitions file leaves every list empty, logs one line and gives false; a ship whose
    // file is missing or broken is left out with its own line.
    bool load(const QString& file, const QString& ships_dir);
    // The project's own data/game_data.json and data/ships/.
    bool load_default();
    // Fills the lists from an already parsed definitions object; ships come from `ships_dir`.
    void read(const boost::json::value& definitions, const QString& ships_dir);

    static std::shared_ptr<ModuleDef> module_from(const boost::json::object& row);
    static std::shared_ptr<ResearchDef> branch_from(const boost::json::object& row);
    static std::shared_ptr<ShipDef> ship_from(const boost::json::object& row);
    // One ship file on its own (the labs load them directly); none, with one log line, when it
    // cannot be read or holds no ship object.
    static std::shared_ptr<ShipDef> load_ship(const QString& path);
    // A ship id can name a file only when it is a plain lower-case word.
    static bool is_file_id(const QString& id);

    // The definition with that id, the later one of two with one id; none when no list has it.
    std::shared_ptr<ModuleDef> module(const QString& id) const;
    std::shared_ptr<ResearchDef> branch(const QString& id) const;
    std::shared_ptr<ShipDef> ship(const QString& id) const;

private:
    void _index() const;
    void _forget_index();

    // Built on the first lookup and again whenever a list's size differs from what was indexed.
    mutable QHash<QString, int> _module_index;
    mutable QHash<QString, int> _research_index;
    mutable QHash<QString, int> _ship_index;
    mutable qsizetype _indexed_modules = -1;
    mutable qsizetype _indexed_research = -1;
    mutable qsizetype _indexed_ships = -1;
};
