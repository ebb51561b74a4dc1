#pragma once

#include "task_dialogs.h"
#include "task_list_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace quillory::app {

class Api;
class I18n;
class ToastQueue;

// State of the task list: one page of tasks filtered by status, sorted, with
// a count on every status segment (GET /m/tasks), and the edit and delete
// actions of its cards. Loads are numbered; only the newest one changes
// the list.
class TaskViewsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillory::app::TaskListModel *model READ model CONSTANT)
    // An item of the view; the kit's popups open over its window.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool showEvent READ showEvent WRITE setShowEvent NOTIFY showEventChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(QString who READ who NOTIFY inputsChanged)
    Q_PROPERTY(QString status READ status NOTIFY queryChanged)
    Q_PROPERTY(int page READ page NOTIFY queryChanged)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY queryChanged)
    Q_PROPERTY(QString sort READ sort NOTIFY queryChanged)
    Q_PROPERTY(QString direction READ direction NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // errText of the last failed load, "" after a newer load started.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The counts of the last page ({} before the first).
    Q_PROPERTY(QVariantMap counts READ counts NOTIFY pageChanged)
    // Five {value, label} with the counts, for the status segments.
    Q_PROPERTY(QVariantList segments READ segments NOTIFY textsChanged)
    // "from–to / total" of the pager.
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY pageChanged)
    // The sort button: its label and arrow; the page-size button.
    Q_PROPERTY(QString sortText READ sortText NOTIFY textsChanged)
    Q_PROPERTY(QString pageSizeText READ pageSizeText NOTIFY textsChanged)
    Q_PROPERTY(bool canPrev READ canPrev NOTIFY pageChanged)
    Q_PROPERTY(bool canNext READ canNext NOTIFY pageChanged)
    // No tasks, not loading, no error: the empty view shows.
    Q_PROPERTY(bool empty READ empty NOTIFY pageChanged)

public:
    // QML's: over the root's services (defined beside the root).
    explicit TaskViewsState(QObject *parent = nullptr);
    // `api`, `i18n` and `toasts` (the outcome of a delete) outlive the state.
    TaskViewsState(Api &api, I18n &i18n, ToastQueue &toasts, QObject *parent = nullptr);

    TaskListModel *model() { return &m_model; }
    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    bool showEvent() const { return m_showEvent; }
    void setShowEvent(bool show);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QString who() const { return m_who; }
    QString status() const { return m_status; }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    QString sort() const { return m_sort; }
    QString direction() const { return m_direction; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QVariantMap counts() const { return m_counts; }
    QVariantList segments() const;
    QString rangeText() const;
    QString sortText() const;
    QString pageSizeText() const;
    bool canPrev() const { return !m_loading && m_page > 1; }
    bool canNext() const { return !m_loading && m_page < m_totalPages; }
    bool empty() const { return m_model.rowCount() == 0 && !m_loading && m_error.isEmpty(); }

    // Replaces the kit's popups (scripted answers).
    void setDialogs(std::shared_ptr<TaskDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // The owner's inputs, once per change: equal values do nothing; a new
    // eventId or who returns to page 1; then the list loads. The first call
    // is the first load.
    Q_INVOKABLE void setInputs(const QString &eventId, const QString &who, int reloadCount);

    // One page with the present filter; see the class comment.
    QCoro::Task<> load();
    Q_INVOKABLE void reload() { load(); }
    Q_INVOKABLE void setStatus(const QString &status);
    Q_INVOKABLE void prev();
    Q_INVOKABLE void next();

    // The pickers and the card actions; each completes when its flow ends.
    QCoro::Task<> pickSort();
    QCoro::Task<> pickPageSize();
    QCoro::Task<> editTask(int row);
    QCoro::Task<> deleteTask(int row);
    // Opens the task's event; when its page closes, the list runs its change
    // step (a task may have been edited or deleted there).
    QCoro::Task<> openTaskEvent(int row);
    Q_INVOKABLE QCoro::QmlTask sortPicker();
    Q_INVOKABLE QCoro::QmlTask pageSizePicker();
    Q_INVOKABLE QCoro::QmlTask edit(int row);
    Q_INVOKABLE QCoro::QmlTask remove(int row);
    Q_INVOKABLE QCoro::QmlTask openEvent(int row);

    // The label of a sort key (a translated text).
    QString sortLabel(const QString &key) const;
    // from–to / total of page `page` of `pageSize` over `total` tasks.
    static QString rangeOf(int page, int pageSize, int total);

signals:
    void contextChanged();
    void showEventChanged();
    void readOnlyChanged();
    void inputsChanged();
    void queryChanged();
    void loadingChanged();
    void errorChanged();
    void pageChanged();
    void textsChanged();
    // After each successful load, with the page's counts.
    void countsLoaded(const QVariantMap &counts);
    // After a task was edited or deleted (and the list reloaded).
    void changed();

private:
    TaskDialogs &dialogs();
    void change();
    void setLoading(bool loading);
    void setError(const QString &error);
    void applyPage(const QJsonObject &reply);

    Api &m_api;
    I18n &m_i18n;
    ToastQueue &m_toasts;
    TaskListModel m_model;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<TaskDialogs> m_dialogs;
    bool m_showEvent = false;
    bool m_readOnly = false;
    bool m_hasInputs = false;
    QString m_eventId;
    QString m_who = QStringLiteral("all");
    int m_reloadCount = 0;
    QString m_status = QStringLiteral("all");
    int m_page = 1;
    int m_pageSize = 25;
    QString m_sort = QStringLiteral("createdAt");
    QString m_direction = QStringLiteral("desc");
    bool m_loading = false;
    QString m_error;
    QVariantMap m_counts;
    int m_total = 0;
    int m_totalPages = 1;
    int m_seq = 0;
};

} // namespace quillory::app
