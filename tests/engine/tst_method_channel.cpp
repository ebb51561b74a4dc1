/*
 * Tests the method channel layered on a binary messenger. A channel registers a call handler, and
 * invoke() sends an encoded method call, whose reply envelope becomes a value or a thrown
 * PlatformError, NotImplementedError or CodecError. The tests pin down that replies and handler
 * calls are queued to the event loop rather than run inside send(). They also check that a reply
 * made on another thread is delivered on the main thread, and that a result answers only once.
 * Each test builds its own messenger and channel on the stack and waits with awaitTask or QTRY.
 */
#include "method_channel.h"

#include "support/await_task.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <thread>

using namespace quillory::engine;

namespace {
const QString kChannel = QStringLiteral("test/channel");

// Runs `task` to completion on the event loop and returns what it threw, if anything.
template <typename F> std::exception_ptr failureOf(F &&f)
{
    // Any exception type is kept as an exception_ptr, so a caller can later rethrow it inside
    // QVERIFY_THROWS_EXCEPTION to check its type.
    try {
        f();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}
} // namespace

class TestMethodChannel : public QObject {
    Q_OBJECT
private slots:
    void successReachesTheCaller()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        channel.setMethodCallHandler([](const MethodCall &call, std::shared_ptr<MethodResult> result) {
            // The handler echoes the call back, so the reply shows that the method name and
            // arguments arrived intact.
            result->success(QVariantMap{{"method", call.method}, {"args", call.arguments}});
        });
        const QVariant reply = quillory::test::awaitTask(channel.invoke(QStringLiteral("level"), QVariantList{1, 2}));
        QCOMPARE(reply.toMap().value("method").toString(), QStringLiteral("level"));
        QCOMPARE(reply.toMap().value("args"), QVariant(QVariantList{1, 2}));
    }

