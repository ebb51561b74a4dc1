// Push messaging on the phone path, with the platform's service faked and
// the fake service answering: inert until started, registration and token
// refreshes, foreground toasts, routing of tapped and launch messages, and
// logs that never hold the device token.
#include "api.h"
#include "app_services.h"
#include "files_intent.h"
#include "i18n.h"
#include "navigation.h"
#include "push.h"

#include "events/events_fixture.h"
#include "notifications/nav_harness.h"
#include "support/fake_clock.h"
#include "support/fake_push_messaging.h"
#include "tasks/toast_probe.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::FakeClock;
using quillory::test::FakePushMessaging;
using quillory::test::NavHarness;
using quillory::test::ToastProbe;

namespace {
// Function-local static list that collects every line the handler receives; it outlives each test,
// so init clears it before installing the handler.
QStringList &capturedLog()
{
    static QStringList lines;
    return lines;
}
// Installed as the Qt message handler for each test; it drops the message type and puts the
// category name, or nothing when the context has none, plus a space in front of the text, so a
// push debug line "[push] init failed: x" is stored as the category name, a space, then that text,
// the shape the log assertions search for.
void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    capturedLog() << QString::fromUtf8(context.category ? context.category : "") + QLatin1Char(' ') + message;
}

// Builds a PushMessage whose only set field is the data map, the shape used for tapped and launch
// messages; hasNotification, title and body keep their defaults.
PushMessage message(QVariantMap data)
{
    PushMessage m;
    m.data = std::move(data);
    return m;
}
} // namespace

// Each test slot gets a fresh fixture, clock, empty log and an unset Push from init, and cleanup
// undoes the global services state so no test sees another's push instance, clock or handler.
class TestPush : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    // Installed into services() in init and detached in cleanup; the launch test reads its pending
    // timers and advances it by hand instead of waiting real time.
    std::unique_ptr<FakeClock> clock;
    ToastProbe toasts;
    // Whatever handler was active before capture, restored first in cleanup so later output no
    // longer lands in the shared log.
    QtMessageHandler previous = nullptr;

    // A phone-build Push over a fake the test keeps a hand on.
    FakePushMessaging *phone(std::optional<QString> token = QStringLiteral("device-secret-1"),
        PushPermission current = PushPermission::Authorized)
    {
        // Forwards to the shared test helper with the given token and current permission; the
        // defaults give a token and an authorized permission, the case in which registration is
        // expected to go out.
        return quillory::test::startPhonePush(std::move(token), current);
    }
    int registrations() const
    {
        // Counts register POSTs recorded by the fake service since the fixture was built; cast to
        // int so it compares against plain int literals.
        return int(fx->service.requests("POST", QStringLiteral("/api/m/push/register")).size());
    }

