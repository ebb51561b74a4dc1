// The settings tab's state against the fake service: the storage card, the
// team row, the microphone sheet over the capture channel, the switches,
// the web pages, and the order of sign-out and account deletion.
#include "announce.h"
#include "app_services.h"
#include "applock.h"
#include "desktop_audio.h"
#include "i18n.h"
#include "method_channel.h"
#include "more_tab_state.h"
#include "navigation.h"
#include "prefs.h"
#include "url_launcher.h"

#include "events/events_fixture.h"
#include "notifications/nav_harness.h"
#include "recording/fake_capture_host.h"
#include "settings/scripted_settings_dialogs.h"
#include "support/fake_clock.h"
#include "support/fake_push_messaging.h"
#include "support/find_item.h"
#include "tasks/toast_probe.h"

#include <unistd.h>

#include "shorthands.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::FakeCaptureHost;
using quillory::test::FakeClock;
using quillory::test::NavHarness;
using quillory::test::ScriptedSettingsDialogs;
using quillory::test::ToastProbe;

namespace {
// The web engine's sandbox as the user has it: the test command switches it
// off for the whole suite; a web view cannot start in an offscreen test.
struct SandboxOn {
    // Whether the variable was set and its value are captured before the constructor clears it, so
    // the destructor can restore exactly what the suite had.
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    SandboxOn() { qunsetenv("QTWEBENGINE_DISABLE_SANDBOX"); }
    ~SandboxOn()
    {
        if (wasSet)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
    }
};
} // namespace

