#pragma once

#include "core/sfx_stream.h"

#include <QString>

#include <memory>

// One authored take of a sound event: a stream and the level it plays at.
class SfxTake {
public:
    static constexpr double VOLUME_MIN_DB = -60.0;
    static constexpr double VOLUME_MAX_DB = 12.0;
    static constexpr double VOLUME_STEP_DB = 0.5;

    std::shared_ptr<const SfxStream> stream;
    double volume_db = 0.0;

    bool has_stream() const { return stream != nullptr; }
    // The stream file's base name (no folder, no extension); empty without a stream.
    QString stream_name() const;
    // The editor's name: "— empty —", or the stream's name and, when not 0, "  %+.1f dB".
    QString display_name() const;
};
