#pragma once

#include "clock.h"
#include "search_results_model.h"

#include <QObject>
#include <QQmlEngine>

#include <QCoroTask>

namespace quillory::app {

class Api;
class AppServices;
class Navigator;

// State of the transcript search: searches as the user types, 350 ms after
// the last edit, and applies a reply only while the field still holds its
// query. Every reply or failure clears `loading`, also while a newer
// search runs.
class SearchScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // False while there is nothing to show (no search yet, or a query
    // shorter than two characters); then the page stays empty.
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged)
    // A search came back with no hits.
    Q_PROPERTY(bool noHits READ noHits NOTIFY resultsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(quillory::app::SearchResultsModel *model READ model CONSTANT)

public:
    static constexpr qint64 kDebounceMs = 350;

    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit SearchScreenState(QObject *parent = nullptr);
    explicit SearchScreenState(AppServices &services, QObject *parent = nullptr);
    ~SearchScreenState() override;

    QString text() const { return m_text; }
    bool hasResults() const { return m_hasResults; }
    bool noHits() const { return m_hasResults && m_model.rowCount() == 0; }
    bool loading() const { return m_loading; }
    SearchResultsModel *model() { return &m_model; }

    // Every change of the field's text: restarts the debounce, which then
    // searches for this text, trimmed.
    Q_INVOKABLE void edited(const QString &text);
    // Pushes the session page of a hit, at its start second when it has one.
    Q_INVOKABLE void open(int row);

signals:
    void textChanged();
    void resultsChanged();
    void loadingChanged();
    // After each search request ends, applied or not.
    void searchFinished();

private:
    QCoro::Task<> run(QString query);
    void setLoading(bool loading);
    void clearResults();

    Api &m_api;
    Clock &m_clock;
    Navigator &m_nav;
    Clock::TimerId m_timer = 0;
    QString m_text;
    bool m_hasResults = false;
    bool m_loading = false;
    SearchResultsModel m_model;
};

} // namespace quillory::app
