/*
 * Table-driven checks of the UI rules that need no window: job progress labels and bar values,
 * status colours and icons, the status pill's label as QML computes it, and SegLayout's segment
 * geometry. Each *_data slot fills a table whose rows the matching slot fetches by column name, so
 * names and types must agree between the pair. English strings are loaded once. Expected texts
 * come from the same I18n through t(key), so the tests pin which key is chosen and the suffix
 * appended, not the wording.
 */
#include "app_main.h"
#include "app_services.h"
#include "i18n.h"
#include "job_progress.h"
#include "seg_layout.h"
#include "status_style.h"
#include "ui_rules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

using namespace quillory::app;

class TestUiRules : public QObject {
    Q_OBJECT
private slots:
    // A failed load aborts the whole test case.
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }

    void label_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("suffix");
        // 9.6 would round to 10 yet still reads as preparing with no percentage, so the 10
        // threshold applies to the raw value.
        QTest::newRow("preparing") << QStringLiteral("TRANSCRIBING") << 9.6 << QStringLiteral("wait_PREPARING")
                                   << QStringLiteral("");
        QTest::newRow("transcribing at 10") << QStringLiteral("TRANSCRIBING") << 10.0
                                            << QStringLiteral("wait_TRANSCRIBING") << QStringLiteral(" \u00B7 10%");
        // Halves round away from zero both ways: 62.5 gives 63 and -0.5 gives -1.
        QTest::newRow("half rounds up") << QStringLiteral("SUMMARIZING") << 62.5 << QStringLiteral("wait_SUMMARIZING")
                                        << QStringLiteral(" \u00B7 63%");
        QTest::newRow("half away from zero") << QStringLiteral("SUMMARIZING") << -0.5
                                             << QStringLiteral("wait_SUMMARIZING") << QStringLiteral(" \u00B7 -1%");
        // QUEUED drops the percentage even when progress is non-zero.
        QTest::newRow("queued alone") << QStringLiteral("QUEUED") << 40.0 << QStringLiteral("wait_QUEUED")
                                      << QStringLiteral("");
        QTest::newRow("done") << QStringLiteral("DONE") << 100.0 << QStringLiteral("wait_DONE")
                              << QStringLiteral(" \u00B7 100%");
        // The label does not clamp, unlike the bar.
        QTest::newRow("above 100 keeps value") << QStringLiteral("SUMMARIZING") << 130.0
                                               << QStringLiteral("wait_SUMMARIZING") << QStringLiteral(" \u00B7 130%");
        // The expected text requires the rounded value to be printed in full; 1e20 exceeds the
        // 64-bit integer range (about 9.2e18).
        QTest::newRow("beyond every integer")
            << QStringLiteral("SUMMARIZING") << 1e20 << QStringLiteral("wait_SUMMARIZING")
            << QStringLiteral(" \u00B7 100000000000000000000%");
        // -0.4 rounds to zero and must print "0%", not "-0%".
        QTest::newRow("small negative is 0") << QStringLiteral("SUMMARIZING") << -0.4
                                             << QStringLiteral("wait_SUMMARIZING") << QStringLiteral(" \u00B7 0%");
        // An unknown status falls back to the wait_working key but keeps its percentage.
        QTest::newRow("unknown status") << QStringLiteral("PROCESSING") << 40.0 << QStringLiteral("wait_working")
                                        << QStringLiteral(" \u00B7 40%");
    }
    void label()
    {
        QFETCH(QString, status);
        QFETCH(double, progress);
        QFETCH(QString, key);
        QFETCH(QString, suffix);
        // Confirms the expected key exists in the loaded English strings before comparing.
        QVERIFY(services().i18n().has(key));
        // The suffix is a space, a middle dot, a space, then the rounded percentage.
        QCOMPARE(JobProgress::label(services().i18n(), status, progress), services().i18n().t(key) + suffix);
    }

    void bar_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("indeterminate");
        QTest::addColumn<double>("value");
        // barValue is progress / 100 whether or not the bar is indeterminate: QUEUED at 50 still
        // gives 0.5.
        QTest::newRow("queued") << QStringLiteral("QUEUED") << 50.0 << true << 0.5;
        // The indeterminate flag switches at 10, the same threshold the label uses for preparing.
        QTest::newRow("preparing") << QStringLiteral("TRANSCRIBING") << 9.9 << true << 0.099;
        QTest::newRow("transcribing") << QStringLiteral("TRANSCRIBING") << 10.0 << false << 0.1;
        // The bar clamps to the 0..1 range, so 140 fills it and -20 empties it.
        QTest::newRow("above 100 is full") << QStringLiteral("SUMMARIZING") << 140.0 << false << 1.0;
        QTest::newRow("below 0 is empty") << QStringLiteral("SUMMARIZING") << -20.0 << false << 0.0;
    }
    void bar()
    {
        QFETCH(QString, status);
        QFETCH(double, progress);
        QFETCH(bool, indeterminate);
        QFETCH(double, value);
        QCOMPARE(JobProgress::indeterminate(status, progress), indeterminate);
        // A tolerance is needed because 9.9 / 100 is not exact in double.
        QVERIFY(qAbs(JobProgress::barValue(progress) - value) < 1e-9);
    }

    void statusStyle_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("fg");
        QTest::addColumn<int>("bg");
        QTest::addColumn<QString>("icon");
        // Roles travel through the table as int, so both sides are cast.
        QTest::newRow("done") << QStringLiteral("DONE") << int(Role::Accent) << int(Role::AccentSoft)
                              << QStringLiteral("check_circle");
        QTest::newRow("recording") << QStringLiteral("RECORDING") << int(Role::Live) << int(Role::LiveSoft)
                                   << QStringLiteral("fiber_manual_record");
        QTest::newRow("failed") << QStringLiteral("FAILED") << int(Role::Live) << int(Role::LiveSoft)
                                << QStringLiteral("error_outline");
        QTest::newRow("queued") << QStringLiteral("QUEUED") << int(Role::Muted) << int(Role::Sunk)
                                << QStringLiteral("schedule");
        QTest::newRow("new") << QStringLiteral("NEW") << int(Role::Muted) << int(Role::Sunk)
                             << QStringLiteral("mic_off");
        QTest::newRow("summarizing") << QStringLiteral("SUMMARIZING") << int(Role::Info) << int(Role::InfoSoft)
                                     << QStringLiteral("autorenew");
        // Unknown statuses are styled like SUMMARIZING.
        QTest::newRow("unknown") << QStringLiteral("WHATEVER") << int(Role::Info) << int(Role::InfoSoft)
                                 << QStringLiteral("autorenew");
    }
    void statusStyle()
    {
        QFETCH(QString, status);
        QFETCH(int, fg);
        QFETCH(int, bg);
        QFETCH(QString, icon);
        const StatusStyle s = StatusStyle::of(status);
        QCOMPARE(int(s.foreground), fg);
        QCOMPARE(int(s.background), bg);
        QCOMPARE(s.icon, icon);
    }

    // The pill never shows a raw key: a status the client does not know
    // reads as work in progress.
    void statusLabel_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("key");
        QTest::newRow("known") << QStringLiteral("TRANSCRIBING") << QStringLiteral("st_TRANSCRIBING");
        QTest::newRow("unknown") << QStringLiteral("PROCESSING") << QStringLiteral("st_working");
        // A null QString takes the same fallback as an unknown status.
        QTest::newRow("empty") << QString() << QStringLiteral("st_working");
    }
    void statusLabel()
    {
        QFETCH(QString, status);
        QFETCH(QString, key);
        QVERIFY(services().i18n().has(key));
        // As a pill asks it: in QML, in the language of the engine's I18n.
        QQmlEngine engine;
        // Makes the Quillory module importable on this engine before the component is compiled.
        initAppLibrary(&engine);
        QQmlComponent component(&engine);
        // Inline QML with an empty URL; the label property binds to UiRules.statusLabel, so the
        // lookup runs inside QML.
        component.setData("import QtQml\nimport Quillory\nQtObject { property string status; "
                          "readonly property string label: UiRules.statusLabel(status) }",
            QUrl());
        // status is set as an initial property, before bindings are evaluated. pill is declared
        // after engine, so it is deleted first.
        std::unique_ptr<QObject> pill(component.createWithInitialProperties({{QStringLiteral("status"), status}}));
        // A null object means compilation or creation failed; the component's errors become the
        // failure message.
        QVERIFY2(pill, qPrintable(component.errorString()));
        QCOMPARE(pill->property("label").toString(), services().i18n().t(key));
    }

    void segmentsThatFitShareTheWidth()
    {
        // Three labels of widths 30, 40 and 50 (the second with an icon) fit in 300, so each gets
        // 300 / 3 = 100.
        const SegLayout l = SegLayout::compute({30, 40, 50}, {false, true, false}, 300);
        QVERIFY(!l.scrolling);
        QCOMPARE(l.widths, QList<double>({100, 100, 100}));
        QCOMPARE(l.starts, QList<double>({0, 100, 200}));
        // Position 1.5 lies halfway between starts 100 and 200, giving x = 150 with the shared
        // width 100.
        const SegLayout::Thumb t = l.thumb(1.5);
        QCOMPARE(t.x, 150.0);
        QCOMPARE(t.width, 100.0);
    }

    void oneLongLabelScrolls()
    {
        // Natural widths: 58, 69 (icon), 78, 228.
        const SegLayout l = SegLayout::compute({30, 20, 50, 200}, {false, true, false, false}, 300);
        // 58 + 69 + 78 + 228 = 433 exceeds 300, so segments keep their natural widths and scroll.
        QVERIFY(l.scrolling);
        QCOMPARE(l.widths, QList<double>({58, 69, 78, 228}));
        QCOMPARE(l.total, 433.0);
        // x interpolates between starts 0 and 58 to give 29; width interpolates between 58 and 69
        // to give 63.5.
        const SegLayout::Thumb t = l.thumb(0.5); // half way from segment 0 to 1
        QCOMPARE(t.x, 29.0);
        QCOMPARE(t.width, 63.5);
        // 433 - 300 = 133.
        const double maxScroll = l.total - 300;
        // The last segment would centre past the end: clamped to the maximum.
        QCOMPARE(l.scrollTarget(3, 300, maxScroll), maxScroll);
        // Segment 0's centre 29 minus half the viewport is negative, so it is clamped to 0.
        QCOMPARE(l.scrollTarget(0, 300, maxScroll), 0.0);
        // Segment 2 starts at 58 + 69 = 127; adding half its width 39 and subtracting half the
        // viewport gives 16.
        QCOMPARE(l.scrollTarget(2, 300, maxScroll), 127.0 + 39.0 - 150.0);
        // 2.6 rounds to 3; 7.0 and -2.0 clamp to the last and first index.
        QCOMPARE(l.currentIndex(2.6), 3);
        QCOMPARE(l.currentIndex(7.0), 3);
        QCOMPARE(l.currentIndex(-2.0), 0);
    }

    void emphasis()
    {
        // Emphasis falls by the distance from the index, 1.25 giving 0.75, and bottoms out at 0
        // once the distance reaches 1 or more.
        QCOMPARE(SegLayout::emphasis(1.0, 1), 1.0);
        QCOMPARE(SegLayout::emphasis(1.25, 1), 0.75);
        QCOMPARE(SegLayout::emphasis(3.0, 1), 0.0);
    }
};

QTEST_MAIN(TestUiRules)
#include "tst_ui_rules.moc"
