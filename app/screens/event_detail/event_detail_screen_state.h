#pragma once

#include "app_services.h"
#include "clock.h"
#include "event_page_dialogs.h"
#include "event_page_rules.h"
#include "event_sessions_model.h"
#include "session_detail_record.h"
#include "shorthands.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace quillory::app {

class FilePicker;

// State of the event page: the event and its sessions (or, for a single
// meeting, the notes of its one recording), the summary, the task bar, the
// bottom bar and every action of the page. A load asks for the sessions, the
// task catalog and the documents at once; loads are not serialised (each
// applies its replies as they arrive). While a session is being worked on or
// a summary is being made, every successful load arms one 6 s reload.
class EventDetailScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page: sheets open over its window, delete closes it.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged)
    // The page's arguments; set before start().
    Q_PROPERTY(QString eventId READ eventId WRITE setEventId NOTIFY argumentsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY argumentsChanged)
    Q_PROPERTY(bool singleArg READ singleArg WRITE setSingleArg NOTIFY argumentsChanged)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The sessions have been loaded once.
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // The first load failed: the error view with its retry button.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool single READ single NOTIFY changed)
    Q_PROPERTY(bool viewer READ viewer NOTIFY changed)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)
    Q_PROPERTY(int tabCount READ tabCount NOTIFY tabsChanged)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY tabsChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    // Rows {value, icon, text, danger} of the page menu.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
    // "viewer", "ended", "upload", "none", "record" or "new_session".
    Q_PROPERTY(QString bar READ bar NOTIFY changed)
    Q_PROPERTY(QString sharedByText READ sharedByText NOTIFY changed)
    Q_PROPERTY(QString endedText READ endedText NOTIFY changed)
    Q_PROPERTY(QString uploadLabel READ uploadLabel NOTIFY changed)
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY changed)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed)
    Q_PROPERTY(QString donePill READ donePill NOTIFY changed)
    Q_PROPERTY(QString durationPill READ durationPill NOTIFY changed)
    Q_PROPERTY(int sessionCount READ sessionCount NOTIFY changed)
    Q_PROPERTY(quillory::app::EventSessionsModel *sessions READ sessionsModel CONSTANT)
    // See meetingCard(); plus tldr and points of the held meeting detail.
    Q_PROPERTY(QVariantMap notes READ notes NOTIFY changed)
    // See eventSummaryCard().
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
    // See summaryTaskBar().
    Q_PROPERTY(QVariantMap taskBar READ taskBar NOTIFY changed)
    Q_PROPERTY(bool summarizing READ summarizing NOTIFY changed)
    // The task list's reload counter.
    Q_PROPERTY(int loadCount READ loadCount NOTIFY changed)

