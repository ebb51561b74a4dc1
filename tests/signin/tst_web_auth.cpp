// Browser sign-in: the callback socket's rules, and the whole road from the
// service's sign-in page through a second `quillory` process to the shell.
#include "app_services.h"
#include "signin_fixture.h"

#include "i18n.h"
#include "login_screen.h"
#include "web_auth.h"
#include "web_auth_socket.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QLocalSocket>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QUrlQuery>

#include "shorthands.h"
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillory;
using quillory::test::SigninWorld;

namespace {

// Hands `url` to the waiting flow the way a second instance does, but
// without blocking this thread (which must serve the other end).
void sendCallback(QObject *owner, const QString &url)
{
    // Parented to owner so it outlives this function; once connected it writes the URL followed by
    // a newline, and it deletes itself when the other end closes.
    auto *socket = new QLocalSocket(owner);
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, url] { socket->write(url.toUtf8() + '\n'); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The connect is asynchronous, so returning at once lets the caller's event loop run the
    // listener in this same process.
    socket->connectToServer(app::webAuthSocketPath());
}

// Sends one line and returns the listener's answer (event loop running).
QByteArray answerTo(const QByteArray &line)
{
    QLocalSocket socket;
    socket.connectToServer(app::webAuthSocketPath());
    // A text answer instead of an empty one, so a failed QCOMPARE shows why.
    if (!socket.waitForConnected(2000))
        return "not connected";
    socket.write(line);
    QByteArray answer;
    // qWaitFor spins the event loop, so the listener in this process can read the line and reply;
    // bytes pile up until one ends with a newline or 5 seconds pass.
    const bool answered = QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return answer.endsWith('\n');
        },
        5000);
    // On timeout the partial bytes are kept behind a prefix, so a failed compare shows what did
    // arrive.
    return answered ? answer : "no answer: " + answer;
}

// Result of one authenticate run; done is set whether it returned a URL or threw.
struct Outcome {
    bool done = false;
    QUrl url;
    QString error;
};

// Coroutine that records the callback URL or the WebAuthError text into out; callers keep the
// returned task alive and poll out->done, so out must outlive the task.
QCoro::Task<> runFlow(app::WebAuth *auth, QUrl page, QString host, Outcome *out)
{
    try {
        out->url = co_await auth->authenticate(page, host);
    } catch (const app::WebAuthError &e) {
        out->error = QString::fromUtf8(e.what());
    }
    // Set on both paths, so a test waits on done and only then reads url or error.
    out->done = true;
}

} // namespace

class TestWebAuth : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_runtime;
    // The browser sign-in under test; its opener logs each page and hands it to m_browse when one
    // is set.
    std::unique_ptr<app::BrowserWebAuth> m_auth;
    // Every page the opener was asked to show, in order.
    QList<QUrl> m_opened;
    // What the "browser" does with an opened page (default: nothing).
    std::function<void(const QUrl &)> m_browse;

