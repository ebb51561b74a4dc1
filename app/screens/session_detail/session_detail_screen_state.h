#pragma once

#include "app_services.h"
#include "chunk_queue.h"
#include "clock.h"
#include "finished_session.h"
#include "recording_playback.h"
#include "segments_model.h"
#include "session_dialogs.h"
#include "session_rules.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

#include <memory>
#include <optional>

namespace quillory::app {

// State of the session page: the detail last loaded and everything the page
// decides from it (body, actions, menu, tabs, pull-to-refresh, the next
// load), the load timer, and the page's actions. The page starts it with
// start() once its arguments are set.
class SessionDetailScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page item: dialogs open over its window, and "replace this page"
    // replaces its route.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY argsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY argsChanged)
    // A second of the recording (search hits), or null.
    Q_PROPERTY(QVariant startSec READ startSec WRITE setStartSec NOTIFY argsChanged)

    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // errText of the last failed load; empty after a success.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The loaded session's title, else the argument.
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY changed)
    // The detail's `session` and the whole detail, as maps.
    Q_PROPERTY(QVariantMap session READ sessionMap NOTIFY changed)
    Q_PROPERTY(QVariantMap detail READ detailMap NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // The loaded session's status; Unknown until a detail is loaded.
    Q_PROPERTY(quillory::app::SessionStatus::Status sessionStatus READ sessionStatus NOTIFY sessionStatusChanged)
    // "spinner", "error", "draft", "recording", "working", "failed", "done".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(bool ro READ ro NOTIFY changed)
    Q_PROPERTY(bool viewOnlyChip READ viewOnlyChip NOTIFY changed)
    // Menu rows {value, label, danger}; empty: no menu button.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
    Q_PROPERTY(bool tabs READ tabs NOTIFY changed)
    Q_PROPERTY(bool pull READ pull NOTIFY changed)
    Q_PROPERTY(bool draftActions READ draftActions NOTIFY changed)
    Q_PROPERTY(bool liveActions READ liveActions NOTIFY changed)
    // The "RECORDING" view's card: "elsewhere" (recorded on another device),
    // "here" (recorded on this computer and not finished: after a crash),
    // "recording" (a recorder of this window records it), "finishing" (its
    // finish waits for the chunks still being sent).
    Q_PROPERTY(QString liveCard READ liveCard NOTIFY changed)
    Q_PROPERTY(QString liveTitle READ liveTitle NOTIFY changed)
    Q_PROPERTY(QString liveText READ liveText NOTIFY changed)
    Q_PROPERTY(bool retryShown READ retryShown NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(QString waitKey READ waitKey NOTIFY changed)
    Q_PROPERTY(QString headLine READ headLine NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool audioExpired READ audioExpired NOTIFY changed)
    Q_PROPERTY(bool partialShown READ partialShown NOTIFY changed)
    Q_PROPERTY(int partialCount READ partialN NOTIFY changed)
    Q_PROPERTY(bool retryMissingShown READ retryMissingShown NOTIFY changed)
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY changed)
    // The upload label ("uploading"), empty while no upload runs.
    Q_PROPERTY(QString uploadLabel READ uploadLabel NOTIFY uploadChanged)
    Q_PROPERTY(double uploadFraction READ uploadFraction NOTIFY uploadChanged)
    // The finished view's tab (0 summary, 1 transcript); set on its first use.
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(quillory::app::SegmentsModel *segments READ segments CONSTANT)
    // The recording's one player with its bar; exists while the last detail
    // named an audio address.
    Q_PROPERTY(quillory::app::RecordingPlayback *player READ player CONSTANT)
    // The finished view's summary, player, read-aloud and questions.
    Q_PROPERTY(quillory::app::FinishedSession *finished READ finished CONSTANT)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit SessionDetailScreenState(QObject *parent = nullptr);
    explicit SessionDetailScreenState(AppServices &services, QObject *parent = nullptr);
    ~SessionDetailScreenState() override;

    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    QString sessionId() const { return m_id; }
    void setSessionId(const QString &id);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QVariant startSec() const { return m_startSec; }
    void setStartSec(const QVariant &sec);

    bool loaded() const { return m_detail.has_value(); }
    QString error() const { return m_error; }
    QString shownTitle() const;
    QVariantMap sessionMap() const { return m_detail ? m_detail->session.toMap() : QVariantMap(); }
    QVariantMap detailMap() const { return m_detail ? m_detail->toMap() : QVariantMap(); }
    QString status() const;
    SessionStatus::Status sessionStatus() const { return m_detail ? m_detail->session.status : SessionStatus::Unknown; }
    QString body() const;
    bool ro() const { return m_view.ro; }
    bool viewOnlyChip() const { return m_view.viewOnlyChip; }
    QVariantList menu() const;
    bool tabs() const { return m_view.tabs; }
    bool pull() const { return m_view.pull; }
    bool draftActions() const { return m_view.draftActions; }
    bool liveActions() const;
    QString liveCard() const;
    QString liveTitle() const;
    QString liveText() const;
    const LocalSession &local() const { return m_local; }
    bool retryShown() const { return m_view.retry; }
    QString failureText() const;
    QString waitKey() const { return m_view.waitKey; }
    QString headLine() const;
    double progress() const;
    bool audioExpired() const { return m_view.audioExpired; }
    bool partialShown() const { return m_view.partial.has_value(); }
    int partialN() const { return m_view.partial.value_or(0); }
    bool retryMissingShown() const { return m_view.retryMissing; }
    bool hasSummary() const;
    QString uploadLabel() const { return m_uploadLabel; }
    double uploadFraction() const { return m_uploadFraction; }
    int tab() const { return m_tab.value_or(0); }
    void setTab(int tab);
    bool tabMade() const { return m_tab.has_value(); }
    SegmentsModel *segments() const { return m_segments; }
    RecordingPlayback *player() const { return m_player; }
    FinishedSession *finished() const { return m_finished; }
    const SessionView &view() const { return m_view; }
    const std::optional<SessionDetail> &detail() const { return m_detail; }
    bool pollArmed() const { return m_pollTimer != 0; }

    void setDialogs(std::shared_ptr<SessionDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // One load; ends once its reply was applied or dropped.
    QCoro::Task<> load();
    QCoro::Task<> recordHere();
    QCoro::Task<> uploadHere();
    void continueHere();
    QCoro::Task<> finishNow();
    // Resummarize with a style, or with none (JSON null) for the failure's
    // retry and "retry_missing".
    QCoro::Task<> resummarize(std::optional<QString> style);
    QCoro::Task<> editSession();
    QCoro::Task<> pickStyle();
    QCoro::Task<> deleteSession();
    QCoro::Task<> runMenu(QString value);

    // The first load; called once the arguments are set.
    Q_INVOKABLE void start();
    Q_INVOKABLE QCoro::QmlTask reload();
    Q_INVOKABLE QCoro::QmlTask recordLive();
    Q_INVOKABLE QCoro::QmlTask uploadAudio();
    Q_INVOKABLE void continueRecording();
    Q_INVOKABLE QCoro::QmlTask finishRecording();
    Q_INVOKABLE QCoro::QmlTask retry();
    Q_INVOKABLE QCoro::QmlTask menuAction(const QString &value);

signals:
    void pageChanged();
    void argsChanged();
    void changed();
    void sessionStatusChanged();
    void uploadChanged();
    void tabChanged();
    // A load's reply was applied (success or failure); not for dropped ones.
    void loadApplied();

private:
    SessionDialogs &dialogs();
    void applyDetail(SessionDetail detail);
    void armPoll();
    // Reads what this computer holds of the session; notifies on a change.
    void readLocal();
    void setUpload(QString label, double fraction);
    QCoro::Task<> loadQuietly();

    Api &m_api;
    Clock &m_clock;
    ChunkQueue &m_queue;
    LocalSession m_local;
    QPointer<QQuickItem> m_page;
    QString m_id, m_title;
    QVariant m_startSec;
    std::shared_ptr<SessionDialogs> m_dialogs;
    Clock::TimerId m_pollTimer = 0;
    bool m_started = false;

    std::optional<SessionDetail> m_detail;
    QString m_error;
    SessionView m_view;
    std::optional<int> m_tab;
    QString m_uploadLabel;
    double m_uploadFraction = 0;
    SegmentsModel *m_segments;
    RecordingPlayback *m_player;
    FinishedSession *m_finished;
};

} // namespace quillory::app