public:
    static constexpr qint64 kReloadMs = 6000;
    static constexpr qint64 kSummaryPollMs = 4000;
    static constexpr int kSummaryPolls = 40;

    // Why a load runs: a pull-to-refresh, or a pushed page having closed,
    // fetches the meeting detail again even when it looks current.
    enum class Cause { Plain, Refresh };

    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit EventDetailScreenState(QObject *parent = nullptr);
    explicit EventDetailScreenState(AppServices &services, QObject *parent = nullptr);
    ~EventDetailScreenState() override;

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    QString eventId() const { return m_eventId; }
    void setEventId(const QString &id);
    QString name() const { return m_name; }
    void setName(const QString &name);
    bool singleArg() const { return m_singleArg; }
    void setSingleArg(bool single);

    QString title() const;
    bool loaded() const { return m_event.has_value(); }
    bool failed() const { return m_failed && !loaded(); }
    bool single() const;
    bool viewer() const;
    bool ended() const;
    int tabCount() const { return m_tabCount; }
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);
    QStringList tabLabels() const;
    QVariantList menu() const { return eventMenuEntries(single(), ended()); }
    QString bar() const;
    QString sharedByText() const;
    QString endedText() const;
    QString uploadLabel() const { return m_uploadLabel.value_or(QString()); }
    double uploadProgress() const { return m_uploadProgress; }
    bool uploading() const { return m_uploadLabel.has_value(); }
    QString infoLine() const;
    QString donePill() const;
    QString durationPill() const;
    int sessionCount() const { return int(m_sessions.sessions().size()); }
    EventSessionsModel *sessionsModel() { return &m_sessions; }
    QVariantMap notes() const;
    QVariantMap summary() const;
    QVariantMap taskBar() const;
    bool summarizing() const { return m_summarizing; }
    int loadCount() const { return m_loadCount; }
    int docCount() const { return m_docCount.value_or(0); }
    int openTasks() const { return m_openTasks; }
    QSet<QString> existingTasks() const { return m_existing; }
    QJsonObject event() const { return m_event ? m_event->raw : QJsonObject(); }
    bool reloadArmed() const { return m_timer != 0; }
    bool holdsMeetingDetail() const { return m_detail.has_value(); }

    void setDialogs(std::shared_ptr<EventPageDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // One load; ends once its replies were applied or dropped.
    QCoro::Task<> load(Cause cause = Cause::Plain);
    // The page's actions, each ending when its flow ends.
    QCoro::Task<> record();
    QCoro::Task<> upload();
    QCoro::Task<> newSession();
    QCoro::Task<> endOrReopen();
    QCoro::Task<> deleteEvent();
    QCoro::Task<> editEvent();
    QCoro::Task<> share();
    QCoro::Task<> openSession(int row);
    QCoro::Task<> openNotes();
    QCoro::Task<> askSummary();
    QCoro::Task<> createTasksFromTodos();
    QCoro::Task<> newTask();

    // QML faces.
    Q_INVOKABLE void start();
    Q_INVOKABLE QCoro::QmlTask refresh();
    Q_INVOKABLE QCoro::QmlTask retry();
    Q_INVOKABLE QCoro::QmlTask recordLive();
    Q_INVOKABLE QCoro::QmlTask uploadAudio();
    Q_INVOKABLE QCoro::QmlTask addSession();
    Q_INVOKABLE QCoro::QmlTask reopen();
    // A value of the page menu.
    Q_INVOKABLE QCoro::QmlTask choose(const QString &value);
    Q_INVOKABLE QCoro::QmlTask showSession(int row);
    Q_INVOKABLE QCoro::QmlTask showNotes();
    Q_INVOKABLE QCoro::QmlTask generateSummary();
    Q_INVOKABLE QCoro::QmlTask createTasks();
    Q_INVOKABLE QCoro::QmlTask addTask();
    // The summary card's "create tasks": to the tasks tab, creating nothing.
    Q_INVOKABLE void showTasksTab() { setCurrentTab(2); }
    // The documents panel's count after its own loads.
    Q_INVOKABLE void setDocCount(int count);
    // The task list changed something: load again.
    Q_INVOKABLE void tasksChanged();

signals:
    void contextChanged();
    void argumentsChanged();
    void changed();
    void tabsChanged();
    // A load's replies were applied (success or failure); not for dropped ones.
    void loadApplied();
    // The meeting detail request of a load ended (applied or failed).
    void meetingDetailSettled();

private:
    EventPageDialogs &dialogs();
    void applyLoad(const QJsonObject &event, const QJsonArray &items, const QJsonObject &catalog, int docs);
    void armReload();
    QCoro::Task<> loadMeetingDetail(bool force);
    // Runs a load nobody awaits.
    void loadDetached(Cause cause = Cause::Plain);
    // Pushes `page`, waits until it closes, then loads again (forced).
    QCoro::Task<> pushThenLoad(QString page, QVariantMap props);
    void setUpload(std::optional<QString> label, double progress);
    // showCreateTasks, then the toast and a load when tasks were created.
    QCoro::Task<> createThenLoad(QString source, QVariantList items, QSet<QString> existing);
    void toast(const QString &message, bool error = false);
    // The error toast of a failed action, while `page` is shown.
    static void toastFailure(const QPointer<EventDetailScreenState> &page, std::exception_ptr failure);

    QPointer<QQuickItem> m_context;
    std::shared_ptr<EventPageDialogs> m_dialogs;
    Api &m_api;
    Clock &m_clock;
    FilePicker &m_picker;
    Navigator &m_nav;
    ToastQueue &m_toasts;
    Clock::TimerId m_timer = 0;

    QString m_eventId;
    QString m_name;
    bool m_singleArg = false;
    bool m_started = false;

    int m_tabCount = 4;
    int m_currentTab = 0;
    std::optional<EventRecord> m_event;
    EventSessionsModel m_sessions;
    int m_openTasks = 0;
    int m_loadCount = 0;
    std::optional<int> m_docCount;
    QSet<QString> m_existing;
    bool m_failed = false;
    bool m_summarizing = false;
    std::optional<QString> m_uploadLabel;
    double m_uploadProgress = 0;
    // GET /sessions/<id> of the single meeting's finished session.
    std::optional<SessionDetail> m_detail;
};

} // namespace quillory::app
