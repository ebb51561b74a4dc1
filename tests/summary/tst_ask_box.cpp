#include "api.h"
#include "ask_box_state.h"
#include "i18n.h"

#include "summary/summary_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;
using quillory::test::SummaryFixture;

namespace {
// Builds a compact JSON ask reply with the "t" key written only when t is given, so
// answer("Nowhere.") gives a reply with no time at all.
QByteArray answer(const QString &text, const QJsonValue &t = QJsonValue::Undefined)
{
    QJsonObject reply{{"answer", text}};
    if (!t.isUndefined())
        reply.insert("t", t);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
} // namespace

class TestAskBox : public QObject {
    Q_OBJECT

    std::unique_ptr<SummaryFixture> fx;
    std::unique_ptr<AskBoxState> box;

    // Counts ask requests for any session, so a test can tell whether send() reached the network.
    int asked() const { return int(fx->service.requests("POST", "/api/sessions/*/ask").size()); }

private slots:
    void init()
    {
        fx = std::make_unique<SummaryFixture>();
        box = std::make_unique<AskBoxState>();
        box->setSessionId(fx->sessionId);
    }
    void cleanup()
    {
        box.reset();
        fx.reset();
    }

    void blanksSendNothing()
    {
        // Only whitespace: send() must end without a request and without turning busy.
        box->setQuestion(" \t\n ");
        awaitTask(box->send());
        QCOMPARE(asked(), 0);
        QVERIFY(!box->hasAnswer());
        QVERIFY(!box->busy());
    }

    // The rows cover a time that is present, absent, empty and null, and only the first should
    // give a non-empty answerTime().
    void answerTimes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("time");
        QTest::newRow("with t") << answer("At the start.", "01:05") << "01:05";
        QTest::newRow("t absent") << answer("Nowhere.") << "";
        QTest::newRow("t empty") << answer("Nowhere.", "") << "";
        QTest::newRow("t null") << answer("Nowhere.", QJsonValue::Null) << "";
    }
    void answerTimes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, time);
        fx->service.script("POST", "/api/sessions/*/ask", Step::reply(200, reply));
        box->setQuestion("  When?  ");
        awaitTask(box->send());
        QVERIFY(box->hasAnswer());
        QCOMPARE(box->answerTime(), time);
        const auto sent = fx->service.requests("POST", "/api/sessions/*/ask");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].decodedPath(), "/api/sessions/" + fx->sessionId + "/ask");
        // The question is sent trimmed under key "q", while the field keeps its padding.
        QCOMPARE(sent[0].json(), (QJsonObject{{"q", "When?"}}));
        QCOMPARE(box->question(), QStringLiteral("  When?  ")); // stays in the field
    }

    void failureKeepsAnswerAndNextClearsBanner()
    {
        fx->service.script("POST", "/api/sessions/*/ask", Step::reply(200, answer("First.", "00:10")));
        // The first send gets "First.", the second fails with status 500, and the third waits 100
        // ms before its reply.
        fx->service.failNext("POST", "/api/sessions/*/ask", 1, 500);
        fx->service.script("POST", "/api/sessions/*/ask", Step::delay(100));
        box->setQuestion("one");
        awaitTask(box->send());
        awaitTask(box->send());
        QCOMPARE(box->answer(), QStringLiteral("First."));
        QCOMPARE(box->error(), errText(ApiError(500, "server_error")));

        auto third = box->send();
        // The error clears as soon as the third send starts, while the old answer stays until the
        // new one arrives.
        QCOMPARE(box->error(), QString()); // cleared before the reply
        QCOMPARE(box->answer(), QStringLiteral("First."));
        awaitTask(std::move(third));
        // The delayed step scripts no answer text, so the text checked here is one the fake
        // service produces itself.
        QVERIFY(box->answer().startsWith(QStringLiteral("จากการประชุม")));
        QCOMPARE(box->error(), QString());
    }

    void secondAnswerReplacesFirst()
    {
        fx->service.script("POST", "/api/sessions/*/ask", Step::reply(200, answer("A1", "00:01")));
        fx->service.script("POST", "/api/sessions/*/ask", Step::reply(200, answer("A2")));
        box->setQuestion("q");
        awaitTask(box->send());
        // The spy is attached after the first answer, so it counts only the change from A1 to A2.
        QSignalSpy changed(box.get(), &AskBoxState::answerChanged);
        awaitTask(box->send());
        QCOMPARE(box->answer(), QStringLiteral("A2"));
        QCOMPARE(box->answerTime(), QString());
        QCOMPARE(changed.size(), 1);
    }

    void pressedTwiceWhileBusySendsOnce()
    {
        fx->service.script("POST", "/api/sessions/*/ask", Step::delay(100));
        box->setQuestion("q");
        auto first = box->send();
        QVERIFY(box->busy());
        auto second = box->send();
        // A press while busy finishes at once and sends nothing.
        QVERIFY(second.isReady());
        awaitTask(std::move(first));
        QCOMPARE(asked(), 1);
        QVERIFY(!box->busy());
    }

    void answerAfterTheBoxWentIsDropped()
    {
        fx->service.script("POST", "/api/sessions/*/ask", Step::delay(100));
        box->setQuestion("q");
        auto task = box->send();
        // The box is destroyed while its request is pending, and the task must still finish with
        // exactly one request sent.
        box.reset();
        awaitTask(std::move(task));
        QCOMPARE(asked(), 1);
    }
};

QTEST_MAIN(TestAskBox)
#include "tst_ask_box.moc"
