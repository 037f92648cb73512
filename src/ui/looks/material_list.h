#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The materials a look dressed, each at most once, so that an edit of the look reaches all of
// them. Materials that were freed since drop out on their own.
class MaterialList {
public:
    // Adds the material unless it is none or already listed.
    void add(QObject* material);
    bool contains(const QObject* material) const;
    // The live materials in the order they were added.
    QList<QObject*> live() const;
    int size() const { return int(live().size()); }
    void each(const std::function<void(QObject*)>& dress) const;

private:
    QList<QPointer<QObject>> _materials;
};