private slots:
    void initTestCase()
    {
        // English is loaded once for the run, which is why register bodies carry lang "en" and
        // toast texts are compared in English.
        services().i18n().load(QStringLiteral("en"));
        // Turns on debug output for the push category, which the failure lines the tests look for
        // go through.
        QLoggingCategory::setFilterRules(QStringLiteral("quillory.push.debug=true"));
    }
    void init()
    {
        // Order matters: a new fixture and clock first, then push reset to nullptr so every test
        // starts with a Push that was never initialized, then leftover file intents, toasts and
        // log lines cleared before capture goes in.
        fx = std::make_unique<EventsFixture>();
        clock = std::make_unique<FakeClock>();
        services().setClock(clock.get());
        services().setPush(nullptr);
        services().filesIntent().clear();
        toasts.reset();
        capturedLog().clear();
        previous = qInstallMessageHandler(capture);
    }
    void cleanup()
    {
        // The handler is restored before services are torn down, so shutdown messages are not
        // captured into the shared log.
        qInstallMessageHandler(previous);
        services().setPush(nullptr);
        services().setClock(nullptr);
        fx.reset();
    }

    // After setPush(nullptr) the accessor still hands out a Push; every call on it must finish
    // without a request, status yields no value, request reports false, and ready stays false.
    void inertWithoutInit()
    {
        Push &push = services().push();
        awaitTask(push.registerDevice());
        awaitTask(push.unregister());
        QVERIFY(!awaitTask(push.status()).has_value());
        QVERIFY(!awaitTask(push.request()));
        push.registerLater();
        // A zero wait runs one pass of the event loop, giving anything registerLater deferred a
        // chance to send before the count is checked.
        QTest::qWait(0);
        QCOMPARE(fx->service.requestCount(), 0);
        QVERIFY(!push.ready());
    }

    // Both rows end with an uninitialized Push: one has no messaging object at all, the other a
    // fake whose start fails while it still holds a token.
    void initFailsQuietly_data()
    {
        QTest::addColumn<bool>("withMessaging");
        QTest::newRow("no messaging service") << false;
        QTest::newRow("the service fails to start") << true;
    }
    void initFailsQuietly()
    {
        QFETCH(bool, withMessaging);
        std::unique_ptr<FakePushMessaging> messaging;
        if (withMessaging) {
            messaging = std::make_unique<FakePushMessaging>();
            messaging->failStart = true;
            messaging->token = QStringLiteral("device-secret-1");
        }
        services().setPush(std::make_unique<Push>(std::move(messaging), quillory::test::pushDeps()));
        awaitTask(services().push().init(&navKey()));
        QVERIFY(!services().push().ready());
        // The failure must be logged rather than surfaced, and the line is matched with its
        // category prefix as capture builds it.
        QVERIFY(capturedLog().join('\n').contains(QStringLiteral("quillory.push [push] init failed:")));
        awaitTask(services().push().registerDevice());
        // Even with a token on the fake, a failed init leaves registration inert.
        QCOMPARE(fx->service.requestCount(), 0);
    }

    // Each registerDevice call posts again, so two calls give two POSTs; the body carries the
    // token, the platform string and the loaded language.
    void registersOnceAndFollowsRefreshes()
    {
        FakePushMessaging *fake = phone();
        QVERIFY(fake->presentation);
        awaitTask(services().push().registerDevice());
        awaitTask(services().push().registerDevice());
        QCOMPARE(registrations(), 2);
        const QJsonObject body = fx->service.requests("POST", QStringLiteral("/api/m/push/register")).first().json();
        QCOMPARE(body.value("token").toString(), QStringLiteral("device-secret-1"));
        QCOMPARE(body.value("platform").toString(), QStringLiteral("android"));
        QCOMPARE(body.value("lang").toString(), QStringLiteral("en"));
        // One subscription, however often it registered: one request per refresh.
        fake->refresh(QStringLiteral("device-secret-2"));
        // A token refresh triggers a register on its own, without a registerDevice call, so the
        // test waits on the loop for the third POST.
        QVERIFY(fx->service.waitForRequestsOnLoop("POST", QStringLiteral("/api/m/push/register"), 3));
        // The extra 50 ms gives any duplicate POST time to arrive; a count of exactly 3 shows the
        // refresh is handled once even though registerDevice ran twice.
        QTest::qWait(50);
        QCOMPARE(registrations(), 3);
        const auto last = fx->service.requests("POST", QStringLiteral("/api/m/push/register")).last().json();
        QCOMPARE(last.value("token").toString(), QStringLiteral("device-secret-2"));
        // token() reflects the refreshed value, and unregister sends that newest token, not the
        // first one.
        QCOMPARE(services().push().token(), std::optional<QString>(QStringLiteral("device-secret-2")));
        awaitTask(services().push().unregister());
        const auto gone = fx->service.requests("POST", QStringLiteral("/api/m/push/unregister"));
        QCOMPARE(gone.size(), 1);
        QCOMPARE(gone.first().json().value("token").toString(), QStringLiteral("device-secret-2"));
    }

    // Each row blocks registration differently: a permission that is denied or never asked, or an
    // authorized device with no token, which the invalid QVariant stands for.
    void noRegistration_data()
    {
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<int>("permission");
        QTest::newRow("permission denied") << QVariant("device-secret-1") << int(PushPermission::Denied);
        QTest::newRow("not asked yet") << QVariant("device-secret-1") << int(PushPermission::NotDetermined);
        QTest::newRow("no device token") << QVariant() << int(PushPermission::Authorized);
    }
    void noRegistration()
    {
        QFETCH(QVariant, token);
        QFETCH(int, permission);
        // An invalid QVariant becomes std::nullopt so the fake starts with no token at all.
        phone(token.isValid() ? std::optional<QString>(token.toString()) : std::nullopt, PushPermission(permission));
        awaitTask(services().push().registerDevice());
        awaitTask(services().push().unregister());
        // Neither register nor unregister may reach the service in these states.
        QCOMPARE(fx->service.requestCount(), 0);
    }

    // The fake starts undetermined and answers the prompt with the row's value; provisional counts
    // as granted just like authorized.
    void requestAsksAndRegisters_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("granted");
        QTest::newRow("authorized") << int(PushPermission::Authorized) << true;
        QTest::newRow("provisional") << int(PushPermission::Provisional) << true;
        QTest::newRow("denied") << int(PushPermission::Denied) << false;
    }
    void requestAsksAndRegisters()
    {
        QFETCH(int, answer);
        QFETCH(bool, granted);
        // The third argument is the answer the fake gives when asked; the prompt must be shown
        // exactly once, and a register POST follows only when the answer grants.
        auto *fake = quillory::test::startPhonePush(
            QStringLiteral("device-secret-1"), PushPermission::NotDetermined, PushPermission(answer));
        QCOMPARE(awaitTask(services().push().request()), granted);
        QCOMPARE(fake->requests, 1);
        QCOMPARE(registrations(), granted ? 1 : 0);
    }

    void logsNeverHoldTheToken()
    {
        phone();
        // Only the next register POST fails with 500, so registerDevice takes its failure path
        // once.
        fx->service.failNext("POST", QStringLiteral("/api/m/push/register"), 1, 500);
        awaitTask(services().push().registerDevice());
        const QString log = capturedLog().join('\n');
        QVERIFY(log.contains(QStringLiteral("quillory.push [push] register failed:")));
        // The substring matches both test tokens, so neither the current nor a refreshed token may
        // appear anywhere in the captured log, the failure line included.
        QVERIFY(!log.contains(QStringLiteral("device-secret")));
    }

    // The toast joins title and body with a spaced dash and keeps the separator when either part
    // is missing; a message without a notification part shows no toast, which the probe reports as
    // an empty string.
    void foregroundToast_data()
    {
        QTest::addColumn<bool>("notification");
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QVariant>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no notification part") << false << QVariant("T") << QVariant("B") << "";
        QTest::newRow("title and body") << true << QVariant("Shared") << QVariant("Weekly") << "Shared — Weekly";
        QTest::newRow("no body") << true << QVariant("Shared") << QVariant() << "Shared — ";
        QTest::newRow("no title") << true << QVariant() << QVariant("Weekly") << " — Weekly";
    }
    void foregroundToast()
    {
        QFETCH(bool, notification);
        QFETCH(QVariant, title);
        QFETCH(QVariant, body);
        QFETCH(QString, toast);
        NavHarness nav;
        QVERIFY(nav.load());
        FakePushMessaging *fake = phone();
        PushMessage m;
        m.hasNotification = notification;
        // An unset title or body stays at the PushMessage default, so the "no body" row gives
        // "Shared — " with the trailing separator kept.
        if (title.isValid())
            m.title = title.toString();
        if (body.isValid())
            m.body = body.toString();
        // The message is emitted straight from the fake as a foreground arrival, and the toast is
        // checked right after the emit with no wait.
        emit fake->foregroundMessage(m);
        QCOMPARE(toasts.message(), toast);
    }

    // Session messages go to the event page for interview and meeting kinds and to the session
    // page for the event kind; a session without sessionId, or an unknown type, opens nothing; a
    // shared event opens the event page. key and value name one property the opened page must
    // carry.
    void tappedMessages_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("interview session: the event page")
            << QVariantMap{{"type", "session"}, {"kind", "INTERVIEW"}, {"sessionId", "s1"}, {"eventId", "e1"}}
            << "EventDetailScreen"
            << "single" << QVariant(true);
        QTest::newRow("meeting session: the event page")
            << QVariantMap{{"type", "session"}, {"kind", "MEETING"}, {"sessionId", "s1"}, {"eventId", "e1"}}
            << "EventDetailScreen"
            << "eventId" << QVariant("e1");
        QTest::newRow("event session: the session page")
            << QVariantMap{{"type", "session"}, {"kind", "EVENT"}, {"sessionId", "s1"}, {"eventId", "e1"}}
            << "SessionDetailScreen"
            << "sessionId" << QVariant("s1");
        QTest::newRow("session without its id")
            << QVariantMap{{"type", "session"}, {"kind", "EVENT"}, {"eventId", "e1"}} << ""
            << "" << QVariant();
        QTest::newRow("another type") << QVariantMap{{"type", "promo"}, {"eventId", "e1"}} << ""
                                      << "" << QVariant();
        QTest::newRow("shared event") << QVariantMap{{"type", "event_shared"}, {"eventId", "e1"},
            {"eventName", "Weekly"}, {"eventKind", "EVENT"}}
                                      << "EventDetailScreen"
                                      << "name" << QVariant("Weekly");
    }
    void tappedMessages()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QString, page);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        NavHarness nav;
        QVERIFY(nav.load());
        FakePushMessaging *fake = phone();
        emit fake->openedMessage(message(data));
        // When nothing should open there is no signal to wait on, so a fixed 50 ms wait precedes
        // the check that the stack still holds only its root page.
        if (page.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(navKey().depth(), 1);
            return;
        }
        // Navigation may happen after the emit returns, so the depth is polled until one page sits
        // on top of the root.
        QTRY_COMPARE(navKey().depth(), 2);
        QVERIFY(NavHarness::topIs(page.toUtf8().constData()));
        QCOMPARE(NavHarness::top()->property(key.toUtf8().constData()), value);
    }

    // A shared file does not push a page: it leaves a pending files intent whose query is the
    // document name, and the stack stays at depth 1.
    void sharedFileAsksTheFilesTab()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        FakePushMessaging *fake = phone();
        emit fake->openedMessage(
            message({{"type", "file_shared"}, {"eventId", "e1"}, {"eventName", "Weekly"}, {"docName", "plan.pdf"}}));
        QVERIFY(services().filesIntent().pending());
        QCOMPARE(services().filesIntent().q(), QStringLiteral("plan.pdf"));
        QCOMPARE(navKey().depth(), 1);
    }

    // After logout, both a session tap and a file tap are dropped: no page opens and no files
    // intent is left pending.
    void tapWhileSignedOutOpensNothing()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        FakePushMessaging *fake = phone();
        awaitTask(services().api().logout());
        emit fake->openedMessage(message({{"type", "session"}, {"kind", "EVENT"}, {"sessionId", "s1"}}));
        emit fake->openedMessage(message({{"type", "file_shared"}, {"docName", "plan.pdf"}}));
        QTest::qWait(50);
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(!services().filesIntent().pending());
    }

    // The launch message is handed to the fake before init, so init finds it waiting.
    void launchMessageWaitsAfterTheFirstFrame()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        auto messaging = std::make_unique<FakePushMessaging>();
        messaging->launch = message({{"type", "session"}, {"kind", "EVENT"}, {"sessionId", "s9"}});
        services().setPush(std::make_unique<Push>(std::move(messaging), quillory::test::pushDeps()));
        // The timer count is taken before init so the one extra timer scheduled after the first
        // frame can be told apart.
        const int before = clock->pendingTimers();
        awaitTask(services().push().init(&navKey()));
        QVERIFY(services().push().ready());
        // The wait starts once the next frame is drawn.
        QTRY_COMPARE(clock->pendingTimers(), before + 1);
        // One millisecond short of the delay nothing opens; the 20 ms real wait lets queued events
        // run so an early navigation would show.
        clock->advance(Push::kLaunchDelayMs - 1);
        QTest::qWait(20);
        QCOMPARE(navKey().depth(), 1);
        // The last millisecond fires the timer and the session page opens with the launch
        // message's session id.
        clock->advance(1);
        QTRY_COMPARE(navKey().depth(), 2);
        QVERIFY(NavHarness::topIs("SessionDetailScreen"));
        QCOMPARE(NavHarness::top()->property("sessionId").toString(), QStringLiteral("s9"));
    }
};

// A full application main rather than the guiless one, since these tests drive a loaded navigation
// stack and read properties of its top item.
QTEST_MAIN(TestPush)
#include "tst_push.moc"
