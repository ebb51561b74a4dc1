// Screenshot harness of the settings area (not a test): the settings tab
// with its storage card, the microphone sheet, the password sheet, the team
// screen and the add-user sheet over the demo account, in Thai and English,
// light and dark.
//   settings-shots <out dir>   (run under Xvfb)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "desktop_audio.h"
#include "fake_service.h"
#include "i18n.h"
#include "method_channel.h"
#include "navigation.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "support/screen_shots.h"
#include "theme.h"

#include "recording/fake_capture_host.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {
// Runs the named invokable on the calling thread with a direct connection, so the sheet or screen
// it opens already exists when the next shot is taken.
void call(QObject *target, const char *method)
{
    QMetaObject::invokeMethod(target, method, Qt::DirectConnection);
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // With no argument the pictures go to the working directory; mkpath creates the folder if
    // needed, including its parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // Prefs go to a file inside a temporary folder that is removed when main returns, so a run
    // neither reads nor leaves behind real settings.
    QTemporaryDir prefs;
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    // seedDemo fills the fake service with the demo account and returns its user id; the token
    // issued for that id signs the app in before any screen loads.
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));

    engine::BinaryMessenger messenger;
    test::FakeClock clock;
    test::FakeCaptureHost host(&messenger, &clock);
    // Two inputs are listed, and the second carries the name saved just below, so the microphone
    // sheet opens with a chosen entry instead of Automatic.
    host.setInputs(QVariantList{QVariantMap{{"id", 1}, {"name", "Built-in Audio Analog Stereo"}, {"isDefault", true}},
        QVariantMap{{"id", 2}, {"name", "Jabra Speak 510 Mono"}, {"isDefault", false}}});
    app::services().desktopAudio().useMessenger(&messenger);
    app::services().desktopAudio().setMicName(QStringLiteral("Jabra Speak 510 Mono"));

    QQuickView view;
    app::initAppLibrary(view.engine());
    // Thai is loaded before the harness so the first frames are already translated; the loop below
    // switches languages with setLang.
    app::services().i18n().load(QStringLiteral("th"));
    if (!test::loadHarness(view, QStringLiteral(SETTINGS_HARNESS_QML), QSize(480, 760)))
        return 1;
    view.show();
    // The first still frame gives the tab time to load its storage card before its state and
    // scroller are looked up.
    test::stillFrame(view, 500);
    QObject *root = view.rootObject();
    QObject *tab = root->property("screen").value<QObject *>();
    QObject *tabState = tab ? tab->property("tabState").value<QObject *>() : nullptr;
    QObject *scroller = tab ? tab->findChild<QObject *>(QStringLiteral("settingsScroller")) : nullptr;
    if (!tabState || !scroller) {
        qCritical("settings tab not found");
        return 1;
    }

    // Two themes times two languages gives four passes, each saving up to six pictures.
    for (const QString &mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        app::services().theme().setMode(mode);
        for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
            test::awaitTask(app::services().i18n().setLang(lang));
            scroller->setProperty("contentY", 0);
            test::shot(view, out, QStringLiteral("settings-%1-%2.png").arg(lang, mode));
            // A contentY of 560 scrolls the storage card into view at the 760-pixel-high window;
            // it is reset to 0 before the sheets open.
            scroller->setProperty("contentY", 560);
            test::shot(view, out, QStringLiteral("settings-storage-%1-%2.png").arg(lang, mode));
            scroller->setProperty("contentY", 0);
            call(tabState, "pickMic");
            test::shot(view, out, QStringLiteral("settings-mic-%1-%2.png").arg(lang, mode));
            // Closing the popups after each sheet keeps the next shot from showing two sheets on
            // top of each other.
            test::closePopups(view);
            call(tabState, "changePassword");
            test::shot(view, out, QStringLiteral("settings-password-%1-%2.png").arg(lang, mode));
            test::closePopups(view);
            call(tabState, "openTeam");
            test::stillFrame(view, 500);
            test::shot(view, out, QStringLiteral("team-%1-%2.png").arg(lang, mode));
            // openTeam pushes the team screen, so the current navigation item is that screen; if
            // none is there, the add-user shot is skipped.
            if (QObject *team = app::navKey().current()) {
                QObject *teamState = team->property("screenState").value<QObject *>();
                if (teamState)
                    call(teamState, "add");
                test::shot(view, out, QStringLiteral("team-add-%1-%2.png").arg(lang, mode));
                test::closePopups(view);
            }
            // Going back to the first screen puts the settings tab on top again for the next
            // language or theme.
            app::navKey().popToFirst();
            test::stillFrame(view);
        }
    }
    // Detaching the messenger and clearing the API leaves the shared services pointing at none of
    // main's locals once they are destroyed.
    app::services().desktopAudio().useMessenger(nullptr);
    app::services().setApi(nullptr);
    return 0;
}
