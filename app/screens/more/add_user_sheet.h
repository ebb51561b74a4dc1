#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

class Api;
class AppServices;

// The add-user sheet: sends the fields as they are (name and e-mail
// trimmed), with no checks of its own; the service answers. A status 500 or
// "request_failed" is how the service answers an address it already has.
class AddUserSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "MEMBER" or "OWNER".
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // The sheet's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit AddUserSheetState(QObject *parent = nullptr);
    explicit AddUserSheetState(AppServices &services, QObject *parent = nullptr);
    QString role() const { return m_role; }
    void setRole(const QString &role);
    QString error() const { return m_error; }

    Q_INVOKABLE QCoro::QmlTask save(const QString &name, const QString &email, const QString &password)
    {
        return saveTask(name, email, password);
    }
    QCoro::Task<void> saveTask(QString name, QString email, QString password);

signals:
    void roleChanged();
    void errorChanged();
    void succeeded();

private:
    void setError(const QString &error);
    Api &m_api;
    QString m_role = QStringLiteral("MEMBER");
    QString m_error;
};

} // namespace quillory::app
