// SIGTERM, SIGHUP and SIGINT reach the main thread as one call, once.
#include "session_end.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace quillory::host;

class TestSessionEnd : public QObject {
    Q_OBJECT
private slots:
    void signalsRunTheEndOnceOnTheMainThread()
    {
        int calls = 0;
        bool onMain = false;
        // The handler is tied to this test object, and records its call count and whether it ran
        // on the application's thread.
        onSessionEnd(this, [&] {
            ++calls;
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        // SIGTERM and SIGHUP raised back to back must still give one call, which QTRY_COMPARE
        // waits for while spinning the event loop.
        QTRY_COMPARE(calls, 1);
        QVERIFY(onMain);
        std::raise(SIGINT);
        // Two event-loop passes give a late SIGINT time to arrive, and it must not call the
        // handler again.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_session_end.moc"
