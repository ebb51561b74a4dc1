#pragma once

#include "clock.h"
#include "cue_player.h"

#include <QCoroTask>
#include <QString>

namespace quillory::app {

// The spoken cue played when a recording starts, and its switch (the
// preference `rec_announce`, absent = on).
class Announce {
public:
    static constexpr int kCapMs = 8000;

    static bool enabled();
    static void setEnabled(bool on);

    // Plays the cue of the interface language to its end, or until it fails
    // or 8 s have passed; never fails. The player is released in every case.
    // Switched off, no player is created.
    static QCoro::Task<void> recordingStarted();

    // Test seams: the player factory, the clock of the 8 s cap and the asset
    // folder (":/assets/audio/"). reset() restores all three.
    static void setPlayerFactory(CuePlayer::Factory factory);
    static void setClock(Clock *clock);
    static void setAssetDir(const QString &dir);
    static void reset();

    // ":/assets/audio/rec_start_<lang>.mp3"
    static QString cuePath(const QString &lang);
};

} // namespace quillory::app
