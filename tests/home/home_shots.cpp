// Screenshot harness of the home tab and the voice sheet (not a test), over
// a fake service seeded with the demo account.
//   home-shots <out dir> <light|dark>   (run under Xvfb; QUILLORY_THEME picks the theme)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_mic_recorder.h"
#include "fake_service.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "support/screen_shots.h"
#include "voice_create_state.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

// Drives the home harness through both languages and captures screenshots of the home tab and the
// voice sheet for one theme. It points the app's services at a temporary prefs file and at a fake
// service seeded with a demo user, and signs in with a token that the fake issues. It then loads
// the QML harness at 480×760. For each language it opens the voice sheet, swaps in a fake
// microphone, starts listening and pushes one level, then closes the sheet and removes the
// recording. The output folder defaults to the current one and the theme to light.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString theme = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    QDir().mkpath(out);
    // The temporary folder lives until main returns, so the prefs file stays writable for the
    // whole run.
    QTemporaryDir prefs;
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));

    QQuickView view;
    app::initAppLibrary(view.engine());
    // Thai is loaded before the harness is built; the loop below then sets each language in turn.
    app::services().i18n().load(QStringLiteral("th"));
    if (!test::loadHarness(view, QStringLiteral(HOME_HARNESS_QML), QSize(480, 760)))
        return 1;
    view.show();
    test::stillFrame(view, 500);

    for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
        test::awaitTask(app::services().i18n().setLang(lang));
        const QString suffix = theme + QLatin1Char('-') + lang + QStringLiteral(".png");
        test::shot(view, out, QStringLiteral("home-") + suffix);

        QMetaObject::invokeMethod(view.rootObject(), "openVoice");
        test::stillFrame(view);
        // The sheet's state object may sit under the content item or directly under the view, so
        // both places are searched.
        auto *voice = view.contentItem()->findChild<app::VoiceCreateState *>();
        if (!voice)
            voice = view.findChild<app::VoiceCreateState *>();
        if (!voice) {
            qCritical("no voice sheet");
            return 1;
        }
        auto recorder = std::make_unique<test::FakeMicRecorder>();
        test::FakeMicRecorder *mic = recorder.get();
        // The sheet takes ownership; the raw pointer stays usable only while the sheet keeps this
        // recorder.
        voice->setRecorder(std::move(recorder));
        test::shot(view, out, QStringLiteral("voice-idle-") + suffix);
        test::awaitTask(voice->toggle());
        mic->level(-20);
        // This wait is in real time, since this harness installs no fake clock.
        QTest::qWait(3200);
        test::shot(view, out, QStringLiteral("voice-listening-") + suffix);
        // Read before closing so that the fake recorder's file can be deleted afterwards.
        const QString path = voice->path();
        voice->close();
        QFile::remove(path);
        test::stillFrame(view);
    }
    return 0;
}
