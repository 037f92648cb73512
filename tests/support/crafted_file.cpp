/*
 * Turns a seed into damaged bytes for two user files. The seed's remainder by the number of kinds
 * picks the damage, and a pcg32 started from the same seed picks positions and bits. Belt damage
 * works at two levels: the body is decoded, changed as JSON and encoded again, or its raw bytes
 * are changed and a header is put back in front. Settings need no good file, being built from text
 * held here.
 */
#include "crafted_file.h"

#include "fake_mutator.h"
#include "net/belt_file.h"
#include "net/value_store.h"

#include <QStringList>
#include <boost/json.hpp>
#include <cstring>
#include <pcg_random.hpp>
#include <zlib.h>

namespace json = boost::json;

namespace {
// The file's header: its format, the body's length and the body's crc32.
constexpr qsizetype HEADER = 16;

// Keeps the first four bytes of the good header, then writes the body's length into bytes 4 to 11
// and its crc32 into bytes 12 to 15, both in the machine's byte order. With fewer than 16 bytes to
// take a header from, the body comes back bare.
QByteArray sealed(const QByteArray& good, const QByteArray& body)
{
    QByteArray out = good.left(HEADER);
    if (out.size() < HEADER)
        return body;
    const quint64 length = quint64(body.size());
    const quint32 crc = quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    std::memcpy(out.data() + 4, &length, sizeof(length));
    std::memcpy(out.data() + 12, &crc, sizeof(crc));
    return out + body;
}

std::optional<json::value> stored_value(const QByteArray& good)
{
    // A header with nothing after it counts as no value, so belt() hands such a file back as it
    // came.
    if (good.size() <= HEADER)
        return std::nullopt;
    return ValueStore::decode(QByteArrayView(good.constData() + HEADER, good.size() - HEADER));
}

// The order must match the case numbers in belt() and settings(), which take the same remainder; a
// new kind needs its name and its case at the same place.
const QStringList BELT_KINDS{"damaged values", "repeated ids", "huge counts", "flipped bytes", "cut short"};
const QStringList SETTINGS_KINDS{"hostile values", "cut short and flipped", "huge", "repeated"};

const char* GOOD_SETTINGS = "[video]\n"
                            "vsync = false\n"
                            "fps_counter = true\n"
                            "base_size = \"1600x900\"\n"
                            "font_scale = 1.15\n"
                            "[ui]\n"
                            "language = \"en\"\n"
                            "[audio]\n"
                            "sfx_debug = false\n"
                            "sfx_volume = 0.5\n";
}

QString CraftedFile::belt_kind(quint64 seed)
{
    // The remainder is taken before the cast, so a huge seed cannot turn into a negative index.
    // Seed 7 gives 7 % 5 = 2, "huge counts".
    return BELT_KINDS.at(int(seed % quint64(BELT_KINDS.size())));
}

QString CraftedFile::settings_kind(quint64 seed)
{
    return SETTINGS_KINDS.at(int(seed % quint64(SETTINGS_KINDS.size())));
}

QByteArray CraftedFile::belt(const QByteArray& good, quint64 seed)
{
    pcg32 random(seed);
    const QByteArray body = good.mid(HEADER);
    switch (int(seed % quint64(BELT_KINDS.size()))) {
    case 0: {
        const std::optional<json::value> value = stored_value(good);
        if (!value)
            return good;
        // A small file may come through a light touch unchanged: touch it harder until it changes.
        for (double share : {0.05, 0.25, 1.0}) {
            // Each share starts from a fresh copy, so a harder touch does not pile up on a lighter
            // one.
            json::value hit = *value;
            FakeMutator(seed, share).mutate(hit);
            if (hit != *value)
                return BeltFile::bytes_of(hit);
        }
        return BeltFile::bytes_of(*value);
    }
    case 1: {
        std::optional<json::value> value = stored_value(good);
        if (!value || !value->is_object())
            return good;
        // Only arrays directly under the root are searched. A row without an "id" gains one, and
        // rows that are not objects stay as they are.
        for (auto& member : value->get_object()) {
            if (json::array* rows = member.value().if_array()) {
                for (json::value& row : *rows) {
                    if (json::object* fields = row.if_object())
                        (*fields)["id"] = 7;
                }
            }
        }
        return BeltFile::bytes_of(*value);
    }
    case 2: {
        QByteArray hit = body;
        // The draw lies below size - 4, so four bytes fit from there: a body of 10 bytes is hit
        // from offsets 0 to 5. The size check also keeps the bound above zero.
        for (int i = 0; i < 12 && hit.size() > 4; ++i)
            std::memset(hit.data() + random(std::uint32_t(hit.size() - 4)), 0xFF, 4);
        return sealed(good, hit);
    }
    case 3: {
        QByteArray hit = body;
        // Two hits on the same bit cancel out, so up to 32 bits end up changed.
        for (int i = 0; i < 32 && !hit.isEmpty(); ++i)
            hit[random(std::uint32_t(hit.size()))] ^= char(1 << random(8));
        return sealed(good, hit);
    }
    default: {
        // The drawn length is below the body's size, so a body that isn't empty loses at least one
        // byte. Seed 4 keeps the old header (4 / 5 = 0) and seed 9 seals the cut body (9 / 5 = 1).
        const QByteArray cut = body.left(body.isEmpty() ? 0 : random(std::uint32_t(body.size())));
        // Every other seed keeps the old header, whose length and checksum no longer hold.
        return (seed / 5) % 2 ? sealed(good, cut) : good.left(HEADER) + cut;
    }
    }
}

QByteArray CraftedFile::settings(quint64 seed)
{
    pcg32 random(seed);
    switch (int(seed % quint64(SETTINGS_KINDS.size()))) {
    case 0:
        // 1e400 is beyond the range of a double while 1e308 still fits, so both sides of that
        // limit are tried.
        return "[video]\n"
               "vsync = 1e400\n"
               "fps_counter = \"<b>yes</b>\"\n"
               "base_size = \"99999999x99999999\"\n"
               "font_scale = 1e308\n"
               "[ui]\n"
               "language = \"<img src=x>\"\n"
               "[audio]\n"
               "sfx_debug = -1\n"
               "sfx_volume = nan\n";
    case 1: {
        QByteArray text(GOOD_SETTINGS);
        // The cut may fall at 0; the loop below then has no byte to flip and the text stays empty.
        text.truncate(qsizetype(random(std::uint32_t(text.size()))));
        for (int i = 0; i < 6 && !text.isEmpty(); ++i)
            text[random(std::uint32_t(text.size()))] ^= char(1 << random(8));
        return text;
    }
    case 2: {
        QByteArray text(GOOD_SETTINGS);
        for (int i = 0; i < 1500; ++i)
            text += "[extra" + QByteArray::number(i) + "]\nkey = " + QByteArray::number(i) + "\n";
        // This opens [video] and sets vsync a second time, now with a string of 100000 letters.
        text += "[video]\nvsync = \"" + QByteArray(100000, 'W') + "\"\n";
        return text;
    }
    default: {
        QByteArray text;
        // The values contradict each other from one round to the next: vsync alternates and
        // font_scale climbs from 0 to 199. The good text comes last, twice.
        for (int i = 0; i < 200; ++i)
            text += "[video]\nvsync = " + QByteArray(i % 2 ? "true" : "false") + "\nfont_scale = " + QByteArray::number(i) + "\n";
        return text + GOOD_SETTINGS + GOOD_SETTINGS;
    }
    }
}
