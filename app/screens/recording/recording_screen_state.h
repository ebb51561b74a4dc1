#pragma once

#include "app_services.h"
#include "clock.h"
#include "live_recorder.h"
#include "segments_model.h"
#include "session_dialogs.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

#include <memory>

namespace quillory::app {

// State of the recording screen of one session: the spoken cue, then the
// live recorder; the transcript so far (reloaded every 5 s); the mini bar on
// the desktop; back, pause and stop. The recorder is made on first use and
// handed back with dispose() when the screen goes: its chunks live on in the
// app's upload queue.
class RecordingScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The screen item: the confirm dialog opens over its window, and stop
    // replaces its route by the session page.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap session READ session WRITE setSession NOTIFY argsChanged)
    Q_PROPERTY(int startIdx READ startIdx WRITE setStartIdx NOTIFY argsChanged)
    Q_PROPERTY(double startSec READ startSec WRITE setStartSec NOTIFY argsChanged)
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)

    // True until the start attempt (cue and recorder start) has ended.
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    // From the moment stop sets it until the screen is replaced.
    Q_PROPERTY(bool stopping READ stopping NOTIFY changed)
    // While stop lets the queue send the last chunks: how many of them went
    // ("2 of 4 sent"); empty otherwise.
    Q_PROPERTY(QString drainText READ drainText NOTIFY changed)
    // The window shows the mini bar.
    Q_PROPERTY(bool mini READ mini NOTIFY changed)
    // The translated start error, or empty.
    Q_PROPERTY(QString startError READ startError NOTIFY changed)
    Q_PROPERTY(bool desktop READ desktop CONSTANT)
    // The recorder's elapsed time as the clock shows it.
    Q_PROPERTY(QString clockText READ clockText NOTIFY clockTextChanged)
    Q_PROPERTY(quillory::app::LiveRecorder *recorder READ recorderOrNull NOTIFY recorderChanged)
    Q_PROPERTY(quillory::app::SegmentsModel *segments READ segments CONSTANT)

public:
    static constexpr qint64 kReloadMs = 5000;

    // The screen's state (QML makes it) takes the current services; a test
    // can hand in its own.
    explicit RecordingScreenState(QObject *parent = nullptr);
    explicit RecordingScreenState(AppServices &services, QObject *parent = nullptr);
    ~RecordingScreenState() override;

    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    QVariantMap session() const { return m_session; }
    void setSession(const QVariantMap &session);
    int startIdx() const { return m_startIdx; }
    void setStartIdx(int idx);
    double startSec() const { return m_startSec; }
    void setStartSec(double sec);
    QString sessionId() const;
    QString title() const;

    bool starting() const { return m_starting; }
    bool stopping() const { return m_stopping; }
    QString drainText() const;
    bool mini() const { return m_mini; }
    QString startError() const { return m_startError; }
    bool desktop() const;
    QString clockText() const;
    bool shown() const { return m_opened && !m_disposed; }
    bool reloadRunning() const { return m_reloading; }
    SegmentsModel *segments() const { return m_segments; }
    // The recorder, made on first use.
    LiveRecorder *recorder();
    LiveRecorder *recorderOrNull() const { return m_recorder; }

    // What the recorder is made with (null members: the services' own, at
    // the recorder's making).
    void setRecorderDeps(LiveRecorder::Deps deps) { m_deps = deps; }
    void setDialogs(std::shared_ptr<SessionDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    QCoro::Task<> startRecording();
    QCoro::Task<> stop();
    QCoro::Task<> back();
    QCoro::Task<> loadSegments();
    QCoro::Task<> setMini(bool on);

    // The screen is shown: listen, start recording, start the reloads.
    Q_INVOKABLE void open();
    // The screen is gone: leave the mini bar, stop the reloads, hand the
    // recorder back.
    Q_INVOKABLE void dispose();
    Q_INVOKABLE QCoro::QmlTask stopRecording();
    Q_INVOKABLE QCoro::QmlTask goBack();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void minimise();
    Q_INVOKABLE void expand();

signals:
    void pageChanged();
    void argsChanged();
    void changed();
    // With the recorder's clock tick only, so the rest of the screen is not
    // re-evaluated twice a second.
    void clockTextChanged();
    void recorderChanged();
    // The transcript grew or shrank: scroll its list to the end after the next frame.
    void scrollToEnd();
    // A transcript reload was applied or failed.
    void segmentsLoaded();

private:
    SessionDialogs &dialogs();
    ChunkQueue &queue() const;
    void trackDrain();
    void followWindow();
    void reloadDue();

    Api &m_api;
    Clock &m_clock;
    QPointer<QQuickItem> m_page;
    QVariantMap m_session;
    int m_startIdx = 0;
    double m_startSec = 0;
    LiveRecorder::Deps m_deps;
    std::shared_ptr<SessionDialogs> m_dialogs;

    QPointer<LiveRecorder> m_recorder;
    SegmentsModel *m_segments;
    Clock::TimerId m_reloadTimer = 0;
    bool m_opened = false;
    bool m_disposed = false;
    bool m_starting = true;
    bool m_stopping = false;
    bool m_stopBegun = false;
    bool m_asking = false;
    bool m_mini = false;
    bool m_reloading = false;
    int m_drainTotal = 0; // this session's chunks waiting since stop began, at most
    int m_drainLeft = 0;
    QString m_startError;
};

} // namespace quillory::app
