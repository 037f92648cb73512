#pragma once

#include "net/belt_records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <boost/json/object.hpp>
#include <memory>
#include <optional>

// The cache file "belt.dat": a header with the format, the stored value's length and its zlib
// crc32, then one value of the value store, a map of the versions, the board and the planet and
// mine rows. Writing stores the rows straight from the records and reading builds the records
// row by row, so neither makes a JSON tree of the whole belt. Both run on a worker from inputs
// nobody changes meanwhile; neither logs, the caller does.
class BeltFile {
public:
    BeltFile() = delete;

    static constexpr int FORMAT = 4;
    // The most entries a board's list of radii holds, and the longest text of a row, in bytes.
    static constexpr quint32 BOARD_LIST_MAX = 4096;
    static constexpr qsizetype TEXT_MAX = 4096;

    // What a file holds, or what it is to hold.
    struct Copy {
        int board_version = 0;
        int planets_version = 0;
        int mines_version = 0;
        // The board's known fields, shared with the copy it was taken from.
        std::shared_ptr<const boost::json::object> board = std::make_shared<const boost::json::object>();
        std::shared_ptr<const BeltRecords> records;
        QHash<int, QString> renamed; // names given since the records were built
    };

    struct Read {
        std::optional<Copy> copy;
        QString why; // why the file was ignored, when it was
        bool missing = false; // no file at all: nothing to say
    };

    static QByteArray bytes_of(const Copy& copy);
    // The bytes of a file holding `stored`, for any value.
    static QByteArray bytes_of(const boost::json::value& stored);
    // Writes through a save file; the error code of the failure, or nothing.
    static std::optional<int> write(const QString& path, const QByteArray& bytes);
    static Read read(const QString& path);
    static Read read_bytes(QByteArrayView bytes);
    // The fields of a board that the belt uses, the lists of radii cut to BOARD_LIST_MAX: all
    // that is kept of a board and written to the file.
    static boost::json::object known_board(const boost::json::object& board);

private:
    static QByteArray _framed(const QByteArray& body);
    // Writes the header over the first bytes of a file whose value follows them.
    static void _fill_header(QByteArray& file);
    static std::optional<QByteArrayView> _body_of(QByteArrayView file);
};