private slots:
    void initTestCase() { app::services().i18n().load(QStringLiteral("en")); }

    void init()
    {
        // Every test its own runtime dir: parallel runs never share a socket.
        m_runtime = std::make_unique<QTemporaryDir>();
        // Set before listen() below and before any second process starts; those processes are
        // given the same value, so they reach this test's socket.
        qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
        m_opened.clear();
        m_browse = {};
        m_auth = std::make_unique<app::BrowserWebAuth>(
            [this](const QUrl &url) {
                m_opened << url;
                if (m_browse)
                    m_browse(url);
                // This opener always reports success; browserThatCannotOpenFails builds its own
                // failing one.
                return true;
            },
            app::services().clock());
        // Registered as the app-wide web auth, so the login screen's browser provider goes through
        // this object.
        app::services().setWebAuth(m_auth.get());
        m_auth->listen(); // as the program does at start
    }

    void cleanup()
    {
        // Unregistered before it is destroyed, so services never point at a freed object; the
        // runtime dir goes last, after the object that listens in it.
        app::services().setWebAuth(nullptr);
        m_auth.reset();
        m_runtime.reset();
    }

    void callbackRules_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("firstAccepted");
        // Only the lumevro scheme, in any letter case, with the awaited host auth is accepted;
        // other hosts, other schemes and URLs that do not parse are ignored.
        QTest::newRow("the awaited callback") << "lumevro://auth?token=T1" << true;
        QTest::newRow("upper-case scheme") << "LUMEVRO://auth?token=T1" << true;
        QTest::newRow("other host") << "lumevro://evil?token=T1" << false;
        QTest::newRow("other scheme") << "https://auth?token=T1" << false;
        QTest::newRow("not a URL") << "lumevro://au th?x=%zz" << false;
    }
    void callbackRules()
    {
        QFETCH(QString, first);
        QFETCH(bool, firstAccepted);
        Outcome out;
        // The task is kept alive; by the time runFlow first suspends, the page has been opened and
        // the flow is waiting.
        auto flow
            = runFlow(m_auth.get(), QUrl(QStringLiteral("https://service.example/p")), QStringLiteral("auth"), &out);
        QVERIFY(m_auth->waiting());
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://service.example/p"))});
        // Reachable by this user only.
        const QFileInfo socketFile(app::webAuthSocketPath());
        QVERIFY(socketFile.exists());
        // No group or other read or write bit may be set on the socket file.
        QCOMPARE(
            socketFile.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());

        // Delivered asynchronously; the QTRY and qWait calls below run the event loop that serves
        // it.
        sendCallback(this, first);
        if (firstAccepted) {
            QTRY_VERIFY(out.done);
            QCOMPARE(out.url.host(), QStringLiteral("auth"));
            QCOMPARE(QUrlQuery(out.url).queryItemValue(QStringLiteral("token")), QStringLiteral("T1"));
        } else {
            // Ignored: the flow still waits and takes the right one next.
            QTest::qWait(200);
            QVERIFY(!out.done);
            sendCallback(this, QStringLiteral("lumevro://auth?token=T2"));
            QTRY_VERIFY(out.done);
            QCOMPARE(QUrlQuery(out.url).queryItemValue(QStringLiteral("token")), QStringLiteral("T2"));
        }
        QVERIFY(out.error.isEmpty());
        QVERIFY(!m_auth->waiting());
        // Only once: a later callback reaches this instance and is ignored.
        QCOMPARE(answerTo("lumevro://auth?token=T3\n"), QByteArray("ignored\n"));
        QVERIFY(!m_auth->waiting());
    }

    void lineOverTheLimitIsRefusedWhole()
    {
        Outcome out;
        auto flow
            = runFlow(m_auth.get(), QUrl(QStringLiteral("https://service.example/p")), QStringLiteral("auth"), &out);
        const QByteArray prefix = "lumevro://auth?token=";
        // longest is exactly kMaxCallbackBytes long: the 21-byte prefix followed by
        // kMaxCallbackBytes minus 21 'a' bytes.
        const QByteArray longest = prefix + QByteArray(app::kMaxCallbackBytes - prefix.size(), 'a');
        // One byte over the limit before the newline is answered ignored and leaves the flow
        // waiting; the line is not cut down to length and taken.
        QCOMPARE(answerTo(longest + 'b' + '\n'), QByteArray("ignored\n"));
        QVERIFY(!out.done);
        // A line of exactly the limit is accepted, so the trailing newline does not count toward
        // the limit.
        QCOMPARE(answerTo(longest + '\n'), QByteArray("ok\n"));
        QTRY_VERIFY(out.done);
        // The accepted URL encodes back to the very bytes that were sent.
        QCOMPARE(out.url.toEncoded(), longest);
    }

    // A callback never starts a second program: with an instance running
    // the URL goes there (and is ignored when no flow waits); with none,
    // the program starts as usual.
    void callbackNeverStartsASecondInstance()
    {
        // Runs the real program with this test's runtime dir, so it finds the socket that listens
        // here.
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        QSignalSpy finished(&second, &QProcess::finished);
        // With this process listening and no flow waiting, the second process must hand the stale
        // URL over and exit 0 rather than start a program of its own.
        second.start(QStringLiteral(QUILLORY_HOST_BIN), {QStringLiteral("lumevro://auth?token=stale")});
        const bool exited = finished.wait(20000);
        if (!exited) {
            // A child that hangs is killed, so it does not outlive the test once QVERIFY fails.
            second.kill();
            second.waitForFinished();
        }
        QVERIFY(exited);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!m_auth->waiting());

        // Destroying the auth object stops the listening, so forwarding finds no instance and
        // returns false, which leaves the program to start normally.
        m_auth.reset();
        QVERIFY(!app::forwardToRunningInstance({QStringLiteral("lumevro://auth?token=T")}));
    }

    // accept() without a free file handle closes Qt's local server and
    // removes its socket file without any signal; the server must come back
    // so that the waiting flow still gets its callback.
    void serverErrorListensAgain()
    {
        Outcome out;
        auto flow
            = runFlow(m_auth.get(), QUrl(QStringLiteral("https://service.example/p")), QStringLiteral("auth"), &out);
        const QByteArray path = QFile::encodeName(app::webAuthSocketPath());
        // A raw POSIX client leaves a connection pending for the server to accept while it has no
        // descriptor to spare.
        const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(client >= 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // addr{} starts zeroed, so a path shorter than sun_path keeps its terminating zero after
        // the copy.
        memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        // No file handle left for the server's accept().
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        // dup(0) returns the lowest free descriptor number; with it closed again and the soft
        // limit set to that number, no new descriptor can be opened, e.g. lowestFree 10 gives
        // rlim_cur 10.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(lowestFree);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &tight), 0);
        // The failed server closed: our connection is hung up.
        const bool failed = QTest::qWaitFor(
            [&] {
                pollfd p{client, POLLIN, 0};
                char byte;
                return ::poll(&p, 1, 0) == 1 && ::recv(client, &byte, 1, MSG_DONTWAIT) <= 0;
            },
            10000);
        // The limit is restored right after the wait, before any QVERIFY can return early, so
        // later steps and tests can open files again.
        setrlimit(RLIMIT_NOFILE, &saved);
        close(client);
        QVERIFY(failed);
        // The server's failure did not end the flow.
        QVERIFY(m_auth->waiting());

        // The flow takes its callback from the server that listens afresh.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(QFile::decodeName(path)); }, 10000));
        QCOMPARE(answerTo("lumevro://auth?token=T4\n"), QByteArray("ok\n"));
        QTRY_VERIFY(out.done);
        QVERIFY(out.error.isEmpty());
        QCOMPARE(QUrlQuery(out.url).queryItemValue(QStringLiteral("token")), QStringLiteral("T4"));
    }

    void cancelEndsWithCanceled()
    {
        Outcome out;
        auto flow
            = runFlow(m_auth.get(), QUrl(QStringLiteral("https://service.example/p")), QStringLiteral("auth"), &out);
        // cancel() makes authenticate throw a WebAuthError whose text contains CANCELED.
        m_auth->cancel();
        QTRY_VERIFY(out.done);
        QVERIFY(out.error.contains(QLatin1String("CANCELED")));
        QVERIFY(!m_auth->waiting());
    }

    void browserThatCannotOpenFails()
    {
        // An opener that returns false makes authenticate fail without any callback, so waitFor
        // completes on its own.
        app::BrowserWebAuth broken([](const QUrl &) { return false; }, app::services().clock());
        Outcome out;
        QCoro::waitFor(
            runFlow(&broken, QUrl(QStringLiteral("https://service.example/p")), QStringLiteral("auth"), &out));
        QVERIFY(out.done);
        QVERIFY(!out.error.isEmpty());
        // The failure must be told apart from a cancel.
        QVERIFY(!out.error.contains(QLatin1String("CANCELED")));
        QVERIFY(!broken.waiting());
    }

    void forwardNeedsALumevroUrl_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("plain arguments") << QStringList{QStringLiteral("--verbose"), QStringLiteral("file.txt")};
        QTest::newRow("other scheme") << QStringList{QStringLiteral("https://auth?token=T")};
    }
    void forwardNeedsALumevroUrl()
    {
        QFETCH(QStringList, args);
        Outcome out;
        auto flow
            = runFlow(m_auth.get(), QUrl(QStringLiteral("https://service.example/p")), QStringLiteral("auth"), &out);
        // Arguments with no lumevro URL are not forwarded even though an instance is listening,
        // and the waiting flow is left untouched.
        QVERIFY(!app::forwardToRunningInstance(args));
        QVERIFY(m_auth->waiting());
        // Cancelled so the flow's task ends before the test's locals go away.
        m_auth->cancel();
        QTRY_VERIFY(out.done);
    }

    // The fake service's page redirects to lumevro://auth?token=T; the test
    // plays the browser and the desktop, which starts a second quillory.
    void browserSignInEndToEnd()
    {
        SigninWorld world(test::screenUrl(QStringLiteral("login/LoginScreen.qml")),
            [this] { app::services().setWebAuth(m_auth.get()); });
        const QString userId = world.svc.addUser(
            QStringLiteral("desk@example.com"), QStringLiteral("password1"), QStringLiteral("Desk User"));
        world.svc.setDesktopUser(userId);
        QNetworkAccessManager browser;
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        env.insert(QStringLiteral("QUILLORY_ORIGIN"), world.svc.origin().toString());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        QString callback;
        // Plays the browser: it fetches the opened page without following redirects, takes its
        // Location header as the callback, and starts a second program with it, as the desktop
        // does for the custom scheme.
        m_browse = [&](const QUrl &page) {
            QNetworkRequest request(page);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            QNetworkReply *reply = browser.get(request);
            connect(reply, &QNetworkReply::finished, reply, [&, reply] {
                reply->deleteLater();
                callback = QString::fromUtf8(reply->rawHeader("Location"));
                // The second instance passes the URL over the socket to this process, whose
                // waiting flow then completes.
                second.start(QStringLiteral(QUILLORY_HOST_BIN), {callback});
            });
        };

        auto *state = world.stateOf<app::LoginScreenState>(world.top());
        QVERIFY(state);
        // Returns once the browser attempt ends, so by then m_browse has run and callback holds
        // the redirect target.
        QCoro::waitFor(state->providerTask(QStringLiteral("browser")));

        QVERIFY(callback.startsWith(QLatin1String("lumevro://auth?token=")));
        const QString token = QUrlQuery(QUrl(callback)).queryItemValue(QStringLiteral("token"));
        // Waits with the event loop running, so this instance can still
        // answer the second one's line while it ends.
        QSignalSpy ended(&second, &QProcess::finished);
        // The child may already have exited, and a spy made afterwards would miss that signal, so
        // its state is checked first.
        const bool exited = second.state() == QProcess::NotRunning || ended.wait(60000);
        if (!exited) {
            qWarning() << "the second instance still runs:" << second.readAllStandardError();
            second.kill();
            second.waitForFinished();
        }
        QVERIFY(exited);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        // The page was asked with the encoded callback...
        const auto pages = world.svc.requests("GET", QStringLiteral("/api/auth/desktop"));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].queryValue(QStringLiteral("cb")), QStringLiteral("lumevro://auth"));
        QVERIFY(pages[0].query.startsWith("cb=lumevro%3A%2F%2Fauth"));
        // ...the user was loaded with the new token, and the shell shows.
        const auto me = world.svc.requests("GET", QStringLiteral("/api/auth/me"));
        QCOMPARE(me.size(), 1);
        // The token from the callback goes out as a bearer header on the single user fetch and is
        // kept by the api.
        QCOMPARE(me[0].header("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(app::services().api().token(), token);
        QCOMPARE(app::services().api().user().value(QStringLiteral("name")).toString(), QStringLiteral("Desk User"));
        QVERIFY(state == nullptr || state->errorText().isEmpty());
        QTRY_COMPARE(world.pageNames(), QStringList{QStringLiteral("MainShell")});
    }

    void browserFailures_data()
    {
        QTest::addColumn<QString>("callback"); // "" = the user cancels
        QTest::addColumn<bool>("meFails");
        QTest::addColumn<QString>("banner");
        QTest::newRow("cancel: no banner") << QString() << false << QString();
        // A callback that carries no token ends with the general social error.
        QTest::newRow("no token") << "lumevro://auth?error=x" << false << app::tr(QStringLiteral("err_social"));
        QTest::newRow("user fetch fails")
            << "lumevro://auth?token=bogus" << true << app::tr(QStringLiteral("err_social"));
        // An encoded CR LF in the token fails the attempt with the general social error; the loop
        // at the end checks that no user fetch carries an X-Injected header.
        QTest::newRow("token with a line break")
            << "lumevro://auth?token=abc%0D%0AX-Injected:%20yes" << false << app::tr(QStringLiteral("err_social"));
    }
    void browserFailures()
    {
        QFETCH(QString, callback);
        QFETCH(bool, meFails);
        QFETCH(QString, banner);
        SigninWorld world(test::screenUrl(QStringLiteral("login/LoginScreen.qml")),
            [this] { app::services().setWebAuth(m_auth.get()); });
        // The fake answers the user fetch with a 500, so even a callback with a token fails.
        if (meFails)
            world.svc.script("GET", QStringLiteral("/api/auth/me"), fake::Step::error(500, QStringLiteral("boom")));
        auto *state = world.stateOf<app::LoginScreenState>(world.top());
        QVERIFY(state);
        // An earlier banner, cleared when the attempt starts.
        world.svc.script(
            "POST", QStringLiteral("/api/auth/login"), fake::Step::error(401, QStringLiteral("invalid_credentials")));
        // A failed password sign-in leaves a banner, which the browser attempt must clear as it
        // starts.
        state->setEmail(QStringLiteral("a@b.c"));
        QCoro::waitFor(state->signInTask());
        QVERIFY(!state->errorText().isEmpty());

        // Started but not awaited, so the cleared banner and the waiting state can be checked
        // before any callback or cancel.
        auto attempt = state->providerTask(QStringLiteral("browser"));
        QVERIFY(state->errorText().isEmpty());
        QTRY_VERIFY(state->browserWaiting());
        if (callback.isEmpty())
            state->cancelBrowser();
        else
            sendCallback(this, callback);
        // Awaited after the callback was queued; waitFor runs the event loop that delivers it.
        QCoro::waitFor(std::move(attempt));

        QCOMPARE(state->errorText(), banner);
        // Every row, cancel included, leaves neither busy nor browserWaiting set.
        QVERIFY(!state->busy());
        QVERIFY(!state->browserWaiting());
        // Nothing of the attempt is kept: still signed out, still here.
        QVERIFY(!app::services().api().signedIn());
        QCOMPARE(app::services().api().token(), QString());
        QCOMPARE(world.pageNames(), QStringList{QStringLiteral("LoginScreen")});
        // No text of the callback ever became a header of its own.
        for (const auto &request : world.svc.requests("GET", QStringLiteral("/api/auth/me")))
            QVERIFY(!request.hasHeader("X-Injected"));
    }

    void unsolicitedCallbackChangesNothing()
    {
        SigninWorld world(test::screenUrl(QStringLiteral("login/LoginScreen.qml")),
            [this] { app::services().setWebAuth(m_auth.get()); });
        QVERIFY(!m_auth->waiting());
        // Handed to this running instance, which ignores it.
        QVERIFY(app::forwardToRunningInstance({QStringLiteral("lumevro://auth?token=planted")}));
        // A short pause so the listener handles the line before the checks that nothing changed.
        QTest::qWait(100);
        QVERIFY(!app::services().api().signedIn());
        QCOMPARE(world.pageNames(), QStringList{QStringLiteral("LoginScreen")});
    }
};

QTEST_MAIN(TestWebAuth)
#include "tst_web_auth.moc"
