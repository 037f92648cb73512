#pragma once

#include <QByteArray>
#include <QString>

// Hostile files of the user folder, made from a seed: what a damaged disk, a hand edit or a
// planted file leaves for the client to read at start. Each seed gives one kind of damage.
class CraftedFile {
public:
    CraftedFile() = delete;

    // A "belt.dat" made from a good one (the bytes of a file the client wrote itself): its
    // stored value damaged as a hostile server's answers are, every row given one id, its body
    // hit by huge counts or flipped bytes and sealed again so that its checksum holds, or cut
    // short.
    static QByteArray belt(const QByteArray& good, quint64 seed);
    // A "settings.cfg": hostile values under the right keys, a good file cut short and flipped,
    // a file of very many sections with one huge line, or sections and keys given many times.
    static QByteArray settings(quint64 seed);
    // What kind of damage the seed makes, for messages.
    static QString belt_kind(quint64 seed);
    static QString settings_kind(quint64 seed);
};
