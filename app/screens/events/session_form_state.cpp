/*
 * Keeps the session form's four fields and its one error text for QML. init() fills the fields
 * from a session record, falling back to the "th" language and the "exec" style. Each setter emits
 * changed() only when the value really differs. confirm() checks the title and returns the trimmed
 * values as a map, or a null variant with the error set. The option lists are rebuilt from fixed
 * value and label-key pairs on each call.
 */
#include "session_form_state.h"

#include "i18n.h"
#include "shorthands.h"

namespace quillory::app {
namespace {
// Only a value held as a string counts. A missing key, a null or a number gives the fallback, so a
// record with a numeric title still yields an empty title.
QString textOr(const QVariantMap &map, const QString &key, const QString &fallback)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

// Each pair becomes a {value, labelKey} map in the given order, and both strings are read as
// Latin-1.
QVariantList options(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QVariantList list;
    for (const auto &[value, label] : pairs)
        list << QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)},
            {QStringLiteral("labelKey"), QString::fromLatin1(label)}};
    return list;
}
} // namespace

SessionFormState::SessionFormState(QObject *parent)
    : QObject(parent)
{
}

void SessionFormState::init(bool create, const QVariant &session)
{
    // A session that is not a map, such as the default empty variant, gives an empty record, so
    // every field takes its fallback.
    const QVariantMap record = session.toMap();
    m_create = create;
    m_title = textOr(record, QStringLiteral("title"), {});
    m_speaker = textOr(record, QStringLiteral("speaker"), {});
    m_language = textOr(record, QStringLiteral("language"), QStringLiteral("th"));
    m_style = textOr(record, QStringLiteral("style"), QStringLiteral("exec"));
    // Clearing here drops a message left from an earlier use of the same object.
    m_error.clear();
    emit changed();
}

void SessionFormState::setTitle(const QString &value)
{
    if (value != m_title) {
        m_title = value;
        m_error.clear(); // the only error is about the title
        emit changed();
    }
}

void SessionFormState::setSpeaker(const QString &value)
{
    if (value != m_speaker) {
        m_speaker = value;
        emit changed();
    }
}

void SessionFormState::setLanguage(const QString &value)
{
    if (value != m_language) {
        m_language = value;
        emit changed();
    }
}

void SessionFormState::setStyle(const QString &value)
{
    if (value != m_style) {
        m_style = value;
        emit changed();
    }
}

QVariantList SessionFormState::languageOptions()
{
    return options({{"th", "lang_th"}, {"en", "lang_en"}, {"zh", "lang_zh"}, {"ja", "lang_ja"}, {"de", "lang_de"},
        {"auto", "lang_auto"}});
}

QVariantList SessionFormState::styleOptions()
{
    return options({{"exec", "style_exec"}, {"detailed", "style_detailed"}, {"article", "style_article"}});
}

QVariant SessionFormState::confirm()
{
    const QString title = m_title.trimmed();
    // Only creation needs a title. When editing, a blank title passes and comes back as an empty
    // string.
    if (m_create && title.isEmpty()) {
        m_error = app::tr(QStringLiteral("err_title_required"));
        emit changed();
        // QML reads this as null, which is how the caller tells a refusal from a form map.
        return QVariant::fromValue(nullptr);
    }
    // Only the free-text fields are trimmed; language and style are returned exactly as they were
    // set.
    return QVariantMap{
        {QStringLiteral("title"), title},
        {QStringLiteral("speaker"), m_speaker.trimmed()},
        {QStringLiteral("language"), m_language},
        {QStringLiteral("style"), m_style},
    };
}

} // namespace quillory::app
