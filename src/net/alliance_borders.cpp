/*
 * Works out which sectors each alliance holds, finds the rims of those areas and turns them into
 * RGBA texels. claim fills a row-by-row owner grid from the seats; paint reads that grid, asks
 * is_edge about each owned sector and passes the channels through byte_of. key_of condenses the
 * same seats and reach into one number, so a change of input can be noticed without claiming
 * again. No state is kept between calls.
 */
#include "net/alliance_borders.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

AllianceBorders::Owners AllianceBorders::claim(const QVector<Seat>& seats, int width, int height, int reach)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype cells = qsizetype(width) * height;
    Owners owners(cells, NOBODY);
    if (reach < 0)
        return owners;
    // One more than the largest squared distance in reach, so the first seat to reach a sector
    // beats it: reach 2 gives 5, while dx 2, dy 0 gives 4.
    const qint64 far = qint64(reach) * reach + 1;
    QVector<qint64> best(cells, far);
    QVector<bool> contested(cells, false);
    for (const Seat& seat : seats) {
        // Adding the width before the second remainder brings negative columns into the grid: -1
        // on width 10 gives 9.
        const int column = int(((qint64(seat.cell.x()) % width) + width) % width);
        for (int dy = -reach; dy <= reach; ++dy) {
            const qint64 row = qint64(seat.cell.y()) + dy;
            if (row < 0 || row >= height)
                continue;
            for (int dx = -reach; dx <= reach; ++dx) {
                const qint64 d2 = qint64(dx) * dx + qint64(dy) * dy;
                if (d2 > qint64(reach) * reach)
                    continue;
                const int x = int(((column + dx) % width + width) % width);
                const qsizetype at = qsizetype(row) * width + x;
                if (d2 < best[at]) {
                    // A strictly nearer seat takes the sector outright, whatever tied before it.
                    best[at] = d2;
                    owners[at] = seat.side;
                    contested[at] = false;
                } else if (d2 == best[at] && owners[at] != seat.side) {
                    // Only marked here, with the owner left as it is, because a nearer seat may
                    // still come and settle the sector.
                    contested[at] = true;
                }
            }
        }
    }
    for (qsizetype i = 0; i < cells; ++i) {
        if (contested[i])
            owners[i] = NOBODY;
    }
    return owners;
}

bool AllianceBorders::is_edge(const Owners& owners, int width, int height, int x, int y)
{
    if (width <= 0 || height <= 0 || x < 0 || x >= width || y < 0 || y >= height
        || owners.size() < qsizetype(width) * height)
        return false;
    const auto owner_at = [&](int cx, int cy) { return owners[qsizetype(cy) * width + cx]; };
    const qint64 own = owner_at(x, y);
    if (own == NOBODY)
        return false;
    // On a grid one column wide both neighbours are the sector itself, so the sides make no edge
    // there.
    if (owner_at((x + width - 1) % width, y) != own || owner_at((x + 1) % width, y) != own)
        return true;
    // Must come before the last test, which would read outside the grid on these rows.
    if (y == 0 || y == height - 1)
        return true;
    return owner_at(x, y - 1) != own || owner_at(x, y + 1) != own;
}

quint8 AllianceBorders::byte_of(double channel)
{
    // Written as a negation so that NaN also gives 0.
    if (!(channel > 0.0))
        return 0;
    return quint8(std::lround(std::min(channel, 1.0) * 255.0));
}

QByteArray AllianceBorders::paint(const Owners& owners, int width, int height, const ColourOf& colour_of,
    double fill_alpha, double edge_alpha)
{
    if (width <= 0 || height <= 0)
        return {};
    QByteArray texels(qsizetype(width) * height * 4, '\0');
    if (owners.size() < qsizetype(width) * height || !colour_of)
        return texels;
    uchar* out = reinterpret_cast<uchar*>(texels.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const qsizetype at = qsizetype(y) * width + x;
            if (owners[at] == NOBODY)
                continue;
            const Colour c = colour_of(owners[at]);
            const double alpha = is_edge(owners, width, height, x, y) ? edge_alpha : fill_alpha;
            uchar* texel = out + at * 4;
            // The colour is not multiplied by alpha: the texels carry straight alpha.
            texel[0] = byte_of(c.r);
            texel[1] = byte_of(c.g);
            texel[2] = byte_of(c.b);
            texel[3] = byte_of(alpha * c.a);
        }
    }
    return texels;
}

quint64 AllianceBorders::key_of(const QVector<Seat>& seats, int reach)
{
    QStringList texts;
    texts.reserve(seats.size());
    for (const Seat& seat : seats)
        texts.append(QStringLiteral("%1:%2:%3").arg(seat.cell.x()).arg(seat.cell.y()).arg(seat.side));
    // Sorting removes the seats' order, but a seat listed twice still adds its text twice.
    texts.sort();
    const QString text = QStringLiteral("%1|%2").arg(reach).arg(texts.join(QLatin1Char('/')));
    // A fixed seed: the key must not change between two calls of one run (Qt seeds qHash per run).
    const quint64 key = quint64(qHash(text, size_t(0x51ed270b)));
    return key == 0 ? 1 : key;
}
