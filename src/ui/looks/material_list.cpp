/*
 * Holds materials by QPointer, so the list owns nothing and a freed material reads as null.
 */
#include "ui/looks/material_list.h"

void MaterialList::add(QObject* material)
{
    if (!material || contains(material))
        return;
    // Null entries are removed only when something is added; readers skip them.
    _materials.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
    _materials.append(material);
}

bool MaterialList::contains(const QObject* material) const
{
    for (const QPointer<QObject>& p : _materials) {
        if (p.data() == material)
            return true;
    }
    return false;
}

QList<QObject*> MaterialList::live() const
{
    QList<QObject*> out;
    for (const QPointer<QObject>& p : _materials) {
        if (p)
            out.append(p.data());
    }
    return out;
}

void MaterialList::each(const std::function<void(QObject*)>& dress) const
{
    // Runs over a copy, so `dress` may add to the list.
    for (QObject* material : live())
        dress(material);
}
