/*
 * Exercises the app's I18n through a fresh TestServices per test: the start language picked from
 * the stored choice and the device locale, lookups with parameters, plural forms, and switching
 * languages at run time. Lookups go through the free function tr, which reads the current set's
 * table. Switching also moves the default QLocale and Qt's own translated texts, and stores the
 * choice in the set's preferences. main builds a QCoreApplication and calls initAppLibrary before
 * any test runs.
 */
#include "app_main.h"
#include "app_services.h"
#include "i18n.h"
#include "prefs.h"
#include "support/test_services.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "shorthands.h"
#include <optional>

using namespace quillory::app;

class TestI18n : public QObject {
    Q_OBJECT

private slots:
    // A new set per test, so each starts with no stored language and nothing loaded.
    void init() { m_services.emplace(); }
    void cleanup() { m_services.reset(); }

    // A stored language that loads wins; otherwise the device's language is used when supported
    // and th when not, so fr_FR gives th. Only the language part counts: zh_TW gives zh.
    void startLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device fr -> th") << QString() << "fr_FR"
                                         << "th";
        QTest::newRow("device ja -> ja") << QString() << "ja_JP"
                                         << "ja";
        QTest::newRow("device zh_TW -> zh") << QString() << "zh_TW"
                                            << "zh";
        QTest::newRow("stored en wins over device ja") << "en"
                                                       << "ja_JP"
                                                       << "en";
        // A stored code that cannot be loaded falls through to the device rule as if nothing were
        // stored.
        QTest::newRow("unloadable stored -> device") << "xx"
                                                     << "de_DE"
                                                     << "de";
        QTest::newRow("unloadable stored, device fr -> th") << "xx"
                                                            << "fr_FR"
                                                            << "th";
    }
    void startLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, device);
        QFETCH(QString, expected);
        if (!stored.isEmpty())
            services().prefs().set(QStringLiteral("lang"), stored);
        // init is a coroutine; waitFor runs it to completion here.
        QCoro::waitFor(services().i18n().init(QLocale(device)));
        QCOMPARE(services().i18n().lang(), expected);
        // A table is really loaded: a family key has a text of its own.
        QVERIFY(services().i18n().has(QStringLiteral("err_generic")));
        // The default QLocale follows the chosen language too.
        QCOMPARE(QLocale().name().left(2), expected);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("expected");
        // A missing key shows the key itself; a parameter with no placeholder is ignored, and a
        // placeholder with no parameter, {file} here, stays in the text.
        QTest::newRow("missing key shows the key") << "no_such_key" << QVariantMap() << "no_such_key";
        QTest::newRow("parameter without placeholder changes nothing")
            << "ui_en" << QVariantMap{{QStringLiteral("n"), 3}} << "English";
        QTest::newRow("placeholder without parameter stays")
            << "notif_file_added_solo" << QVariantMap{{QStringLiteral("by"), QStringLiteral("Ann")}}
            << "Ann added the file “{file}”";
        // A right-to-left name is isolated, so that it cannot reorder the
        // rest of the sentence; bidi controls never reach the text.
        const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
        // The name is wrapped in FSI (U+2068) and PDI (U+2069); Ann in the other rows is left
        // unwrapped.
        QTest::newRow("right-to-left name isolated")
            << "notif_file_shared"
            << QVariantMap{{QStringLiteral("by"), QStringLiteral("\u05d0\u05d1\u05d9")},
                   {QStringLiteral("file"), QStringLiteral("a.pdf")}}
            << fsi + QStringLiteral("\u05d0\u05d1\u05d9") + pdi + QStringLiteral(" shared the file “a.pdf” with you");
        // The right-to-left override U+202E is removed from the file name, not isolated.
        QTest::newRow("override dropped") << "notif_file_shared"
                                          << QVariantMap{{QStringLiteral("by"), QStringLiteral("Ann")},
                                                 {QStringLiteral("file"), QStringLiteral("fdp\u202e.exe")}}
                                          << "Ann shared the file “fdp.exe” with you";
        // The key is absent and so is its own template; 1234 appears with no group separator in
        // both places.
        QTest::newRow("numbers unchanged")
            << "{n} of {n}" << QVariantMap{{QStringLiteral("n"), 1234}} << "1234 of 1234";
    }
    void lookups()
    {
        QFETCH(QString, key);
        QFETCH(QVariantMap, params);
        QFETCH(QString, expected);
        // load is synchronous and returns whether the table loaded.
        QVERIFY(services().i18n().load(QStringLiteral("en")));
        QCOMPARE(quillory::app::tr(key, params), expected);
    }

    // Languages with a singular take its form for exactly one; the others
    // have one text for every number.
    void pluralForms_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("n");
        QTest::addColumn<QString>("expected");
        // In English 1 takes the singular and 0 the plural; the text "1" counts as one, while 1.5
        // takes the plural.
        QTest::newRow("en 1") << "en"
                              << "sessions_n" << QVariant(1) << "1 session";
        QTest::newRow("en 0") << "en"
                              << "sessions_n" << QVariant(0) << "0 sessions";
        QTest::newRow("en 2") << "en"
                              << "create_n" << QVariant(2) << "Create 2 tasks";
        QTest::newRow("en 1 create") << "en"
                                     << "create_n" << QVariant(1) << "Create 1 task";
        QTest::newRow("en 1 as text") << "en"
                                      << "tasks_created" << QVariant(QStringLiteral("1")) << "1 task created";
        QTest::newRow("en 1.5") << "en"
                                << "tasks_created" << QVariant(1.5) << "1.5 tasks created";
        QTest::newRow("de 1") << "de"
                              << "tasks_created" << QVariant(1) << "1 Aufgabe erstellt";
        QTest::newRow("de 3") << "de"
                              << "tasks_created" << QVariant(3) << "3 Aufgaben erstellt";
        // Thai has a single form, used for 1 as well.
        QTest::newRow("th 1") << "th"
                              << "tasks_created" << QVariant(1) << "สร้างแล้ว 1 งาน";
    }
    void pluralForms()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QVariant, n);
        QFETCH(QString, expected);
        QVERIFY(services().i18n().load(lang));
        QCOMPARE(quillory::app::tr(key, {{QStringLiteral("n"), n}}), expected);
    }

    // Without n the general form is returned with {n} still in it. With n = 1 the retention notice
    // takes its singular, while the shown number comes from d.
    void pluralWithoutNTakesTheGeneralForm()
    {
        QVERIFY(services().i18n().load(QStringLiteral("en")));
        QCOMPARE(quillory::app::tr(QStringLiteral("sessions_n")), QStringLiteral("{n} sessions"));
        QCOMPARE(quillory::app::tr(QStringLiteral("audio_retention_notice"),
                     {{QStringLiteral("d"), QStringLiteral("1")}, {QStringLiteral("n"), 1}}),
            QStringLiteral("Recordings are kept for 1 day"));
    }

    void placeholderTwice()
    {
        // The key is absent, so its own text is the template.
        QCOMPARE(quillory::app::tr(QStringLiteral("{n} of {n}"), {{QStringLiteral("n"), 3}}), QStringLiteral("3 of 3"));
    }

    // The language already loaded, one without a table and an empty code must all be refused.
    void setLangIgnores_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("current") << "th";
        QTest::newRow("unsupported") << "fr";
        QTest::newRow("empty") << "";
    }
    // A refused code makes setLang return false and changes nothing: no load, no langChanged, no
    // stored preference, th stays.
    void setLangIgnores()
    {
        QFETCH(QString, code);
        QVERIFY(services().i18n().load(QStringLiteral("th")));
        QSignalSpy loads(&services().i18n(), &I18n::tableLoaded);
        QSignalSpy changes(&services().i18n(), &I18n::langChanged);
        QVERIFY(!QCoro::waitFor(services().i18n().setLang(code)));
        QCOMPARE(loads.count(), 0);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!services().prefs().has(QStringLiteral("lang")));
        QCOMPARE(services().i18n().lang(), QStringLiteral("th"));
    }

    // The cancel column holds Qt's own translation of its Cancel button for each language.
    void setLangSwitches_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cancel"); // Qt's own text for a standard button
        QTest::newRow("en") << "en"
                            << "Cancel";
        QTest::newRow("de") << "de"
                            << "Abbrechen";
        QTest::newRow("ja") << "ja"
                            << "キャンセル";
    }
    // init from fr_FR yields th first, so each row is a real switch: one langChanged, the code
    // stored, the default locale and Qt's own texts moved.
    void setLangSwitches()
    {
        QFETCH(QString, code);
        QFETCH(QString, cancel);
        QCoro::waitFor(services().i18n().init(QLocale(QStringLiteral("fr_FR"))));
        QSignalSpy changes(&services().i18n(), &I18n::langChanged);
        QVERIFY(QCoro::waitFor(services().i18n().setLang(code)));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(services().i18n().lang(), code);
        QCOMPARE(services().prefs().string(QStringLiteral("lang")), code);
        QCOMPARE(QLocale().name().left(2), code);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);

        // The next start uses the stored choice whatever the device says.
        services().i18n().reset();
        // After reset, init with ja_JP must still yield the stored code.
        QCoro::waitFor(services().i18n().init(QLocale(QStringLiteral("ja_JP"))));
        QCOMPARE(services().i18n().lang(), code);
    }

    // Qt ships no Thai catalogue: Qt's texts that the dialogs show come from
    // the string tables, and switching away drops the previous language's.
    void thaiQtTextsComeFromTheTables()
    {
        // Switching through de first shows the German Cancel is dropped; Help, which the tables
        // here do not provide, stays untranslated.
        QVERIFY(QCoro::waitFor(services().i18n().setLang(QStringLiteral("de"))));
        QVERIFY(QCoro::waitFor(services().i18n().setLang(QStringLiteral("th"))));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), services().i18n().t("qt_cancel"));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Help"), QStringLiteral("Help"));
    }

private:
    // Optional so init and cleanup decide when each set is built and destroyed.
    std::optional<quillory::test::TestServices> m_services;
};

// Built by hand instead of QTEST_MAIN so initAppLibrary runs before the tests.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initAppLibrary();
    TestI18n test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_i18n.moc"
