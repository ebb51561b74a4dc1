// The pieces the transcripts and the recording screen draw with: the
// segments model, the level meter's bars and tabular figures.
#include "app_services.h"
#include "figures.h"
#include "level_meter.h"
#include "segments_model.h"
#include "theme.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;

namespace {
// Makes n segments of 30 s each, with idx i starting at i*30 and text prefix+i; for example,
// rows(3) ends at 30, 60 and 90.
QJsonArray rows(int n, const QString &prefix = "line")
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{
            {"idx", i}, {"startSec", i * 30}, {"endSec", i * 30 + 30}, {"text", prefix + QString::number(i)}});
    return out;
}
} // namespace

class TestTranscriptParts : public QObject {
    Q_OBJECT

private slots:
    // Bars are 3 wide at a pitch of 5, filled from the right and ending at 298. In 300 wide, 60
    // bars fit, so the first starts at 298-3-59*5 = 0, and ten bars start at 250. Height is level
    // times height, for example 0.5*56 = 28. It is never below 2 and is capped at the full height
    // for levels above 1. Width 4 fits none.
    void meterTable_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<double>>("levels");
        QTest::addColumn<int>("bars");
        QTest::addColumn<double>("firstLeft");
        QTest::addColumn<double>("lastRight");
        QTest::addColumn<double>("lastHeight");
        QList<double> many;
        for (int i = 0; i < 120; ++i)
            many << 0.5;
        QTest::newRow("300 wide, 120 levels") << 300.0 << 56.0 << many << 60 << 0.0 << 298.0 << 28.0;
        QTest::newRow("level 0 is 2 high") << 300.0 << 56.0 << QList<double>{0.0} << 1 << 295.0 << 298.0 << 2.0;
        QTest::newRow("above 1 is the height") << 300.0 << 18.0 << QList<double>{1.7} << 1 << 295.0 << 298.0 << 18.0;
        QList<double> ten(10, 0.25);
        QTest::newRow("10 levels at the right") << 300.0 << 40.0 << ten << 10 << 250.0 << 298.0 << 10.0;
        QTest::newRow("4 wide: none") << 4.0 << 40.0 << ten << 0 << 0.0 << 0.0 << 0.0;
    }
    void meterTable()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QList<double>, levels);
        QFETCH(int, bars);
        QFETCH(double, firstLeft);
        QFETCH(double, lastRight);
        QFETCH(double, lastHeight);
        const QList<QRectF> out = meterBars(width, height, levels);
        QCOMPARE(out.size(), bars);
        if (bars == 0)
            return;
        QCOMPARE(out.first().left(), firstLeft);
        QCOMPARE(out.last().right(), lastRight);
        QCOMPARE(out.last().height(), lastHeight);
        QCOMPARE(out.last().width(), 3.0);
        QCOMPARE(out.last().center().y(), height / 2);
    }

    // The first 60 levels are silent, so every bar being full height shows that only the newest 60
    // are drawn.
    void meterTakesTheNewestLevels()
    {
        QList<double> levels;
        for (int i = 0; i < 120; ++i)
            levels << (i < 60 ? 0.0 : 1.0); // the newest 60 are loud
        for (const QRectF &bar : meterBars(300, 50, levels))
            QCOMPARE(bar.height(), 50.0);
    }

    void appendedRowsAreInserted()
    {
        SegmentsModel model;
        // Fails the test on any inconsistency in the model's signals or indexes while rows change.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QJsonArray r = rows(3);
        // The extra entry, with empty text and no times, is not counted, so the model holds 3
        // rows.
        r.append(QJsonObject{{"idx", 9}, {"text", ""}});
        model.apply(r);
        QCOMPARE(model.count(), 3);
        model.apply(rows(5));
        QCOMPARE(model.count(), 5);
        // Both applies add rows through inserts alone, with no change or reset signals. Row 4
        // starts at 120 s, which shows as "02:00".
        QCOMPARE(inserts.size(), 2);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.index(4).data(SegmentsModel::TimeRole).toString(), QStringLiteral("02:00"));
        // A changed earlier row is reported in place; shorter replies remove rows.
        QJsonArray edited = rows(4);
        // Changing one earlier row must emit a single dataChanged, and the four-row reply removes
        // the fifth row without a reset.
        edited[1] = QJsonObject{{"idx", 1}, {"startSec", 30}, {"endSec", 60}, {"text", "fixed"}};
        model.apply(edited);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(model.count(), 4);
        QCOMPARE(model.index(1).data(SegmentsModel::TextRole).toString(), QStringLiteral("fixed"));
        QCOMPARE(resets.size(), 0);
    }

    // The active row is the last one starting at or before the second. With starts 0, 30 and 60,
    // second 59 gives 1, anything past the end stays on 2, and a time before the first start gives
    // -1.
    void activeIdx_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("idx");
        QTest::newRow("before the first") << -1 << -1;
        QTest::newRow("at a start") << 30 << 1;
        QTest::newRow("between") << 59 << 1;
        QTest::newRow("past the end") << 10000 << 2;
    }
    void activeIdx()
    {
        QFETCH(int, second);
        QFETCH(int, idx);
        SegmentsModel model;
        model.apply(rows(3));
        QCOMPARE(model.activeIdx(second), idx);
    }

    void applyingAReplyIsCheap()
    {
        SegmentsModel model;
        // The reply repeats 1499 known rows and adds one new row; applying it must stay under 100
        // ms.
        model.apply(rows(1499));
        const QJsonArray reply = rows(1500);
        QElapsedTimer t;
        t.start();
        model.apply(reply);
        const qint64 ms = t.elapsed();
        qInfo("applying 1500 segments (one new): %lld ms", ms);
        QCOMPARE(model.count(), 1500);
        QVERIFY(ms < 100);
    }

    void digitsSitInCellsOfTheWidest()
    {
        services().theme();
        const QString family = services().theme().fontFamily();
        // Each digit's advance at size 34. `digitCell` is 0 when all of them lie within 0.01 of
        // each other; otherwise it is the widest advance.
        const QList<double> advances = Figures::digitAdvances(family, 34, true);
        const auto [lo, hi] = std::minmax_element(advances.cbegin(), advances.cend());
        Figures figures;
        const double cell = figures.digitCell(family, 34, true);
        qInfo("digit advances %s: %.2f..%.2f", qPrintable(family), *lo, *hi);
        if (*hi - *lo < 0.01)
            QCOMPARE(cell, 0.0);
        else
            QCOMPARE(cell, *hi);
    }
};

QTEST_MAIN(TestTranscriptParts)
#include "tst_transcript_parts.moc"
