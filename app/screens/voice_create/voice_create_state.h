#pragma once

#include "app_services.h"
#include "clock.h"
#include "mic_recorder.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

#include <memory>

namespace quillory::app {

// State of the voice sheet: records one spoken sentence (at most 30 s), or
// takes a typed or example sentence, has the service read it and ends the
// sheet with {event, heard}; {manual: true} skips to an empty form. Only
// one request runs at a time: every action checks the state first.
class VoiceCreateState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "idle", "listening" or "working".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // The error banner's text; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The input level, 0..1.
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(int seconds READ seconds NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)

public:
    static constexpr int kMaxSeconds = 30;
    static constexpr int kLevelPeriodMs = 120;

    // The sheet's state (QML makes it) takes the current services; a test
    // can hand in its own.
    explicit VoiceCreateState(QObject *parent = nullptr);
    explicit VoiceCreateState(AppServices &services, QObject *parent = nullptr);
    ~VoiceCreateState() override;

    QString state() const { return m_state; }
    QString error() const { return m_error; }
    double level() const { return m_level; }
    int seconds() const { return m_seconds; }
    QString statusLine() const;
    // The voice command file of the current or last recording.
    QString path() const { return m_path; }

    // The recorder of this sheet (the PulseAudio one unless replaced before
    // the first use).
    void setRecorder(std::unique_ptr<MicRecorder> recorder);

    // ((dB + 50) / 50), clamped to 0..1.
    static double levelOf(double dbfs);

    QCoro::Task<> toggle();
    QCoro::Task<> sendText(QString text);

    Q_INVOKABLE QCoro::QmlTask tap();
    Q_INVOKABLE QCoro::QmlTask send(const QString &text);
    // An example sentence by its key; only while idle.
    Q_INVOKABLE QCoro::QmlTask example(const QString &key);
    // Ends the sheet with {manual: true}; not while working.
    Q_INVOKABLE void skip();
    // Ends the sheet without a result.
    Q_INVOKABLE void close();

signals:
    void changed();
    void levelChanged();
    // The sheet's result: {event, heard}, {manual: true}, or null. Once.
    void finished(const QVariant &result);

private:
    MicRecorder &recorder();
    QCoro::Task<> stop();
    QCoro::Task<> parse(bool voice, QString input);
    void stopListening();
    void finish(const QVariant &result);
    void setState(const QString &state, const QString &error);

    Api &m_api;
    Clock &m_clock;
    std::unique_ptr<MicRecorder> m_recorder;
    Clock::TimerId m_tick = 0;
    QMetaObject::Connection m_levelLink;
    QString m_state = QStringLiteral("idle");
    QString m_error;
    QString m_path;
    double m_level = 0;
    int m_seconds = 0;
    bool m_busy = false; // starting or stopping the recorder
    bool m_done = false;
};

} // namespace quillory::app
