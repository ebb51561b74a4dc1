/*
 * Exercises SessionFormState without a window. In create mode a blank title is refused and the
 * text fields are trimmed. In edit mode language and style start from the session map and fall
 * back to "th" and "exec" when missing or null. The language and style option lists come in a
 * fixed order. Translations are loaded once, so the error text can be compared with tr().
 */
#include "app_services.h"
#include "i18n.h"
#include "session_form_state.h"

#include "shorthands.h"
#include <QTest>

using namespace quillory::app;

class TestSessionForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void createNeedsTitle()
    {
        SessionFormState form;
        // init(true) is create mode, with no session.
        form.init(true);
        form.setTitle(QStringLiteral("   "));
        // An invalid form confirms to a null QVariant and sets the error instead.
        QVERIFY(form.confirm().isNull());
        QCOMPARE(form.error(), quillory::app::tr("err_title_required"));
        form.setTitle(QStringLiteral("  D"));
        QVERIFY(form.error().isEmpty()); // cleared as the title changes

        form.setTitle(QStringLiteral("  Day 1 keynote "));
        const QVariantMap result = form.confirm().toMap();
        QCOMPARE(
            result, (QVariantMap{{"title", "Day 1 keynote"}, {"speaker", ""}, {"language", "th"}, {"style", "exec"}}));
    }

    void editStartsOnSession_data()
    {
        QTest::addColumn<QVariantMap>("session");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("style");
        QTest::newRow("auto article") << QVariantMap{{"id", "s1"}, {"title", "T"}, {"language", "auto"},
            {"style", "article"}} << "auto"
                                      << "article";
        QTest::newRow("missing") << QVariantMap{{"id", "s1"}, {"title", "T"}} << "th"
                                 << "exec";
        // A null language falls back to the same default as a missing one.
        QTest::newRow("null") << QVariantMap{{"id", "s1"}, {"language", QVariant::fromValue(nullptr)}} << "th"
                              << "exec";
    }
    void editStartsOnSession()
    {
        QFETCH(QVariantMap, session);
        QFETCH(QString, language);
        QFETCH(QString, style);
        SessionFormState form;
        form.init(false, session);
        QVERIFY(!form.create());
        QCOMPARE(form.language(), language);
        QCOMPARE(form.style(), style);
    }

    void editAcceptsEmptyTitle()
    {
        SessionFormState form;
        form.init(false, QVariantMap{{"title", "Old"}, {"speaker", " Dr. Lee "}, {"language", "en"}});
        form.setTitle(QStringLiteral(" "));
        form.setStyle(QStringLiteral("detailed"));
        // In edit mode a blank title is accepted and confirms as an empty string; the speaker is
        // trimmed.
        QCOMPARE(form.confirm().toMap(),
            (QVariantMap{{"title", ""}, {"speaker", "Dr. Lee"}, {"language", "en"}, {"style", "detailed"}}));
        QVERIFY(form.error().isEmpty());
    }

    void choicesInOrder()
    {
        QStringList values;
        for (const QVariant &o : SessionFormState::languageOptions())
            values << o.toMap().value("value").toString();
        QCOMPARE(values, QStringList({"th", "en", "zh", "ja", "de", "auto"}));
        values.clear();
        for (const QVariant &o : SessionFormState::styleOptions())
            values << o.toMap().value("value").toString();
        QCOMPARE(values, QStringList({"exec", "detailed", "article"}));
    }
};

// Only the form's state is tested, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestSessionForm)
#include "tst_session_form.moc"
