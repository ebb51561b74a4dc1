#include "i18n.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcI18n, "quillory.i18n")

namespace quillory::app {

I18n::I18n(QObject *parent) : QObject(parent) {}

I18n &I18n::instance()
{
    static I18n *self = new I18n();
    return *self;
}

I18n *I18n::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

bool I18n::load(const QString &lang)
{
    QFile file(QStringLiteral(":/assets/i18n/%1.json").arg(lang));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcI18n) << "no string table for" << lang;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcI18n) << "unreadable string table for" << lang << error.errorString();
        return false;
    }
    QHash<QString, QString> table;
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it)
        table.insert(it.key(), it.value().toString());
    m_table = std::move(table);
    m_lang = lang;
    emit langChanged();
    return true;
}

QString I18n::tr(const QString &key, const QVariantMap &params) const
{
    const auto it = m_table.constFind(key);
    QString text = it == m_table.cend() ? key : it.value();
    for (auto p = params.cbegin(); p != params.cend(); ++p)
        text.replace(QLatin1Char('{') + p.key() + QLatin1Char('}'), p.value().toString());
    return text;
}

QString tr(const QString &key, const QVariantMap &params)
{
    return I18n::instance().tr(key, params);
}

} // namespace quillory::app
