#pragma once

#include "clock.h"

#include <QJsonArray>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quillory::app {

// The addresses typed so far: every non-empty part split at runs of
// whitespace, commas and semicolons, lower-cased.
QStringList typedAddresses(const QString &text);
// The part after the last separator ("" when the text ends with one).
QString lastToken(const QString &text);
// The text once `email` was picked: cut after the last separator, then the
// address and ", ".
QString pickedText(const QString &text, const QString &email);

// The suggestion behaviour of an e-mail entry field: after every change of
// its text and whenever it gains focus, known addresses for the last token
// are asked for (200 ms after the last key; at once for an empty token),
// and only the latest request's reply is shown.
class EmailSuggester : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The first five suggestions, each {name, email, source, label, detail,
    // sourceText, initial}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // Follows the field's focus; a request due while it is false is not sent.
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)

public:
    explicit EmailSuggester(QObject *parent = nullptr);
    ~EmailSuggester() override;

    QVariantList rows() const;
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    void setClock(Clock *clock) { m_clock = clock; }
    // Every suggestion of the last reply that passed the filter.
    QJsonArray suggestions() const { return m_suggestions; }

    static constexpr int kTypingDelayMs = 200;
    static constexpr int kShownRows = 5;

    // The field's text changed, or the field gained focus with this text.
    Q_INVOKABLE void typed(const QString &text);
    // The text after picking row `row`; the caller writes it into its field.
    Q_INVOKABLE QString pick(int row) const;

signals:
    void rowsChanged();
    void focusedChanged();

private:
    Clock &clock() const;
    void ask(int seq, QString text);

    Clock *m_clock = nullptr;
    Clock::TimerId m_timer = 0;
    int m_seq = 0;
    bool m_focused = false;
    QString m_text;
    QJsonArray m_suggestions;
};

} // namespace quillory::app