class TestMoreTab : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    // The clock is shared by the capture host and the app lock, so neither depends on real time.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<quillory::engine::BinaryMessenger> messenger;
    std::unique_ptr<FakeCaptureHost> host;
    // The dialogs are held by shared_ptr because setDialogs takes shared ownership; the test keeps
    // a handle to script answers and read back what was asked.
    std::shared_ptr<ScriptedSettingsDialogs> dialogs;
    std::unique_ptr<MoreTabState> tab;
    ToastProbe toasts;
    QList<QUrl> opened;

    // A new tab takes the current dialogs; tests that replace services afterwards call this again
    // so the tab uses them.
    void makeTab()
    {
        tab = std::make_unique<MoreTabState>();
        tab->setDialogs(dialogs);
    }
    void storage(const char *json) { fx->service.setStorage(QJsonDocument::fromJson(json).object()); }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void init()
    {
        fx = std::make_unique<EventsFixture>();
        clock = std::make_unique<FakeClock>();
        messenger = std::make_unique<quillory::engine::BinaryMessenger>();
        host = std::make_unique<FakeCaptureHost>(messenger.get(), clock.get());
        services().desktopAudio().useMessenger(messenger.get());
        // A fresh app lock per test starts with no PIN and runs on the fake clock.
        services().setAppLock(std::make_unique<AppLock>(services().prefs(), services().i18n(), *clock, nullptr));
        services().setPush(nullptr);
        dialogs = std::make_shared<ScriptedSettingsDialogs>();
        toasts.reset();
        opened.clear();
        // The opener records each URL and reports success, so a test can tell when a page was
        // handed to the browser without starting one.
        UrlLauncher::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        makeTab();
    }
    // The tab is dropped before the messenger and services it uses, and audio is detached before
    // the messenger is destroyed, so nothing is left holding a destroyed object.
    void cleanup()
    {
        tab.reset();
        UrlLauncher::setOpener({});
        services().desktopAudio().useMessenger(nullptr);
        host.reset();
        messenger.reset();
        services().setPush(nullptr);
        services().setAppLock(nullptr);
        fx.reset();
    }

    // 3435973837 bytes over a 10737418240-byte quota is 3.2 GB of 10.0 GB, using 1024³ bytes per
    // GB.
    void loadsInOrderOnce()
    {
        storage(R"({"used":3435973837,"quota":10737418240,"sttUsedMinutes":412,"sttMinutes":1200,
                    "audioRetentionDays":90})");
        QSignalSpy loaded(tab.get(), &MoreTabState::loadedChanged);
        tab->shown();
        // Showing the tab twice before the load finishes still sends a single storage request.
        tab->shown();
        QVERIFY(loaded.wait());
        QVERIFY(tab->hasStorage());
        QCOMPARE(tab->storageUsedText(), QStringLiteral("3.2 GB of 10.0 GB used"));
        QCOMPARE(tab->sttText(), QStringLiteral("Transcription: 412 of 1200 minutes"));
        QCOMPARE(tab->retentionText(), QStringLiteral("Recordings are kept for 90 days"));
        QCOMPARE(tab->versionText(), MoreTabState::appVersionText());
        // The version text has the form major.minor.patch followed by a build number in
        // parentheses.
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+ \(\d+\)$)")).match(tab->versionText()).hasMatch());
        // One showing, one request; no pull-to-refresh.
        QCOMPARE(fx->service.requests("GET", QStringLiteral("/api/m/storage")).size(), 1);
    }

    void storageCard_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("stt");
        QTest::addColumn<QString>("retention");
        // With a null quota the fraction is 0, the card is not live, "custom plan" stands for the
        // missing limit, and a missing retention value leaves that line empty; 524288 bytes is
        // half a MiB and is shown as 1 MB.
        QTest::newRow("no quota")
            << R"({"used":524288,"quota":null,"sttUsedMinutes":3,"sttMinutes":null,"audioRetentionDays":null})" << 0.0
            << false << "1 MB of custom plan used"
            << "Transcription: 3 of custom plan minutes"
            << "";
        // 2 GiB used against a 1 GiB quota caps the fraction at 1.0; a missing used-minutes value
        // reads as 0, and a retention of 0 days shows no line.
        QTest::newRow("above the quota")
            << R"({"used":2147483648,"quota":1073741824,"sttMinutes":60,"audioRetentionDays":0})" << 1.0 << true
            << "2.0 GB of 1.0 GB used"
            << "Transcription: 0 of 60 minutes"
            << "";
        // Fractional minutes are kept as 12.5 rather than rounded, and 0 bytes reads as "0 MB".
        QTest::newRow("fractional minutes") << R"({"used":0,"quota":1073741824,"sttUsedMinutes":12.5,"sttMinutes":60,
                                                  "audioRetentionDays":30})"
                                            << 0.0 << false << "0 MB of 1.0 GB used"
                                            << "Transcription: 12.5 of 60 minutes"
                                            << "Recordings are kept for 30 days";
    }
    void storageCard()
    {
        QFETCH(QString, json);
        QFETCH(double, fraction);
        QFETCH(bool, live);
        QFETCH(QString, used);
        QFETCH(QString, stt);
        QFETCH(QString, retention);
        fx->service.setStorage(QJsonDocument::fromJson(json.toUtf8()).object());
        awaitTask(tab->load());
        QVERIFY(tab->hasStorage());
        QCOMPARE(tab->storageFraction(), fraction);
        QCOMPARE(tab->storageLive(), live);
        QCOMPARE(tab->storageUsedText(), used);
        QCOMPARE(tab->sttText(), stt);
        QCOMPARE(tab->retentionText(), retention);
    }

    // A failed storage request hides the card without a toast, yet the tab still counts as loaded.
    void failedStorageHidesTheCard()
    {
        fx->service.failNext("GET", QStringLiteral("/api/m/storage"), 1, 500);
        awaitTask(tab->load());
        QVERIFY(!tab->hasStorage());
        QVERIFY(tab->loaded());
        QCOMPARE(toasts.message(), QString());
    }

    // The team row shows only for an owner who belongs to an organization; a member of one, or an
    // owner outside one, gets no row.
    void teamRowFollowsTheUser_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("org");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no org") << "OWNER" << false << false;
        QTest::newRow("org member") << "MEMBER" << true << false;
        QTest::newRow("org owner") << "OWNER" << true << true;
    }
    void teamRowFollowsTheUser()
    {
        QFETCH(QString, role);
        QFETCH(bool, org);
        QFETCH(bool, shown);
        fx->service.setUserField(fx->userId, QStringLiteral("role"), role);
        if (org)
            fx->service.setUserField(fx->userId, QStringLiteral("org"), QJsonObject{{"id", "o1"}, {"name", "Acme"}});
        // Applying the same token again fetches the edited user, so the tab reads the new role and
        // org fields.
        awaitTask(services().api().useToken(services().api().token()));
        QCOMPARE(tab->showTeam(), shown);
        QCOMPARE(tab->profileSubtitle(), QStringLiteral("Ann · ann@example.com"));
        QCOMPARE(tab->profileInitial(), QStringLiteral("A"));
    }

    // The options are an Automatic entry followed by one entry per input, so two inputs give 3
    // options and an empty list gives 1.
    void microphoneSheet_data()
    {
        QTest::addColumn<QVariantList>("inputs");
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("subtitle");
        const QVariantList two{QVariantMap{{"id", 1}, {"name", "Built-in"}, {"isDefault", true}},
            QVariantMap{{"id", 2}, {"name", "USB Desk"}, {"isDefault", false}}};
        QTest::newRow("pick one") << two << QVariant() << QVariant("USB Desk") << 3 << "USB Desk";
        QTest::newRow("a missing saved name, dismissed")
            << two << QVariant("Gone Mic") << QVariant() << 3 << "Gone Mic";
        // Choosing the empty value means Automatic: the saved name is removed, so the desk_mic
        // pref no longer exists.
        QTest::newRow("auto removes the saved name") << two << QVariant("Built-in") << QVariant("") << 3 << "Automatic";
        QTest::newRow("an empty list leaves auto alone")
            << QVariantList{} << QVariant() << QVariant() << 1 << "Automatic";
    }
    void microphoneSheet()
    {
        QFETCH(QVariantList, inputs);
        QFETCH(QVariant, saved);
        QFETCH(QVariant, choice);
        QFETCH(int, options);
        QFETCH(QString, subtitle);
        host->setInputs(inputs);
        if (saved.isValid())
            services().desktopAudio().setMicName(saved.toString());
        awaitTask(tab->load());
        QCOMPARE(tab->micSubtitle(), saved.isValid() ? saved.toString() : QStringLiteral("Automatic"));
        // An invalid choice enqueues nullopt, which stands for the picker being dismissed, so the
        // saved name stays as it was.
        dialogs->picks.enqueue(choice.isValid() ? std::optional<QVariant>(choice) : std::nullopt);
        awaitTask(tab->pickMicTask());
        QCOMPARE(dialogs->pickCalls.size(), 1);
        const auto &call = dialogs->pickCalls.first();
        QCOMPARE(call.title, QStringLiteral("Microphone"));
        QCOMPARE(call.options.size(), options);
        QCOMPARE(call.options.first().toMap().value("value").toString(), QString());
        QCOMPARE(call.options.first().toMap().value("label").toString(), QStringLiteral("Automatic"));
        // The picker is told the saved name as its current value, or an empty one when nothing is
        // saved.
        QCOMPARE(call.current.value_or(QVariant()).toString(), saved.toString());
        // A saved name that is not listed matches no option, so none is marked.
        if (saved == QVariant("Gone Mic")) {
            for (const QVariant &o : call.options)
                QVERIFY(o.toMap().value("value") != saved);
        }
        QCOMPARE(tab->micSubtitle(), subtitle);
        QCOMPARE(services().prefs().has(QStringLiteral("desk_mic")), subtitle != QLatin1String("Automatic"));
        // The host is asked for its inputs once across both the load and the picker.
        QCOMPARE(host->count(QStringLiteral("inputs")), 1);
    }

    void switchesShowTheStoredValue()
    {
        awaitTask(tab->load());
        QVERIFY(tab->useSystem());
        QVERIFY(tab->cueOn());
        QSignalSpy desk(tab.get(), &MoreTabState::deskChanged);
        // Turning the system sound off updates the tab, the audio service and a single deskChanged
        // signal.
        tab->setSystemSound(false);
        QVERIFY(!tab->useSystem());
        QVERIFY(!services().desktopAudio().useSystem());
        QCOMPARE(desk.size(), 1);
        tab->setCue(false);
        QVERIFY(!tab->cueOn());
        QVERIFY(!services().announce().enabled());
        tab->setCue(true);
        QVERIFY(services().announce().enabled());
    }

    // Thai pages have no language prefix, while English and German put the language code before
    // the page.
    void webPagesOpenInTheAppsView_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("thai support") << "th"
                                      << "support"
                                      << "/support"
                                      << "nav_support";
        QTest::newRow("english privacy") << "en"
                                         << "privacy"
                                         << "/en/privacy"
                                         << "privacy_policy";
        QTest::newRow("german terms") << "de"
                                      << "terms"
                                      << "/de/terms"
                                      << "terms_of_service";
    }
    void webPagesOpenInTheAppsView()
    {
        QFETCH(QString, lang);
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(QString, title);
        // No web engine in an offscreen test: as root with the sandbox on, the
        // page never starts one.
        if (geteuid() != 0)
            QSKIP("a web view cannot start offscreen");
        SandboxOn sandbox;
        NavHarness nav;
        QVERIFY(nav.load());
        makeTab();
        services().i18n().load(lang);
        // The title is looked up while the page's language is loaded, because English is loaded
        // again right after opening.
        const QString shownTitle = quillory::app::tr(title);
        tab->openPage(page);
        services().i18n().load(QStringLiteral("en"));
        QTRY_VERIFY(NavHarness::topIs("WebPageScreen"));
        QCOMPARE(NavHarness::top()->property("url").toUrl().toString(), fx->service.origin().toString() + path);
        QCOMPARE(NavHarness::top()->property("fallbackTitle").toString(), shownTitle);
        QVERIFY(opened.isEmpty()); // not handed to the browser
        // A file URL is refused by the launcher and never reaches the opener.
        QVERIFY(!UrlLauncher::open(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(opened.isEmpty());
        navKey().pop();
        QTRY_COMPARE(navKey().depth(), 1);
    }

    // Run as root with the web engine's sandbox on, a web view would abort
    // the program: the page says why and offers the browser; a browser that
    // cannot be started shows an error.
    void webPageAsRootOffersTheBrowser()
    {
        if (geteuid() != 0)
            QSKIP("only root meets the sandbox rule");
        SandboxOn sandbox;
        NavHarness nav;
        QVERIFY(nav.load());
        makeTab();
        tab->openPage(QStringLiteral("privacy"));
        QTRY_VERIFY(NavHarness::topIs("WebPageScreen"));
        QQuickItem *page = NavHarness::top();
        // The wait lasts until the page is no longer busy and has come to rest at x 0, so the
        // clicks below land on its final layout.
        QTRY_VERIFY(!page->property("busy").toBool() && page->x() == 0);
        auto named = [&](const char *name) { return quillory::test::findItem(page, QLatin1String(name)); };
        QQuickItem *title = named("webTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Privacy policy"));
        QQuickItem *why = named("webUnavailable");
        QVERIFY(why && why->isVisible() && why->width() > 0 && why->height() > 0);
        QCOMPARE(why->property("text").toString(), quillory::app::tr(QStringLiteral("web_blocked_root")));
        // With the sandbox rule in force, no web view item is created at all.
        QVERIFY(!named("webView"));
        auto click = [&](QQuickItem *item) {
            QTest::mouseClick(nav.view.get(), Qt::LeftButton, {},
                item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        click(named("openInBrowserButton"));
        QCOMPARE(opened, QList<QUrl>{QUrl(fx->service.origin().toString() + "/en/privacy")});
        // From here the opener fails, so the second button shows the open-outside error as a
        // toast.
        UrlLauncher::setOpener([](const QUrl &) { return false; });
        click(named("openInBrowser"));
        QTRY_COMPARE(toasts.message(), quillory::app::tr(QStringLiteral("err_open_outside")));
        click(named("closePage"));
        QTRY_COMPARE(navKey().depth(), 1);
    }

    void signOutUnregistersFirst()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        auto *messaging = quillory::test::startPhonePush(QStringLiteral("device-7"));
        // The tab is made after push starts, because it keeps the push service it was created
        // with.
        makeTab(); // a tab keeps the push service it was made with
        awaitTask(services().push().registerDevice());
        QCOMPARE(messaging->tokenReads, 1);
        awaitTask(services().appLock().setPin(QStringLiteral("123456")));
        navKey().push(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/search/SearchScreen.qml")));
        QTRY_COMPARE(navKey().depth(), 2);
        const QString bearer = services().api().token();
        // The token from before sign-out is kept to check that the unregister request carried it,
        // which means it was sent before the session ended.
        fx->service.clearLog();

        dialogs->confirms.enqueue(true);
        awaitTask(tab->logoutTask());

        // Signing out asks exactly one question, a confirmation with no extra text.
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("confirm:Sign out?")});
        const auto unregister = fx->service.requests("POST", QStringLiteral("/api/m/push/unregister"));
        QCOMPARE(unregister.size(), 1);
        QCOMPARE(unregister.first().json().value("token").toString(), QStringLiteral("device-7"));
        QCOMPARE(unregister.first().header("Authorization"), "Bearer " + bearer.toUtf8());
        QVERIFY(!services().api().signedIn());
        // Signing out also removes the PIN and brings navigation back to a single login screen.
        QVERIFY(!services().appLock().hasPin());
        QTRY_COMPARE(navKey().depth(), 1);
        QVERIFY(NavHarness::topIs("LoginScreen"));
    }

    void signOutCancelledChangesNothing()
    {
        // A declined confirmation sends nothing and leaves the user signed in.
        dialogs->confirms.enqueue(false);
        awaitTask(tab->logoutTask());
        QVERIFY(services().api().signedIn());
        QCOMPARE(fx->service.requestCount(), 0);
    }

    void deletionClearsTheLockWithoutUnregister()
    {
        NavHarness nav;
        QVERIFY(nav.load());
        quillory::test::startPhonePush(QStringLiteral("device-7"));
        awaitTask(services().push().registerDevice());
        awaitTask(services().appLock().setPin(QStringLiteral("123456")));
        fx->service.clearLog();
        // The step sends the deletion itself and answers true, so the tab goes on as if the sheet
        // had succeeded.
        dialogs->sheets.enqueue([]() -> QCoro::Task<bool> {
            const QJsonObject body{{QStringLiteral("password"), QStringLiteral("secret12")}};
            co_await services().api().deleteAccount(body);
            co_return true;
        });

        awaitTask(tab->deleteAccountTask());

        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("sheet:DeleteAccountSheet.qml")});
        // Deletion sends no push unregister request, yet it still clears the PIN and returns to
        // the login screen with a toast.
        QVERIFY(fx->service.requests("POST", QStringLiteral("/api/m/push/unregister")).isEmpty());
        QCOMPARE(fx->service.requests("DELETE", QStringLiteral("/api/auth/account")).size(), 1);
        QVERIFY(fx->service.user(fx->userId).isEmpty());
        QVERIFY(!services().appLock().hasPin());
        QCOMPARE(toasts.message(), QStringLiteral("Account deleted"));
        QTRY_COMPARE(navKey().depth(), 1);
        QVERIFY(NavHarness::topIs("LoginScreen"));
    }

    void sheetsThatCloseUnsavedSayNothing()
    {
        // With no sheet steps queued, each sheet answers false, so nothing is reported and the
        // user stays signed in.
        awaitTask(tab->editProfileTask());
        awaitTask(tab->changePasswordTask());
        awaitTask(tab->deleteAccountTask());
        QCOMPARE(toasts.message(), QString());
        QVERIFY(services().api().signedIn());
        // A sheet that answers true makes the password flow show its success toast.
        dialogs->sheets.enqueue([]() -> QCoro::Task<bool> { co_return true; });
        awaitTask(tab->changePasswordTask());
        QCOMPARE(toasts.message(), QStringLiteral("Password changed"));
    }
};

QTEST_MAIN(TestMoreTab)
#include "tst_more_tab.moc"
