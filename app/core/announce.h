#pragma once

#include "clock.h"
#include "cue_player.h"

#include <QCoroTask>
#include <QString>

namespace quillory::app {

class I18n;
class Prefs;

// The spoken cue played when a recording starts, and its switch (the
// preference `rec_announce`, absent = on).
class Announce {
public:
    static constexpr int kCapMs = 8000;

    // `prefs` (the switch), `language` (which cue) and `clock` (the 8 s cap)
    // must outlive this.
    Announce(Prefs &prefs, const I18n &language, Clock &clock);

    bool enabled() const;
    void setEnabled(bool on);

    // Plays the cue of the interface language to its end, or until it fails
    // or 8 s have passed; never fails. The player is released in every case.
    // Switched off, no player is created.
    QCoro::Task<void> recordingStarted();

    // Test seams: the player factory, the clock of the 8 s cap (nullptr: the
    // one given at construction) and the asset folder (":/assets/audio/").
    // reset() restores all three.
    void setPlayerFactory(CuePlayer::Factory factory);
    void setClock(Clock *clock);
    void setAssetDir(const QString &dir);
    void reset();

    // ":/assets/audio/rec_start_<lang>.mp3"
    QString cuePath(const QString &lang) const;

private:
    struct Seams {
        CuePlayer::Factory factory;
        Clock *clock = nullptr;
        QString assetDir = QStringLiteral(":/assets/audio/");
    };

    Prefs &m_prefs;
    const I18n &m_language;
    Clock &m_ownClock;
    Seams m_seams;
};

} // namespace quillory::app
