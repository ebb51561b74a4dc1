// The Drive connection end to end: the import is refused, the real browser
// layer opens the service's connection page, the test plays the browser
// (following the page to its lumevro: address) and the desktop (starting a
// second quillory with it), and the waiting import runs again.
#include "app_services.h"
#include "event_docs_state.h"
#include "i18n.h"
#include "web_auth.h"

#include "docs_fakes.h"
#include "events/events_fixture.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;
using quillory::test::awaitTask;

class TestDriveE2e : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<app::BrowserWebAuth> m_auth;
    std::function<void(const QUrl &)> m_browse;

    // The child process shares this test's runtime directory, reaches the same fake service
    // through its origin, and runs offscreen with no display.
    QProcessEnvironment secondEnv(const test::EventsFixture &fx) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        env.insert(QStringLiteral("QUILLORY_ORIGIN"), fx.service.origin().toString());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private slots:
    void initTestCase() { app::services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        m_runtime = std::make_unique<QTemporaryDir>();
        // Set before listen, so this process's listener uses the same runtime directory the second
        // process is given.
        qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
        m_browse = {};
        m_auth = std::make_unique<app::BrowserWebAuth>(
            [this](const QUrl &url) {
                if (m_browse)
                    m_browse(url);
                return true;
            },
            app::services().clock());
        m_auth->listen();
    }
    void cleanup()
    {
        // The listener goes before its runtime directory is removed.
        m_auth.reset();
        m_runtime.reset();
    }

    void importWaitsForTheBrowserAndRetries()
    {
        test::EventsFixture fx;
        fx.services.root().setWebAuth(m_auth.get());
        test::ToastProbe toasts;
        toasts.reset();
        app::EventDocsState panel;
        // The scripted link prompt returns a document link and the Drive question is answered yes.
        auto dialogs = std::make_shared<test::ScriptedDocsDialogs>();
        dialogs->links.enqueue(QStringLiteral("https://docs.google.com/document/d/1"));
        dialogs->drives.enqueue(true);
        panel.setDialogs(dialogs);

        QNetworkAccessManager browser;
        QProcess second;
        second.setProcessEnvironment(secondEnv(fx));
        QString callback;
        // Plays the browser: it fetches the connection page without following redirects, reads the
        // Location header as the callback and starts a second quillory with it.
        m_browse = [&](const QUrl &page) {
            QNetworkRequest request(page);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            QNetworkReply *reply = browser.get(request);
            connect(reply, &QNetworkReply::finished, reply, [&, reply] {
                reply->deleteLater();
                callback = QString::fromUtf8(reply->rawHeader("Location"));
                second.start(QStringLiteral(QUILLORY_HOST_BIN), {callback});
            });
        };

        // paste returns only after the refusal, the connection and the retried import.
        awaitTask(panel.paste());
        QCOMPARE(callback, QStringLiteral("lumevro://google?google=connected"));
        // It may have ended already while the import was awaited.
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // Two imports: the refused one and the retry the callback triggered.
        QCOMPARE(fx.service.requests("POST", "/api/docs/import").size(), 2);
        QCOMPARE(fx.service.docs().size(), 1);
        QCOMPARE(toasts.message(), app::tr(QStringLiteral("google_connected")));
        QVERIFY(!panel.driveWaiting());
    }

    void callbackWhileNothingWaitsChangesNothing()
    {
        test::EventsFixture fx;
        fx.services.root().setWebAuth(m_auth.get());
        QProcess second;
        second.setProcessEnvironment(secondEnv(fx));
        QSignalSpy waiting(m_auth.get(), &app::WebAuth::waitingChanged);
        // A callback that arrives while no import waits must end normally and leave the sign-in
        // and the service untouched.
        second.start(QStringLiteral(QUILLORY_HOST_BIN), {QStringLiteral("lumevro://google?google=connected")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(waiting.isEmpty());
        QVERIFY(!m_auth->waiting());
        QCOMPARE(fx.service.requestCount(), 0);
    }
};

QTEST_MAIN(TestDriveE2e)
#include "tst_drive_e2e.moc"
