#pragma once

// A player that plays nothing: it records what it was asked and reports
// what the test tells it to, through the same base class as the real one.

#include "app_services.h"
#include "audio_player.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace quillory::test {

class FakeAudioPlayer final : public app::AudioPlayer {
public:
    using AudioPlayer::AudioPlayer;

    QStringList calls; // "open", "play", "pause", "seek <ms>"
    QList<qint64> seeks; // what reached the backend

    // Loaded and able to seek, as a server that answers ranges lets it.
    void finishLoading()
    {
        reportSeekable(true);
        reportLoaded(true);
    }
    // Loaded, but not yet known to be seekable.
    void loadOnly() { reportLoaded(true); }
    void becomeSeekable() { reportSeekable(true); }
    void moveTo(qint64 ms) { reportPosition(ms); }
    void reachEnd()
    {
        reportPlaying(false);
        reportCompleted();
    }

protected:
    void doOpen(const QUrl &) override { calls << QStringLiteral("open"); }
    void doPlay() override
    {
        calls << QStringLiteral("play");
        reportPlaying(true);
    }
    void doPause() override
    {
        calls << QStringLiteral("pause");
        reportPlaying(false);
    }
    void doSeek(qint64 ms) override
    {
        calls << QStringLiteral("seek %1").arg(ms);
        seeks << ms;
        reportPosition(ms);
    }
};

// Installs a factory of fake players for its lifetime and keeps each one made.
struct FakePlayers {
    QList<QPointer<FakeAudioPlayer>> made;

    FakePlayers()
    {
        app::services().setAudioPlayerFactory([this](QObject *parent) {
            auto *player = new FakeAudioPlayer(parent);
            made << player;
            return player;
        });
    }
    ~FakePlayers() { app::services().setAudioPlayerFactory({}); }
    FakePlayers(const FakePlayers &) = delete;
    FakePlayers &operator=(const FakePlayers &) = delete;
};

} // namespace quillory::test
