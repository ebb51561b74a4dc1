#include "i18n.h"

#include "app_log.h"
#include "fill_params.h"
#include "prefs.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace quillory::app {
namespace {
const QString kLangPref = QStringLiteral("lang");
const QString kDefaultLang = QStringLiteral("th");

QString tableText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// Where a plural form of `key` is kept in the table: no key of a table
// holds the separator.
QString formKey(const QString &key, const QString &form)
{
    return key + QChar(0x1F) + form;
}

// The plural form ("one" or "other") of the number `n` in `lang`: "one" for
// exactly 1 in English and German; the other languages have one form.
QString pluralForm(const QString &lang, const QVariant &n)
{
    bool ok = false;
    const double value = n.toDouble(&ok);
    const bool oneForm = lang == QLatin1String("en") || lang == QLatin1String("de");
    return oneForm && ok && value == 1.0 ? QStringLiteral("one") : QStringLiteral("other");
}
} // namespace

I18n::I18n(Prefs &prefs, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
{
}

QStringList I18n::supported()
{
    return {
        QStringLiteral("th"), QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("ja"), QStringLiteral("de")};
}

QCoro::Task<void> I18n::init(QLocale device)
{
    const QString stored = m_prefs.string(kLangPref);
    const QString deviceLang = QLocale::languageToCode(device.language());
    const QString fallback = supported().contains(deviceLang) ? deviceLang : kDefaultLang;
    // A stored choice is taken as it stands; when its table is missing (an
    // old or hand-edited preference) start-up carries on with the device choice.
    if (!stored.isEmpty() && load(stored))
        co_return;
    if (!stored.isEmpty())
        qCWarning(lcI18n) << "stored language" << stored << "cannot be loaded; using" << fallback;
    if (!load(fallback) && fallback != kDefaultLang)
        load(kDefaultLang);
    co_return;
}

QCoro::Task<bool> I18n::setLang(QString code)
{
    if (!supported().contains(code) || code == m_lang)
        co_return false;
    if (!load(code))
        co_return false;
    m_prefs.set(kLangPref, code);
    co_return true;
}

void I18n::switchTo(const QString &code)
{
    // Not awaited by anyone: the language object may go first.
    [](QPointer<I18n> self, QString c) -> QCoro::Task<void> {
        if (self)
            co_await self->setLang(c);
    }(this, code);
}

bool I18n::load(const QString &code)
{
    QFile file(QStringLiteral(":/assets/i18n/%1.json").arg(code));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcI18n) << "no string table for" << code;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcI18n) << "unreadable string table for" << code << error.errorString();
        return false;
    }
    QHash<QString, QString> table;
    const QJsonObject obj = doc.object();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const QJsonObject forms = it.value().toObject();
        if (it.value().isObject() && forms.value(QLatin1String("other")).isString()) {
            // Plural forms: the key holds the general ("other") text, and each
            // form is kept beside it under the key and the form's name.
            table.insert(it.key(), forms.value(QLatin1String("other")).toString());
            for (auto f = forms.begin(); f != forms.end(); ++f)
                table.insert(formKey(it.key(), f.key()), tableText(f.value()));
            continue;
        }
        table.insert(it.key(), tableText(it.value()));
    }
    emit tableLoaded(code);
    // The table is in place before the language changes, so no listener sees
    // the new language with the old texts.
    m_table = std::move(table);
    m_lang = code;
    applyToolkitLanguage();
    emit langChanged();
    return true;
}

void I18n::applyToolkitLanguage()
{
    // Dates, numbers and month names follow the interface language.
    QLocale::setDefault(QLocale(m_lang));
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    // Qt's own texts (standard dialogs, context menus) in the same language.
    if (!m_toolkit)
        m_toolkit = std::make_unique<ToolkitTexts>(*this);
    m_toolkit->install(m_lang);
    if (m_engine)
        m_engine->retranslate();
}

void I18n::reset()
{
    m_table.clear();
    m_lang = kDefaultLang;
    if (m_toolkit)
        m_toolkit->remove();
    QLocale::setDefault(QLocale(QLocale::C));
    emit langChanged();
}

QString I18n::t(const QString &key, const QVariantMap &params) const
{
    const auto it = m_table.constFind(key);
    QString text = it == m_table.cend() ? key : it.value();
    // A key with plural forms takes the form of `n` (without an `n`: the
    // general text).
    if (it != m_table.cend() && params.contains(QStringLiteral("n"))) {
        const auto form = m_table.constFind(formKey(key, pluralForm(m_lang, params.value(QStringLiteral("n")))));
        if (form != m_table.cend())
            text = form.value();
    }
    return fillParams(text, params);
}

} // namespace quillory::app
