/*
 * Drives an e-mail field's suggestions. typed() stores the text, cancels any pending timer and
 * schedules a lookup of the last token on the clock. The timer calls ask() only while the field is
 * focused. ask() queries suggestUsers in a coroutine and drops addresses that are already typed.
 * m_seq is bumped on each typed() call, so only the newest reply replaces m_suggestions. rows()
 * shapes the first few suggestions for display, and pick() rewrites the text with the chosen
 * address.
 */
#include "email_suggest.h"

#include "api.h"
#include "app_services.h"
#include "i18n.h"
#include "settings_rules.h"

#include "shorthands.h"
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

namespace quillory::app {
namespace {
const QRegularExpression &separators()
{
    // A single static instance, shared by typedAddresses and lastToken.
    static const QRegularExpression re(QStringLiteral("[\\s,;]+"));
    return re;
}
} // namespace

QStringList typedAddresses(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(separators(), Qt::SkipEmptyParts))
        out << part.toLower();
    return out;
}

QString lastToken(const QString &text)
{
    // Without SkipEmptyParts, split always yields at least one part. For example, "a@x, " gives
    // ["a@x", ""], so the last token is "".
    return text.split(separators()).constLast();
}

QString pickedText(const QString &text, const QString &email)
{
    // The last separator of any kind, so that addresses pasted with tabs or
    // line breaks keep those before the last.
    static const QRegularExpression one(QStringLiteral("[\\s,;]"));
    const qsizetype cut = text.lastIndexOf(one);
    return (cut < 0 ? QString() : text.left(cut + 1)) + email + QStringLiteral(", ");
}

EmailSuggester::EmailSuggester(QObject *parent)
    : QObject(parent)
{
}

EmailSuggester::~EmailSuggester()
{
    // Cancels a pending lookup so that its callback, which captures `this`, does not fire after
    // destruction.
    clock().cancel(m_timer);
}

Clock &EmailSuggester::clock() const
{
    // A clock given through setClock wins; otherwise the services' clock is used.
    return m_clock ? *m_clock : services().clock();
}

void EmailSuggester::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    emit focusedChanged();
}

QVariantList EmailSuggester::rows() const
{
    QVariantList out;
    // Capped at kShownRows (5); suggestions() still returns every kept entry.
    for (int i = 0; i < qMin(int(m_suggestions.size()), kShownRows); ++i) {
        const QJsonObject s = m_suggestions.at(i).toObject();
        const QString name = s.value(QLatin1String("name")).toString();
        const QString email = s.value(QLatin1String("email")).toString();
        // An unknown source shows its key.
        const QString sourceKey = QStringLiteral("sg_") + s.value(QLatin1String("source")).toString();
        // With no name, the label is the e-mail and the detail is empty. With a name, the label is
        // the name and the detail is the e-mail. The initial is taken from the label.
        out << QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("label"), name.isEmpty() ? email : name},
            {QStringLiteral("detail"), name.isEmpty() ? QString() : email},
            {QStringLiteral("sourceText"), quillory::app::tr(sourceKey)},
            {QStringLiteral("initial"), avatarInitial(name.isEmpty() ? email : name)}};
    }
    return out;
}

void EmailSuggester::typed(const QString &text)
{
    m_text = text;
    clock().cancel(m_timer);
    // Captured now: any later typed() call bumps m_seq, so this request's reply is then ignored.
    const int seq = ++m_seq;
    const QString token = lastToken(text);
    // An empty token (empty text, or text ending in a separator) is asked for at once; otherwise
    // the lookup waits kTypingDelayMs.
    m_timer = clock().singleShot(token.isEmpty() ? 0 : kTypingDelayMs, this, [this, seq, token] {
        m_timer = 0;
        // Gone out of the field: the rows shown stay as they are.
        if (!m_focused)
            return;
        ask(seq, token.trimmed());
    });
}

void EmailSuggester::ask(int seq, QString text)
{
    // A capture-less lambda whose arguments are taken by value, so self, seq and text live in the
    // coroutine frame across the co_await. `self` turns null if the suggester is destroyed.
    [](QPointer<EmailSuggester> self, int seq, QString text) -> QCoro::Task<> {
        QJsonArray items;
        bool ok = true;
        try {
            auto asking = services().api().suggestUsers(text);
            items = co_await std::move(asking);
        } catch (...) {
            ok = false;
        }
        // The suggester is gone, or a newer typed() call has happened since: the reply is dropped.
        if (!self || seq != self->m_seq)
            co_return;
        QJsonArray kept;
        if (ok) {
            const QStringList typed = typedAddresses(self->m_text);
            for (const QJsonValue &v : std::as_const(items)) {
                if (!typed.contains(v.toObject().value(QLatin1String("email")).toString().toLower()))
                    kept.append(v);
            }
        }
        self->m_suggestions = kept;
        emit self->rowsChanged();
    }(QPointer<EmailSuggester>(this), seq, text);
}

QString EmailSuggester::pick(int row) const
{
    // Rows index the full suggestion list, whose first entries are those rows() shows, in the same
    // order.
    const QString email = m_suggestions.at(row).toObject().value(QLatin1String("email")).toString();
    return pickedText(m_text, email);
}

} // namespace quillory::app
