/*
 * Keeps a process-wide list of living buses, which the constructor joins and the destructor
 * leaves, so that find sees no bus already destroyed.
 */
#include "core/sfx_bus.h"

#include <QList>

#include <cmath>

namespace {
QList<SfxBus*>& live_buses()
{
    static QList<SfxBus*> buses;
    return buses;
}
}

SfxBus::SfxBus(const QString& name, QObject* parent)
    : QObject(parent)
    , _name(name)
{
    live_buses().append(this);
}

SfxBus::~SfxBus()
{
    live_buses().removeAll(this);
}

SfxBus* SfxBus::find(const QString& name)
{
    // The list keeps construction order, so of two buses with one name the older is found.
    for (SfxBus* bus : live_buses()) {
        if (bus->_name == name)
            return bus;
    }
    return nullptr;
}

void SfxBus::set_muted(bool on)
{
    if (_muted == on)
        return;
    _muted = on;
    emit changed();
}

void SfxBus::set_volume_db(double db)
{
    if (!std::isfinite(db) || db == _volume_db)
        return;
    _volume_db = db;
    emit changed();
}

double SfxBus::gain() const
{
    return _muted ? 0.0 : gain_of_db(_volume_db);
}

double SfxBus::gain_of_db(double db)
{
    // An amplitude ratio: -20 dB gives 0.1, 0 dB gives 1.
    return std::pow(10.0, db / 20.0);
}
