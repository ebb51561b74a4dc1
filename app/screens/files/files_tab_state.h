#pragma once

#include "clock.h"
#include "doc_list_model.h"
#include "files_dialogs.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace quillory::app {

class Api;
class AppServices;
class FilesIntent;

// State of the files tab: the whole library in three scopes with a search,
// paged by offset as the list scrolls; the pending request of a notification
// (FilesIntent); and adding files to an event or to none.
class FilesTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(quillory::app::DocListModel *model READ model CONSTANT)
    // False while a full load that cleared the list runs.
    Q_PROPERTY(bool hasFiles READ hasFiles NOTIFY filesChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY filesChanged)
    // errText of the last failed full load; shown only while no list is held.
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
    // "all", "mine" or "shared".
    Q_PROPERTY(QString currentScope READ currentScope NOTIFY currentScopeChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged)
    // Translation keys of the empty list's title and text ("" for none).
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY queryChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY queryChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit FilesTabState(QObject *parent = nullptr);
    explicit FilesTabState(AppServices &services, QObject *parent = nullptr);

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    DocListModel *model() { return &m_model; }
    bool hasFiles() const { return m_hasFiles; }
    int totalCount() const { return m_totalCount; }
    QString loadError() const { return m_loadError; }
    QString currentScope() const { return m_scope; }
    QString query() const { return m_query; }
    bool loadingMore() const { return m_loadingMore; }
    QString emptyTitle() const;
    QString emptyText() const;
    QJsonArray targetEvents() const { return m_targetEvents; }

    void setDialogs(std::shared_ptr<FilesDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // How many files one request asks for.
    static constexpr int kPageSize = 50;
    // The search waits this long after the last edit.
    static constexpr int kSearchDelayMs = 300;

    // A full load from offset 0; unless `keep`, the list gives way to a spinner.
    QCoro::Task<> load(bool keep = false);
    QCoro::Task<> loadMore();
    QCoro::Task<> loadEvents();
    QCoro::Task<> add();

    // The first loads and the watch on FilesIntent (the view calls it once).
    Q_INVOKABLE void start();
    // The shell's counter changed: a full load and the target events again.
    Q_INVOKABLE void reload();
    // The user edited the search field.
    Q_INVOKABLE void edited(const QString &text);
    Q_INVOKABLE void pickScope(const QString &scope);
    Q_INVOKABLE QCoro::QmlTask refresh();
    Q_INVOKABLE QCoro::QmlTask retry();
    Q_INVOKABLE void nearEnd();
    Q_INVOKABLE QCoro::QmlTask addFiles();
    // The share-pill text of a file ("" when it was not shared with the user).
    Q_INVOKABLE QString sharedText(const QVariantMap &doc) const;

signals:
    void contextChanged();
    void filesChanged();
    void loadErrorChanged();
    void currentScopeChanged();
    void queryChanged();
    void loadingMoreChanged();
    // A notification asked for this search text: the view puts it in the field.
    void queryRequested(const QString &text);

private:
    FilesDialogs &dialogs();
    void takeIntent();
    void setLoadError(const QString &error);
    void setLoadingMore(bool loading);

    Api &m_api;
    Clock &m_clock;
    FilesIntent &m_filesIntent;
    Navigator &m_nav;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<FilesDialogs> m_dialogs;
    DocListModel m_model;
    bool m_hasFiles = false;
    int m_totalCount = 0;
    QString m_loadError;
    QString m_scope = QStringLiteral("all");
    QString m_query;
    bool m_loadingMore = false;
    int m_generation = 0;
    // The generation whose full load is still running (0: none).
    int m_fullLoading = 0;
    Clock::TimerId m_searchTimer = 0;
    QJsonArray m_targetEvents;
    bool m_started = false;
};

} // namespace quillory::app
