#pragma once

#include "app_services.h"
#include "audio_player.h"
#include "clock.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

class RecordingPlayback;

// The summary read aloud by the service: asked for, waited for (a look
// every 2 s, at most 90 looks), then played in a player of its own that
// lives as long as this object. Owned by the session page's state, so a
// page that closes ends the wait silently.
class ReadAloudState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the session page")
    // "", "preparing" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)

public:
    static constexpr int kPollMs = 2000;
    static constexpr int kMaxPolls = 90;

    // Takes the current services; its page's state or a test can hand in
    // its own.
    explicit ReadAloudState(QObject *parent = nullptr);
    explicit ReadAloudState(AppServices &services, QObject *parent = nullptr);

    void setSessionId(const QString &id) { m_sessionId = id; }
    // The recording's player, paused when the read-aloud starts playing.
    void setRecording(RecordingPlayback *recording) { m_recording = recording; }

    QString state() const { return m_state; }
    bool playing() const;
    AudioPlayer *player() const { return m_player; }

    // The button's action: pause or play once ready; else prepare.
    QCoro::Task<void> listen();
    Q_INVOKABLE QCoro::QmlTask press();

signals:
    void stateChanged();
    void playingChanged();

private:
    QCoro::Task<void> prepare();
    void setState(const QString &state);
    void playAloud();

    Api &m_api;
    Clock &m_clock;
    QString m_sessionId;
    QString m_state;
    QPointer<RecordingPlayback> m_recording;
    QPointer<AudioPlayer> m_player;
};

} // namespace quillory::app
