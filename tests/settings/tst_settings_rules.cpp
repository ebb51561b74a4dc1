// The settings area's rules without a screen: size texts, avatars, the
// service's web addresses, the storage bar, the team row, the microphone
// options and the team list's fixed labels.
#include "settings_rules.h"
#include "team_screen_state.h"

#include <QJsonDocument>
#include <QTest>

using namespace quillory::app;

// Each slot calls a free rule function or a static label lookup directly, so no services, fixture
// or event loop are needed and the guiless main suffices.
class TestSettingsRules : public QObject {
    Q_OBJECT

private slots:
    // Sizes under 1073741824 bytes show as whole MB of 1048576 bytes, rounded half up; from there
    // on they show as GB with one decimal. 524288 bytes is 0.5 MB and gives "1 MB"; 1342177280
    // bytes is 1.25 GB and gives "1.3 GB".
    void sizes_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0 MB";
        QTest::newRow("half a MB rounds up") << 524288.0 << "1 MB";
        QTest::newRow("one and a half MB") << 1572864.0 << "2 MB";
        // One byte short of the GB threshold is 1023.999... MB, which rounds to "1024 MB": the
        // unit is chosen from the byte count, not from the rounded figure.
        QTest::newRow("just below a GB") << 1073741823.0 << "1024 MB";
        QTest::newRow("one GB") << 1073741824.0 << "1.0 GB";
        QTest::newRow("1.25 GB rounds up") << 1342177280.0 << "1.3 GB";
        QTest::newRow("1.5 GB") << 1610612736.0 << "1.5 GB";
        QTest::newRow("ten GB") << 10737418240.0 << "10.0 GB";
    }
    void sizes()
    {
        QFETCH(double, bytes);
        QFETCH(QString, text);
        QCOMPARE(sizeText(bytes), text);
    }

    // A whole value prints with no decimal part even when the JSON wrote it as 412.0, a fraction
    // keeps its digits, and an absent or null value prints as "0".
    void numbers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << R"({"v":412})"
                               << "412";
        QTest::newRow("whole as a float") << R"({"v":412.0})"
                                          << "412";
        QTest::newRow("fraction") << R"({"v":12.5})"
                                  << "12.5";
        QTest::newRow("absent") << R"({})"
                                << "0";
        QTest::newRow("null") << R"({"v":null})"
                              << "0";
    }
    void numbers()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        // value() on a missing key gives an undefined QJsonValue, so the absent row exercises
        // undefined while the null row exercises an explicit JSON null.
        QCOMPARE(numberText(QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("v"))), text);
    }

    // The initial is the first user-perceived character, upper-cased, with an empty name giving
    // "?". A base letter keeps its combining marks, so e plus a combining acute becomes E plus the
    // same mark, and an emoji keeps its skin-tone modifier.
    void avatars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("latin") << "ann"
                               << "A";
        QTest::newRow("emoji") << QStringLiteral("😀 Joy") << QStringLiteral("😀");
        QTest::newRow("emoji with skin tone") << QStringLiteral("👍🏽 Team") << QStringLiteral("👍🏽");
        QTest::newRow("thai consonant with vowel mark") << QStringLiteral("นิดา") << QStringLiteral("นิ");
        QTest::newRow("combining accent") << QStringLiteral("e\u0301lise") << QStringLiteral("E\u0301");
    }
    void avatars()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(avatarInitial(name), initial);
    }

    // The language segment goes between origin and page for every language except Thai, and a
    // trailing slash on the origin is not doubled.
    void webPages_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("url");
        QTest::newRow("thai has no segment") << "https://svc.example"
                                             << "th"
                                             << "privacy"
                                             << "https://svc.example/privacy";
        QTest::newRow("english") << "https://svc.example"
                                 << "en"
                                 << "privacy"
                                 << "https://svc.example/en/privacy";
        QTest::newRow("german terms") << "https://svc.example"
                                      << "de"
                                      << "terms"
                                      << "https://svc.example/de/terms";
        QTest::newRow("origin with a port and slash") << "http://127.0.0.1:8787/"
                                                      << "en"
                                                      << "support"
                                                      << "http://127.0.0.1:8787/en/support";
    }
    void webPages()
    {
        QFETCH(QString, origin);
        QFETCH(QString, lang);
        QFETCH(QString, page);
        QFETCH(QString, url);
        const QUrl made = servicePageUrl(QUrl(origin), lang, page);
        QCOMPARE(made.toString(), url);
        // Whatever the origin, the page path must never fall under the API prefix.
        QVERIFY(!made.path().contains(QLatin1String("/api")));
    }

    // The fraction is used over quota, capped at 1.0: 25 of 100 is 0.25 and 300 of 100 caps to
    // 1.0. A null quota gives 0, a zero quota divides by 1 so 0.5 used gives 0.5, and a missing
    // used counts as 0.
    void storageBar_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("fraction");
        QTest::newRow("no quota") << R"({"used":500,"quota":null})" << 0.0;
        QTest::newRow("quarter") << R"({"used":25,"quota":100})" << 0.25;
        QTest::newRow("above the quota") << R"({"used":300,"quota":100})" << 1.0;
        QTest::newRow("quota 0 counts as 1") << R"({"used":0.5,"quota":0})" << 0.5;
        QTest::newRow("used absent") << R"({"quota":100})" << 0.0;
    }
    void storageBar()
    {
        QFETCH(QString, json);
        QFETCH(double, fraction);
        QCOMPARE(storageFraction(QJsonDocument::fromJson(json.toUtf8()).object()), fraction);
    }

    // The row shows only for an OWNER whose org is a JSON object; an org member, a user with no
    // org, or an org given as a plain string all hide it.
    void teamRow_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no org") << R"({"role":"OWNER"})" << false;
        QTest::newRow("org member") << R"({"role":"MEMBER","org":{"id":"o1"}})" << false;
        QTest::newRow("org owner") << R"({"role":"OWNER","org":{"id":"o1","kind":"school"}})" << true;
        QTest::newRow("org not a map") << R"({"role":"OWNER","org":"o1"})" << false;
    }
    void teamRow()
    {
        QFETCH(QString, json);
        QFETCH(bool, shown);
        QCOMPARE(isOrgOwner(QJsonDocument::fromJson(json.toUtf8()).object()), shown);
    }

    // The automatic entry comes first with an empty value, so an empty device list still yields
    // one option; devices follow in order with their name as both value and label, putting the
    // second device at index 2.
    void micOptionsStartWithAuto()
    {
        const QVariantList none = micOptions({}, QStringLiteral("Automatic"));
        QCOMPARE(none.size(), 1);
        QCOMPARE(none.first().toMap().value("value").toString(), QString());
        const QVariantList two
            = micOptions({MicDevice{1, QStringLiteral("Built-in"), true}, MicDevice{2, QStringLiteral("USB"), false}},
                QStringLiteral("Automatic"));
        QCOMPARE(two.size(), 3);
        QCOMPARE(two.at(0).toMap().value("label").toString(), QStringLiteral("Automatic"));
        QCOMPARE(two.at(2).toMap().value("value").toString(), QStringLiteral("USB"));
        QCOMPARE(two.at(2).toMap().value("label").toString(), QStringLiteral("USB"));
        // micChoice turns the automatic entry's empty value into no choice and passes a device
        // name through unchanged.
        QVERIFY(!micChoice(QString()).has_value());
        QCOMPARE(micChoice(QStringLiteral("USB")), std::optional<QString>(QStringLiteral("USB")));
    }

    // Thai and English each have their own text, and any other language, German here, falls back
    // to English; the English page label stays lower case.
    void fixedLabels_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("th");
        QTest::addColumn<QString>("en");
        QTest::newRow("joined") << "joined" << QStringLiteral("วันที่สมัคร") << "Joined";
        QTest::newRow("direction") << "direction" << QStringLiteral("เรียงขึ้น/ลง") << "Sort direction";
        QTest::newRow("page") << "page" << QStringLiteral("หน้า") << "page";
    }
    void fixedLabels()
    {
        QFETCH(QString, which);
        QFETCH(QString, th);
        QFETCH(QString, en);
        QCOMPARE(TeamScreenState::fixedLabel(which, QStringLiteral("th")), th);
        QCOMPARE(TeamScreenState::fixedLabel(which, QStringLiteral("en")), en);
        QCOMPARE(TeamScreenState::fixedLabel(which, QStringLiteral("de")), en);
    }
};

QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settings_rules.moc"
