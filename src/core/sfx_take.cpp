/*
 * Builds the names shown for a take from its stream's path and its level.
 */
#include "core/sfx_take.h"

#include <QFileInfo>

QString SfxTake::stream_name() const
{
    return stream ? QFileInfo(stream->path()).completeBaseName() : QString();
}

QString SfxTake::display_name() const
{
    if (!stream)
        return QStringLiteral("— empty —");
    if (volume_db == 0.0)
        return stream_name();
    // A click.wav at -3 dB shows as "click", two spaces, then "-3.0 dB".
    return stream_name() + QStringLiteral("  ") + QString::asprintf("%+.1f dB", volume_db);
}