    void platformErrorsCarryCodeMessageAndDetails()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        channel.setMethodCallHandler([](const MethodCall &, std::shared_ptr<MethodResult> result) {
            // The three arguments come back as the error's code, message and details.
            result->error(QStringLiteral("screen_denied"), QStringLiteral("no monitor"), 42);
        });
        try {
            quillory::test::awaitTask(channel.invoke(QStringLiteral("start")));
            QFAIL("expected a PlatformError");
        } catch (const PlatformError &e) {
            QCOMPARE(e.code, QStringLiteral("screen_denied"));
            QCOMPARE(e.message, std::optional<QString>(QStringLiteral("no monitor")));
            QCOMPARE(e.details, QVariant(42));
        }
    }

    void noHandlerIsNotImplementedAndNeverSynchronous()
    {
        BinaryMessenger messenger;
        bool replied = false;
        // Starts non-empty so that the later check proves the reply was set to empty bytes.
        QByteArray reply("x");
        messenger.send(kChannel, StandardMethodCodec::encodeMethodCall({QStringLiteral("setSecure"), true}),
            [&](const QByteArray &r) {
                replied = true;
                reply = r;
            });
        // send() returns before the reply callback runs, and QTRY then spins the event loop until
        // it does.
        QVERIFY2(!replied, "the no-handler reply must be queued, not delivered inside send()");
        QTRY_VERIFY(replied);
        // An empty reply is what a channel with no handler answers.
        QVERIFY(reply.isEmpty());

        MethodChannel channel(&messenger, QStringLiteral("veshtal/secure"));
        const auto failure
            = failureOf([&] { quillory::test::awaitTask(channel.invoke(QStringLiteral("setSecure"), true)); });
        QVERIFY(failure);
        QVERIFY_THROWS_EXCEPTION(NotImplementedError, std::rethrow_exception(failure));
    }

    void handlerNotImplementedIsNotImplemented()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        // notImplemented() from a handler gives the same error as having no handler at all.
        channel.setMethodCallHandler([](const MethodCall &, std::shared_ptr<MethodResult> r) { r->notImplemented(); });
        QVERIFY_THROWS_EXCEPTION(
            NotImplementedError, quillory::test::awaitTask(channel.invoke(QStringLiteral("Start"))));
    }

    void handlersRunFromTheEventLoop()
    {
        BinaryMessenger messenger;
        bool handled = false;
        messenger.setMessageHandler(kChannel, [&](const QByteArray &, std::shared_ptr<BinaryReply> r) {
            handled = true;
            r->send(StandardMethodCodec::encodeSuccessEnvelope({}));
        });
        messenger.send(
            kChannel, StandardMethodCodec::encodeMethodCall({QStringLiteral("stop"), {}}), [](const QByteArray &) {});
        // The handler has not run by the time send() returns; it runs once the event loop turns.
        QVERIFY(!handled);
        QTRY_VERIFY(handled);
    }

    void replyFromAnotherThreadArrivesOnTheMainThread()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        std::thread worker;
        channel.setMethodCallHandler([&](const MethodCall &, std::shared_ptr<MethodResult> result) {
            // The worker's copy of the shared_ptr keeps the result alive, and the result is
            // completed off the main thread.
            worker = std::thread([result] { result->success(0.5); });
        });
        QThread *replyThread = nullptr;
        messenger.send(kChannel, StandardMethodCodec::encodeMethodCall({QStringLiteral("level"), {}}),
            [&](const QByteArray &) { replyThread = QThread::currentThread(); });
        QTRY_VERIFY(replyThread);
        // The messenger delivers the reply on the thread the test runs on, not on the worker's
        // thread.
        QCOMPARE(replyThread, QThread::currentThread());
        // The worker must be joined before it goes out of scope, because destroying a joinable
        // std::thread terminates the program.
        worker.join();
    }

    void aReplyCompletedTwiceCountsOnce()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        channel.setMethodCallHandler([](const MethodCall &, std::shared_ptr<MethodResult> result) {
            result->success(1);
            // Only the first completion counts; the later error and success are ignored.
            result->error(QStringLiteral("late"));
            result->success(2);
        });
        int replies = 0;
        QVariant value;
        messenger.send(
            kChannel, StandardMethodCodec::encodeMethodCall({QStringLiteral("x"), {}}), [&](const QByteArray &r) {
                ++replies;
                value = StandardMethodCodec::decodeEnvelope(r).result;
            });
        QTRY_COMPARE(replies, 1);
        // Runs any queued events, so a second reply would have arrived by now if one had been
        // queued.
        QCoreApplication::processEvents();
        QCOMPARE(replies, 1);
        QCOMPARE(value, QVariant(1));
    }

    void aDroppedResultAnswersNotImplemented()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        // The handler drops the result without answering, and the caller is expected to get
        // NotImplementedError.
        channel.setMethodCallHandler([](const MethodCall &, std::shared_ptr<MethodResult>) {});
        QVERIFY_THROWS_EXCEPTION(NotImplementedError, quillory::test::awaitTask(channel.invoke(QStringLiteral("x"))));
    }

    void aThrowingHandlerAnswersWithAnError()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        channel.setMethodCallHandler(
            [](const MethodCall &, std::shared_ptr<MethodResult>) { throw std::runtime_error("boom"); });
        QVERIFY_THROWS_EXCEPTION(PlatformError, quillory::test::awaitTask(channel.invoke(QStringLiteral("x"))));
    }

    void malformedReplyIsACodecError()
    {
        BinaryMessenger messenger;
        messenger.setMessageHandler(
            kChannel, [](const QByteArray &, std::shared_ptr<BinaryReply> r) { r->send(QByteArray("\x00\x09", 2)); });
        MethodChannel channel(&messenger, kChannel);
        QVERIFY_THROWS_EXCEPTION(CodecError, quillory::test::awaitTask(channel.invoke(QStringLiteral("x"))));
    }

    void removingTheHandler()
    {
        BinaryMessenger messenger;
        MethodChannel channel(&messenger, kChannel);
        channel.setMethodCallHandler([](const MethodCall &, std::shared_ptr<MethodResult> r) { r->success(); });
        QVERIFY(messenger.hasHandler(kChannel));
        // Passing nullptr unregisters the channel's handler from the messenger.
        channel.setMethodCallHandler(nullptr);
        QVERIFY(!messenger.hasHandler(kChannel));
    }
};

QTEST_GUILESS_MAIN(TestMethodChannel)
#include "tst_method_channel.moc"
