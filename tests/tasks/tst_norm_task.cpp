/*
 * Checks normTask, which trims text, folds each run of spaces, tabs, no-break spaces and line
 * breaks into one space, and lowercases it. Also checks normTaskSet, which does the same to each
 * item of a list and collects the results into a set.
 */
#include "norm_task.h"

#include <QTest>

using namespace quillory::app;

class TestNormTask : public QObject {
    Q_OBJECT

private slots:
    void norm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("norm");
        QTest::newRow("blanks, two spaces and a tab") << "  Send  the\tReport "
                                                      << "send the report";
        // U+00A0 counts as a blank too, so text pasted with it still matches.
        QTest::newRow("no-break space") << QStringLiteral("Send\u00A0the report") << "send the report";
        QTest::newRow("line breaks") << "Send\nthe\r\nreport"
                                     << "send the report";
        QTest::newRow("thai") << QStringLiteral(" ส่ง  รายงาน ") << QStringLiteral("ส่ง รายงาน");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only blanks") << " \t "
                                     << "";
    }
    void norm()
    {
        QFETCH(QString, text);
        QFETCH(QString, norm);
        QCOMPARE(normTask(text), norm);
    }

    void set()
    {
        // The integer 42 becomes the string 42, so items that are not strings still join the set.
        const QSet<QString> s = normTaskSet({QStringLiteral("Send the  Report"), 42});
        QCOMPARE(s, (QSet<QString>{QStringLiteral("send the report"), QStringLiteral("42")}));
    }
};

QTEST_GUILESS_MAIN(TestNormTask)
#include "tst_norm_task.moc"
