#pragma once

#include "qml_flow.h"
#include "settings_dialogs.h"
#include "team_members_model.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantList>

#include <memory>

namespace quillory::app {

class Api;
class AppServices;
class I18n;

// State of the team screen: one page of the organisation's members, its
// sort, direction, page size and paging, and approving, removing and adding
// members. Every load gets a number; a load that a newer one overtook drops
// its reply, its failure and the end of its loading.
class TeamScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    Q_PROPERTY(quillory::app::TeamMembersModel *model READ model CONSTANT FINAL)
    Q_PROPERTY(QString title READ title NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY loadingChanged FINAL)
    Q_PROPERTY(int page READ page NOTIFY pageChanged FINAL)
    Q_PROPERTY(int pageSize READ pageSize NOTIFY pageChanged FINAL)
    Q_PROPERTY(int total READ total NOTIFY pageChanged FINAL)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY pageChanged FINAL)
    Q_PROPERTY(QString sortKey READ sortKey NOTIFY pageChanged FINAL)
    Q_PROPERTY(QString direction READ direction NOTIFY pageChanged FINAL)
    // first–last / total
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY pageChanged FINAL)
    // page / total pages
    Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool canPrev READ canPrev NOTIFY pageChanged FINAL)
    Q_PROPERTY(bool canNext READ canNext NOTIFY pageChanged FINAL)
    // [{value, label}] of the sort keys and of the page sizes.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QVariantList pageSizeOptions READ pageSizeOptions NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString directionTip READ directionTip NOTIFY labelsChanged FINAL)

public:
    static const QList<int> kPageSizes;
    static const QStringList kSortKeys;

    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit TeamScreenState(QObject *parent = nullptr);
    explicit TeamScreenState(AppServices &services, QObject *parent = nullptr);

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    void setDialogs(std::shared_ptr<SettingsDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    TeamMembersModel *model() { return &m_model; }
    QString title() const;
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    int total() const { return m_total; }
    int totalPages() const { return m_totalPages; }
    QString sortKey() const { return m_sort; }
    QString direction() const { return m_direction; }
    QString rangeText() const;
    QString pageText() const;
    bool canPrev() const { return m_page > 1; }
    bool canNext() const { return m_page < m_totalPages; }
    QVariantList sortOptions() const;
    QVariantList pageSizeOptions() const;
    QString directionTip() const;

    // The three labels that are not translation keys: "joined",
    // "direction" and "page", in Thai for "th", else in English.
    static QString fixedLabel(const QString &which, const QString &lang);

    Q_INVOKABLE void reload();
    // Pull-to-refresh and retry: the same load, awaitable.
    Q_INVOKABLE QCoro::QmlTask refresh() { return load(); }
    QCoro::Task<void> load();
    Q_INVOKABLE void setSort(const QString &key);
    Q_INVOKABLE void toggleDirection();
    Q_INVOKABLE void setPageSize(int size);
    Q_INVOKABLE void prevPage();
    Q_INVOKABLE void nextPage();

    Q_INVOKABLE QCoro::QmlTask approve(int row) { return approveTask(row); }
    Q_INVOKABLE QCoro::QmlTask remove(int row) { return removeTask(row); }
    Q_INVOKABLE QCoro::QmlTask add() { return qmlFlowOnce(this, "add", &TeamScreenState::addTask); }
    QCoro::Task<void> approveTask(int row);
    QCoro::Task<void> removeTask(int row);
    QCoro::Task<void> addTask();

signals:
    void contextChanged();
    void pageChanged();
    void loadingChanged();
    void labelsChanged();
    // After each load ends, applied or dropped.
    void loadFinished();

private:
    SettingsDialogs &dialogs();
    void setLoading(bool loading, bool failed);

    Api &m_api;
    I18n &m_i18n;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<SettingsDialogs> m_dialogs;
    TeamMembersModel m_model;
    bool m_hasItems = false;
    int m_page = 1;
    int m_pageSize = 10;
    int m_total = 0;
    int m_totalPages = 1;
    int m_loadNo = 0;
    QString m_sort = QStringLiteral("name");
    QString m_direction = QStringLiteral("asc");
    bool m_loading = false;
    bool m_failed = false;
};

} // namespace quillory::app
