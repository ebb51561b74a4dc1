#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

namespace quillory::app {

// State of the session form: names a new draft session or edits one. It
// sends nothing; confirm() hands the entered values back to the caller.
class SessionFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool create READ create NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString speaker READ speaker WRITE setSpeaker NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Choices as lists of {value, labelKey}, in the form's order.
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QVariantList styleOptions READ styleOptions CONSTANT)

public:
    explicit SessionFormState(QObject *parent = nullptr);

    // `create`: a new draft session; otherwise `session` (a session record)
    // is edited.
    Q_INVOKABLE void init(bool create, const QVariant &session = {});

    bool create() const { return m_create; }
    QString title() const { return m_title; }
    void setTitle(const QString &value);
    QString speaker() const { return m_speaker; }
    void setSpeaker(const QString &value);
    QString language() const { return m_language; }
    void setLanguage(const QString &value);
    QString style() const { return m_style; }
    void setStyle(const QString &value);
    QString error() const { return m_error; }

    static QVariantList languageOptions();
    static QVariantList styleOptions();

    // The form map {title, speaker, language, style} (texts trimmed), or null
    // when creating with a blank title (the error text is then set).
    Q_INVOKABLE QVariant confirm();

signals:
    void changed();

private:
    bool m_create = false;
    QString m_title, m_speaker, m_error;
    QString m_language = QStringLiteral("th");
    QString m_style = QStringLiteral("exec");
};

} // namespace quillory::app
