#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

class Api;
class AppServices;

// The profile sheet: the display name, saved trimmed. A blank name sends
// nothing and shows nothing; a failure is an error toast.
class ProfileSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString email READ email CONSTANT)

public:
    // The sheet's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit ProfileSheetState(QObject *parent = nullptr);
    explicit ProfileSheetState(AppServices &services, QObject *parent = nullptr);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString email() const { return m_email; }

    Q_INVOKABLE QCoro::QmlTask save() { return saveTask(); }
    QCoro::Task<void> saveTask();

signals:
    void nameChanged();
    // The service took the name; the sheet closes with true.
    void succeeded();

private:
    Api &m_api;
    QString m_name;
    QString m_email;
};

// The password sheet: at least 8 UTF-16 code units, the confirmation equal
// to the new password; nothing trimmed. The error shows under the
// confirmation field.
class PasswordSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    static constexpr int kMinLength = 8;

    // The sheet's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit PasswordSheetState(QObject *parent = nullptr);
    explicit PasswordSheetState(AppServices &services, QObject *parent = nullptr);
    QString error() const { return m_error; }

    Q_INVOKABLE QCoro::QmlTask submit(const QString &current, const QString &next, const QString &confirm)
    {
        return submitTask(current, next, confirm);
    }
    QCoro::Task<void> submitTask(QString current, QString next, QString confirm);

signals:
    void errorChanged();
    void succeeded();

private:
    void setError(const QString &error);

    Api &m_api;
    QString m_error;
};

// The account deletion sheet: a password (sent as typed) unless the user
// record's `hasPassword` is false, then the account's e-mail address (sent
// trimmed as `confirm`). A blank field sends nothing.
class DeleteAccountSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPassword READ hasPassword CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // The sheet's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit DeleteAccountSheetState(QObject *parent = nullptr);
    explicit DeleteAccountSheetState(AppServices &services, QObject *parent = nullptr);
    bool hasPassword() const { return m_hasPassword; }
    QString email() const { return m_email; }
    QString error() const { return m_error; }

    Q_INVOKABLE QCoro::QmlTask submit(const QString &field) { return submitTask(field); }
    QCoro::Task<void> submitTask(QString field);

signals:
    void errorChanged();
    void succeeded();

private:
    Api &m_api;
    bool m_hasPassword = true;
    QString m_email;
    QString m_error;
};

} // namespace quillory::app
