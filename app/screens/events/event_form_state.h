#pragma once

#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <QCoroQmlTask>
#include <QCoroTask>

#include <functional>
#include <optional>

namespace quillory::app {

class AppServices;
class Clock;
class I18n;

// State of the event form: creates (POST /events) or edits (PUT
// /events/<id>) an event, optionally prefilled from the voice sheet.
class EventFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString venue READ venue WRITE setVenue NOTIFY changed)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY changed)
    // What the voice sheet heard; the heard box shows while it is not empty.
    Q_PROPERTY(QString heard READ heard NOTIFY changed)
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY changed)
    // The chosen day as "yyyy-MM-dd", or "" when none is chosen.
    Q_PROPERTY(QString day READ dayText NOTIFY changed)
    // The date field's text: fmtDate of the chosen day, or "-".
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    // The day the date picker opens on: the chosen day (else today), moved
    // into the picker's range.
    Q_PROPERTY(QString pickerDay READ pickerDay NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Creating with an empty name: the name field takes the focus.
    Q_PROPERTY(bool focusName READ focusName NOTIFY changed)

public:
    // `id`: none to create, else the event to update.
    using Saver = std::function<QCoro::Task<QVariantMap>(std::optional<QString> id, QJsonObject body)>;

    static const QDate kFirstDay; // 2015-01-01
    static const QDate kLastDay; // 2040-01-01

    // The form's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit EventFormState(QObject *parent = nullptr);
    explicit EventFormState(AppServices &services, QObject *parent = nullptr);

    // Sets the form up. `event`: the record to edit (a map) or none;
    // `prefill`: the voice parse result's `event` map or none; `heard`: text
    // or none.
    Q_INVOKABLE void init(const QVariant &event, const QVariant &prefill = {}, const QVariant &heard = {});

    bool editing() const { return m_editing; }
    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QString name() const { return m_name; }
    void setName(const QString &value);
    QString venue() const { return m_venue; }
    void setVenue(const QString &value);
    QString tag() const { return m_tag; }
    void setTag(const QString &value);
    QString heard() const { return m_heard; }
    bool hasDate() const { return m_day.has_value(); }
    std::optional<QDate> day() const { return m_day; }
    QString dayText() const;
    QString dateText() const;
    QString pickerDay() const;
    QString error() const { return m_error; }
    bool busy() const { return m_busy; }
    bool focusName() const { return !editing() && m_name.isEmpty(); }

    // A day picked in the date picker (month 1..12); outside the picker's
    // range or invalid days are ignored.
    Q_INVOKABLE void pickDay(int year, int month, int day);

    // The request body: exactly {name, venue, tag, date, kind}; `date` is
    // local noon of `day` in UTC, or null.
    static QJsonObject buildBody(
        const QString &name, const QString &venue, const QString &tag, std::optional<QDate> day, const QString &kind);

    // Validates and sends. Returns the saved record, or none when the name is
    // blank or the request failed (the error text is set; entries stay).
    QCoro::Task<std::optional<QVariantMap>> submit();
    // submit() for QML: resolves with the saved record or null.
    Q_INVOKABLE QCoro::QmlTask save();

    void setSaver(Saver saver) { m_saver = std::move(saver); }

signals:
    void changed();
    void saved(const QVariantMap &event);

private:
    Clock &m_clock;
    I18n &m_i18n;
    Saver m_saver;
    bool m_editing = false;
    QString m_eventId;
    QString m_kind = QStringLiteral("EVENT");
    QString m_name, m_venue, m_tag, m_heard, m_error;
    std::optional<QDate> m_day;
    bool m_busy = false;
    bool m_nameError = false; // m_error is the blank-name message
};

} // namespace quillory::app
