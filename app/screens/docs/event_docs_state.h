#pragma once

#include "doc_list_model.h"
#include "docs_dialogs.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantList>

#include <memory>
#include <optional>

namespace quillory::app {

class Api;
class AppServices;
class WebAuth;

// State of the documents panel of one event (or of the documents without an
// event): the list, uploads of picked files, imports from a link with the
// Drive connection when the service needs it, deletes, and who is told.
class EventDocsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    // Empty: the documents without an event.
    Q_PROPERTY(QString eventId READ eventId WRITE setEventId NOTIFY eventIdChanged FINAL)
    // The documents in the reply's order.
    Q_PROPERTY(quillory::app::DocListModel *model READ model CONSTANT FINAL)
    // False while the first load runs.
    Q_PROPERTY(bool loaded READ loaded NOTIFY documentsChanged FINAL)
    // Progress of a running upload or import; "" when none (the tiles are
    // enabled again).
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyTextChanged FINAL)
    // "none", "people" or "everyone".
    Q_PROPERTY(QString audience READ audience WRITE setAudience NOTIFY audienceChanged FINAL)
    // The addresses typed for "people".
    Q_PROPERTY(QString emailText READ emailText WRITE setEmailText NOTIFY emailTextChanged FINAL)
    // The Drive connection waits for the browser (the view offers to cancel).
    Q_PROPERTY(bool driveWaiting READ driveWaiting NOTIFY driveWaitingChanged FINAL)
    // A phone build: the QR tile shows.
    Q_PROPERTY(bool scanOffered READ scanOffered CONSTANT FINAL)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit EventDocsState(QObject *parent = nullptr);
    explicit EventDocsState(AppServices &services, QObject *parent = nullptr);

    QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);
    QString eventId() const { return m_eventId; }
    void setEventId(const QString &id);
    DocListModel *model() { return &m_model; }
    bool loaded() const { return m_loaded; }
    QString busyText() const { return m_busyText; }
    QString audience() const { return m_audience; }
    void setAudience(const QString &audience);
    QString emailText() const { return m_emailText; }
    void setEmailText(const QString &text);
    bool driveWaiting() const { return m_driveWaiting; }
    bool scanOffered() const;

    void setDialogs(std::shared_ptr<DocsDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // Largest file that is uploaded: 100 MiB.
    static constexpr qint64 kMaxUpload = 104857600;

    QCoro::Task<> load();
    QCoro::Task<> upload();
    QCoro::Task<> paste();
    QCoro::Task<> importLink(QString url, bool retried = false);
    QCoro::Task<> remove(DocumentRecord doc);
    QCoro::Task<> scan();
    // Connects Google Drive through the browser; true once connected.
    QCoro::Task<bool> connectGoogle();

    // For QML; each settles when its flow has ended.
    Q_INVOKABLE QCoro::QmlTask reload();
    Q_INVOKABLE QCoro::QmlTask uploadFiles();
    Q_INVOKABLE QCoro::QmlTask pasteLink();
    Q_INVOKABLE QCoro::QmlTask scanCode();
    Q_INVOKABLE QCoro::QmlTask deleteDoc(const QVariantMap &doc);
    // Ends the waiting Drive connection as cancelled.
    Q_INVOKABLE void cancelDrive();

signals:
    void contextChanged();
    void eventIdChanged();
    void documentsChanged();
    void busyTextChanged();
    void audienceChanged();
    void emailTextChanged();
    void driveWaitingChanged();
    // After each successful load: the number of documents.
    void counted(int n);

private:
    DocsDialogs &dialogs();
    // The audience map of the current choice; none (after a toast) when
    // "people" has no addresses.
    std::optional<QJsonObject> audienceMap();
    // Toasts how many people were told of what was added.
    void reportDelivered(const QJsonValue &reply);
    void setBusyText(const QString &text);
    void setDriveWaiting(bool waiting);
    QCoro::Task<> uploadOne(PickedFile file, QJsonObject audience);

    Api &m_api;
    FilePicker &m_filePicker;
    Navigator &m_nav;
    WebAuth &m_webAuth;
    QPointer<QQuickItem> m_context;
    std::shared_ptr<DocsDialogs> m_dialogs;
    QString m_eventId;
    DocListModel m_model;
    bool m_loaded = false;
    QString m_busyText;
    QString m_audience = QStringLiteral("none");
    QString m_emailText;
    bool m_driveWaiting = false;
};

} // namespace quillory::app
