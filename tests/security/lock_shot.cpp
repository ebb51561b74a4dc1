// Renders the onboarding slides, the app-lock screens and the keyboard's
// place in popups in the real root view into a PNG, for looking at them
// under Xvfb (scripts/screenshot-lock.sh).
//   lock_shot --screen lock-error --lang th --out shot.png [--dark]
#include "app_lock_sheet_state.h"
#include "app_services.h"
#include "dialogs.h"
#include "root_fixture.h"
#include "share_entry.h"
#include "shorthands.h"
#include "theme.h"

#include <QCommandLineParser>
#include <QGuiApplication>

using namespace quillory;

// Exits 0 when the PNG was written, 1 when the root view failed to start and 2 when saving failed.
// An unknown --screen name matches no branch, so the view is shot as it started.
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("screen"), QStringLiteral("which screen"), QStringLiteral("name")});
    // The language defaults to th and the size to 1366x768. --out has no default, so without it
    // the save fails and the exit code is 2.
    parser.addOption(
        {QStringLiteral("lang"), QStringLiteral("interface language"), QStringLiteral("code"), QStringLiteral("th")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("path")});
    parser.addOption({QStringLiteral("dark"), QStringLiteral("dark theme")});
    parser.addOption(
        {QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH"), QStringLiteral("1366x768")});
    parser.process(application);
    app::initAppLibrary();

    test::RootFixture fx;
    fx.setUp();
    // This must come after setUp, which writes "en" to the same key and would otherwise win.
    app::services().prefs().set(QStringLiteral("lang"), parser.value(QStringLiteral("lang")));
    if (parser.isSet(QStringLiteral("dark")))
        app::services().theme().setMode(QStringLiteral("dark"));
    const QString screen = parser.value(QStringLiteral("screen"));
    // Slide screens keep onboarding unfinished and stay signed out, so the slides show. Every
    // other screen marks onboarding done and stores a sign-in before start.
    const bool slide = screen.startsWith(QLatin1String("slide"));
    if (!slide) {
        app::services().prefs().set(QStringLiteral("onboarded_v1"), true);
        fx.signIn();
    }
    // Any lock* screen sets the PIN before start, so the app comes up locked and its pad takes the
    // typed digits.
    if (screen.startsWith(QLatin1String("lock")))
        test::awaitTask(app::services().appLock().setPin(QStringLiteral("123456")));
    if (!fx.start())
        return 1;
    // "1366x768" splits into two parts, which gives the resize. A value without exactly one 'x'
    // leaves the fixture's 480x892.
    const QStringList size = parser.value(QStringLiteral("size")).split(QLatin1Char('x'));
    if (size.size() == 2)
        fx.view->resize(size.at(0).toInt(), size.at(1).toInt());
    // Typed digits reach the pad only in the active window.
    fx.view->requestActivate();
    if (!QTest::qWaitForWindowActive(fx.view.get()))
        qWarning() << "the window did not become active; typed keys may be lost";
    // Gives the start-up transitions time to finish before anything is typed.
    QTest::qWait(600);

    if (slide) {
        // Only the last character is read, so "slide3" gives index 2; the scheme holds for
        // one-digit slide numbers only.
        fx.find("slides")->setProperty("currentIndex", screen.right(1).toInt() - 1);
    } else if (screen == QLatin1String("lock-error")) {
        // A single wrong six-digit PIN, so the pad shows its error line.
        fx.typeText(QStringLiteral("000000"));
    } else if (screen == QLatin1String("lock-wait")) {
        // Five wrong PINs; by the lock-out table in tst_applock, the fifth starts a 30 s wait.
        for (int k = 0; k < 5; ++k)
            fx.typeText(QStringLiteral("000000"));
    } else if (screen == QLatin1String("flow")) {
        app::navKey().push(
            QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/pin/PinFlowScreen.qml")), {{QStringLiteral("mode"), 0}});
        QTest::qWait(600);
        // Four digits into the flow's pad, so it is shot partly filled.
        fx.typeText(QStringLiteral("1234"));
    } else if (screen == QLatin1String("confirm")) {
        // The keys stand on "keep" when the question opens.
        app::confirmDialog(fx.view->rootObject(), app::tr(QStringLiteral("delete")),
            app::tr(QStringLiteral("confirm_remove")), QStringLiteral("Kim · kim@example.com"));
    } else if (screen == QLatin1String("date")) {
        app::runPopup(fx.view->rootObject(),
            QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/events/EventDatePicker.qml")),
            {{QStringLiteral("startDay"), QStringLiteral("2025-03-30")}}, SIGNAL(finished(QVariant)));
        QTest::qWait(600);
        // Right then Down move the picker's keyboard position away from the start day before the
        // shot.
        QTest::keyClick(fx.view.get(), Qt::Key_Right);
        QTest::keyClick(fx.view.get(), Qt::Key_Down);
    } else if (screen == QLatin1String("suggest")) {
        const QString event = fx.service->addEvent(QJsonObject{{"name", "Standup"}}).value("id").toString();
        // Both members begin with "ki", so the typed prefix brings up two suggestions.
        fx.service->addMember(QJsonObject{{"name", "Kim Lee"}, {"email", "kim@example.com"}});
        fx.service->addMember(QJsonObject{{"name", "Kit Chan"}, {"email", "kit@example.com"}});
        app::showShareSheet(fx.view->rootObject(), event, QStringLiteral("Standup"));
        QTest::qWait(600);
        fx.typeText(QStringLiteral("ki"));
        // The fake clock is moved on 200 ms before the wait, so anything timed on it comes due
        // before the arrows are pressed.
        fx.clock->advance(200);
        QTest::qWait(400);
        QTest::keyClick(fx.view.get(), Qt::Key_Down);
        QTest::keyClick(fx.view.get(), Qt::Key_Down);
    } else if (screen == QLatin1String("unlocked-sheet")) {
        // A sheet that waited beneath the lock, back with its dim layer.
        test::awaitTask(app::services().appLock().setPin(QStringLiteral("123456")));
        app::confirmDialog(fx.view->rootObject(), app::tr(QStringLiteral("delete")),
            app::tr(QStringLiteral("confirm_remove")), QStringLiteral("Kim · kim@example.com"));
        QTest::qWait(600);
        // A minute on the fake clock triggers the inactivity lock over the open dialog. The right
        // PIN then unlocks it, and the dialog comes back.
        fx.clock->advance(60 * 1000);
        QTest::qWait(600);
        fx.typeText(QStringLiteral("123456"));
    } else if (screen == QLatin1String("sheet")) {
        test::awaitTask(app::services().appLock().setPin(QStringLiteral("123456")));
        // With a PIN already set, this opens the app-lock sheet and not the set-up flow.
        app::openAppLock(app::services().appLock(), app::services().navigator(), fx.view->rootObject());
    }
    // Lets the last transition settle so the grab shows the final state.
    QTest::qWait(900);

    const QImage image = fx.view->grabWindow();
    const bool saved = image.save(parser.value(QStringLiteral("out")));
    // The fixture is torn down before returning, whether or not the save worked.
    fx.tearDown();
    return saved ? 0 : 2;
}
