// Keeps the string tables honest: every key the code names literally and
// every member of the key families built at run time has a text in all five
// merged tables, and the texts of one key agree on their placeholders.
#include "app_main.h"

#include "shorthands.h"
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace quillory::app;

namespace {
// Defined below the test class: moc cannot read the raw-string patterns.
extern const QStringList kLangs;
// Defined after the class together with kLangs.
QStringList familyKeys();
QMap<QString, QString> literalKeys();
QSet<QString> placeholders(const QString &text);
// A member's text, or its general form when it has plural forms.
QString otherForm(const QJsonValue &member)
{
    // A plural entry gives its "other" text; a value that is neither string nor object gives an
    // empty string, which the checks treat as missing.
    return member.isObject() ? member.toObject().value(QLatin1String("other")).toString() : member.toString();
}
} // namespace

// initTestCase loads every table into m_tables; the three checks then read only those copies.
class TestI18nKeys : public QObject {
    Q_OBJECT

private slots:
    // Reads :/assets/i18n/<lang>.json for each of the five languages; a table that cannot be
    // opened, is not valid JSON or is not an object fails here, naming the language.
    void initTestCase()
    {
        for (const QString &lang : kLangs) {
            QFile file(QStringLiteral(":/assets/i18n/%1.json").arg(lang));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(lang));
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && doc.isObject(), qPrintable(lang));
            m_tables.insert(lang, doc.object());
        }
    }

    // Without this check a pattern that matched nothing would let everyUsedKeyHasTexts pass with
    // no rows.
    void scannerFindsKnownUses()
    {
        // Guards the scanner itself: QML and C++ uses in app/ are found.
        const auto keys = literalKeys();
        QVERIFY(keys.size() > 5);
        QVERIFY(std::any_of(
            keys.cbegin(), keys.cend(), [](const QString &where) { return where.endsWith(QLatin1String(".qml")); }));
    }

    // One row per literal key, labelled with the first file that names it, then one per family
    // key, labelled "key family".
    void everyUsedKeyHasTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("where");
        const auto literal = literalKeys();
        for (auto it = literal.cbegin(); it != literal.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
        for (const QString &key : familyKeys())
            QTest::newRow(qPrintable(QStringLiteral("family ") + key)) << key << QStringLiteral("key family");
    }
    // The text must be non-blank after trimming in every language; for plural entries only "other"
    // is checked here.
    void everyUsedKeyHasTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, where);
        for (const QString &lang : kLangs) {
            const QJsonValue v = m_tables.value(lang).value(key);
            QVERIFY2(!otherForm(v).trimmed().isEmpty(),
                qPrintable(QStringLiteral("%1 (%2) has no %3 text").arg(key, where, lang)));
        }
    }

    // Plural forms only where the language has them, each a text, with no
    // placeholder that the general ("other") form lacks.
    void pluralFormsAreWellFormed()
    {
        // Only en and de may carry plural forms.
        const QSet<QString> withForms = {QStringLiteral("en"), QStringLiteral("de")};
        QStringList problems;
        for (const QString &lang : kLangs) {
            const QJsonObject table = m_tables.value(lang);
            for (auto it = table.begin(); it != table.end(); ++it) {
                if (it.value().isString())
                    continue;
                const QJsonObject forms = it.value().toObject();
                // Flags an object in any other language, and any value that is neither string nor
                // object.
                if (!withForms.contains(lang) || !it.value().isObject())
                    problems << QStringLiteral("%1: forms in %2").arg(it.key(), lang);
                // Exactly one and other are allowed; keys() comes back sorted, so this order is
                // fixed.
                if (forms.keys() != QStringList{QStringLiteral("one"), QStringLiteral("other")})
                    problems << QStringLiteral("%1 (%2): forms %3").arg(it.key(), lang, forms.keys().join(u','));
                const QSet<QString> general = placeholders(otherForm(it.value()));
                for (auto f = forms.begin(); f != forms.end(); ++f) {
                    if (!f.value().isString() || f.value().toString().trimmed().isEmpty())
                        problems << QStringLiteral("%1 (%2): empty form %3").arg(it.key(), lang, f.key());
                    // A form may drop a placeholder of "other" but not add one: a singular without
                    // {n} passes, one with {by} that "other" lacks fails.
                    if (!general.contains(placeholders(f.value().toString())))
                        problems
                            << QStringLiteral("%1 (%2): form %3 has its own placeholder").arg(it.key(), lang, f.key());
                }
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Every key seen in any table must exist in all five, and the general forms of one key must
    // use the same placeholder names.
    void tablesAgree()
    {
        QSet<QString> all;
        for (const QJsonObject &table : std::as_const(m_tables))
            for (auto it = table.begin(); it != table.end(); ++it)
                all.insert(it.key());
        QStringList problems;
        for (const QString &key : std::as_const(all)) {
            QMap<QString, QSet<QString>> used;
            for (const QString &lang : kLangs) {
                const QJsonObject table = m_tables.value(lang);
                if (!table.contains(key)) {
                    problems << QStringLiteral("%1: missing in %2").arg(key, lang);
                    continue;
                }
                used.insert(lang, placeholders(otherForm(table.value(key))));
            }
            // Each language is compared with every other in both directions, so a name present in
            // de only is reported against all four others.
            for (auto a = used.cbegin(); a != used.cend(); ++a)
                for (auto b = used.cbegin(); b != used.cend(); ++b)
                    for (const QString &name : a.value())
                        if (!b.value().contains(name))
                            problems << QStringLiteral("%1: {%2} in %3 but not in %4").arg(key, name, a.key(), b.key());
        }
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

private:
    // Language code to its parsed table, filled once by initTestCase.
    QMap<QString, QJsonObject> m_tables;
};

namespace {
extern const QStringList kLangs;
// th, en, zh, ja and de; the same list builds the ui_ family keys.
const QStringList kLangs
    = {QStringLiteral("th"), QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("ja"), QStringLiteral("de")};

// withPrefix("kind_", {"STUDY"}, "_hint") gives {"kind_STUDY_hint"}.
QStringList withPrefix(const QString &prefix, const QStringList &values, const QString &suffix = {})
{
    QStringList out;
    for (const QString &v : values)
        out << prefix + v + suffix;
    return out;
}

// Keys that the program builds from values at run time.
QStringList familyKeys()
{
    // The same status names build both st_ and wait_ keys, each family with extra members of its
    // own.
    const QStringList statuses
        = {QStringLiteral("NEW"), QStringLiteral("RECORDING"), QStringLiteral("QUEUED"), QStringLiteral("TRANSCRIBING"),
            QStringLiteral("SUMMARIZING"), QStringLiteral("DONE"), QStringLiteral("FAILED")};
    const QStringList kinds = {QStringLiteral("MEETING"), QStringLiteral("EVENT"), QStringLiteral("INTERVIEW"),
        QStringLiteral("STUDY"), QStringLiteral("CONVERSATION"), QStringLiteral("PERSONAL"), QStringLiteral("OTHER")};
    // Error codes of the service and the client that reach errText.
    const QStringList errors = {QStringLiteral("network"), QStringLiteral("request_failed"), QStringLiteral("generic"),
        QStringLiteral("pending_approval"), QStringLiteral("invalid_credentials"), QStringLiteral("too_many_attempts"),
        QStringLiteral("event_recording"), QStringLiteral("not_recording"), QStringLiteral("voice_not_heard"),
        QStringLiteral("tts_failed"), QStringLiteral("google_auth_required"), QStringLiteral("invalid_email"),
        QStringLiteral("invalid_social_token")};
    QStringList keys;
    keys << withPrefix(QStringLiteral("err_"), errors);
    keys << withPrefix(QStringLiteral("st_"), statuses) << QStringLiteral("st_working");
    keys << withPrefix(QStringLiteral("wait_"), statuses) << QStringLiteral("wait_PREPARING")
         << QStringLiteral("wait_working");
    // Gives ui_th, ui_en, ui_zh, ui_ja and ui_de.
    keys << withPrefix(QStringLiteral("ui_"), kLangs);
    keys << withPrefix(QStringLiteral("kind_"), kinds)
         << withPrefix(QStringLiteral("kind_"), kinds, QStringLiteral("_hint"))
         << withPrefix(QStringLiteral("kind_"), kinds, QStringLiteral("_ph"));
    keys << withPrefix(QStringLiteral("login_"),
        {QStringLiteral("browser"), QStringLiteral("google"), QStringLiteral("apple"), QStringLiteral("outlook")});
    keys << withPrefix(QStringLiteral("role_"), {QStringLiteral("OWNER"), QStringLiteral("MEMBER")});
    keys << withPrefix(QStringLiteral("task_status_"),
        {QStringLiteral("TODO"), QStringLiteral("IN_PROGRESS"), QStringLiteral("DONE"), QStringLiteral("CANCELLED")});
    keys << withPrefix(QStringLiteral("notif_"),
        {QStringLiteral("file_added"), QStringLiteral("file_shared"), QStringLiteral("event_shared"),
            QStringLiteral("session_failed"), QStringLiteral("file_added_solo")});
    const QStringList accounts = {QStringLiteral("personal"), QStringLiteral("org")};
    keys << withPrefix(QStringLiteral("acct_"), accounts)
         << withPrefix(QStringLiteral("acct_"), accounts, QStringLiteral("_hint"));
    keys << withPrefix(QStringLiteral("lang_"),
        {QStringLiteral("th"), QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("ja"), QStringLiteral("de"),
            QStringLiteral("auto")});
    keys << withPrefix(
        QStringLiteral("style_"), {QStringLiteral("exec"), QStringLiteral("detailed"), QStringLiteral("article")});
    return keys;
}

// Literal keys in the sources under app/: C++ tr("k") in any of its
// spellings (qualified, QStringLiteral, u"") and QML I18n.tr("k").
QMap<QString, QString> literalKeys()
{
    // The lookbehind rejects a word character or dot before tr, so xtr( and obj.tr( are skipped
    // while App::tr( matches through the qualifier group; the key may be wrapped in
    // QStringLiteral(, QLatin1String( or carry a u prefix, and must be followed by a comma or
    // closing parenthesis. tr(QStringLiteral("err_generic"), p) captures err_generic.
    static const QRegularExpression cpp(QStringLiteral(
        R"re((?<![\w.])(?:[\w:]*::)?tr\(\s*(?:QStringLiteral\(\s*|QLatin1String\(\s*|u)?"([A-Za-z0-9_.]+)"\s*\)?\s*[,)])re"));
    // Only the I18n.tr form, with either kind of quote.
    static const QRegularExpression qml(QStringLiteral(R"re(\bI18n\.tr\(\s*["']([A-Za-z0-9_.]+)["']\s*[,)])re"));
    // Key to the first file naming it, as a path relative to the source folder.
    QMap<QString, QString> keys; // key -> first file naming it
    // Searches .cpp, .h and .qml files below app/, in all subfolders; a file that cannot be opened
    // is skipped.
    QDirIterator it(QStringLiteral(QUILLORY_SOURCE_DIR "/app"),
        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // QML files use the QML pattern, all others the C++ one.
        const QRegularExpression &re = path.endsWith(QLatin1String(".qml")) ? qml : cpp;
        for (auto m = re.globalMatch(text); m.hasNext();) {
            const QString key = m.next().captured(1);
            // Only the first file visited is kept; the stored path drops the source folder and the
            // slash after it.
            if (!keys.contains(key))
                keys.insert(key, path.mid(QStringLiteral(QUILLORY_SOURCE_DIR).size() + 1));
        }
    }
    return keys;
}

// Names inside braces, each once: "{n} of {n}" gives {n}.
QSet<QString> placeholders(const QString &text)
{
    // Names allow letters, digits and underscores, so a brace holding other characters is not a
    // placeholder.
    static const QRegularExpression re(QStringLiteral(R"(\{([A-Za-z0-9_]+)\})"));
    QSet<QString> out;
    for (auto m = re.globalMatch(text); m.hasNext();)
        out.insert(m.next().captured(1));
    return out;
}
} // namespace

// Hand-written so initAppLibrary runs before the tables are read from the resources.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initAppLibrary();
    TestI18nKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_i18n_keys.moc"
