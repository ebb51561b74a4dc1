// A live recording in a real window (not a test): a draft of the stand-in's
// demo account recorded with the real capture against the PulseAudio server
// that scripts/test-env.sh starts, its chunks uploading to the fake service
// while it runs; pictures of the full view and the mini bar, then stop and
// the session page.
//   recording-live-shots <out dir> <light|dark> <th|en> [seconds]   (under Xvfb)
#include "announce.h"
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "capture/desktop_audio.h"
#include "chunk_queue.h"
#include "desktop_window.h"
#include "fake_service.h"
#include "i18n.h"
#include "live_recorder.h"
#include "messenger.h"
#include "navigation.h"
#include "prefs.h"
#include "recording/desktop_audio.h"
#include "recording_screen_state.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"
#include "support/await_task.h"
#include "support/demo_world.h"
#include "support/fake_secret_store.h"
#include "support/screen_shots.h"
#include "theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace quillory;

namespace {
// Grabs the window's current frame and saves it under `dir` as `name`; the printed line lets a
// caller follow the run.
void shot(QQuickView &view, const QString &dir, const QString &name)
{
    view.grabWindow().save(QDir(dir).filePath(name));
    std::printf("saved %s\n", qPrintable(name));
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString theme = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    const QString lang = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("en");
    // A count below 5, or one atoi cannot read (which gives 0), becomes 5. The run is split in two
    // halves around the mini-bar shot: with the default 70, the full view is shot after 35 s and
    // the summary printed 35 s later.
    const int seconds = argc > 4 ? std::max(5, atoi(argv[4])) : 70;
    QDir().mkpath(out);
    QTemporaryDir state;
    fake::FakeService service;
    test::enterDemo(state, theme, service);
    app::followSignIn(app::services().chunkQueue(), app::services().api());
    QString draft;
    // The first session with status NEW becomes the draft; the isEmpty check keeps later matches
    // from replacing it. If there is none, the page is pushed with an empty id.
    for (const QJsonValue &v : service.sessions())
        if (v.toObject().value("status").toString() == QLatin1String("NEW") && draft.isEmpty())
            draft = v.toObject().value("id").toString();

    // The host's real capture service (PulseAudio) behind the app's channel.
    engine::BinaryMessenger messenger;
    // The host side of the capture and the app's desktop audio use this one messenger, so the
    // app's capture calls reach the real PulseAudio capture.
    host::DesktopAudio::registerWith(&messenger);
    app::services().desktopAudio().useMessenger(&messenger);
    app::services().announce().setEnabled(false);

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(lang);
    // The language is loaded and its switch awaited before the harness loads, so the first frames
    // are already in that language.
    test::awaitTask(app::services().i18n().setLang(lang));
    if (!test::loadHarness(view, QStringLiteral(SESSION_SHOTS_QML), QSize(1366, 768)))
        return 1;
    view.show();
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 1; });

    // The draft's page, and its "record live".
    app::navKey().push(app::sessionPageUrl(), app::sessionPageArgs(draft, QString()));
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 2; });
    // Gives up with exit code 1 unless the page exposes its state and reports loaded within 10 s.
    auto *page = app::navKey().current()->property("pageState").value<app::SessionDetailScreenState *>();
    if (!page || !QTest::qWaitFor([page] { return page->loaded(); }, 10000))
        return 1;
    // Called by name, so recordLive must stay invokable on the page state; it is expected to push
    // the recording screen as the third page.
    QMetaObject::invokeMethod(page, "recordLive");
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 3; }, 10000);
    auto *screen = app::navKey().current()->property("screenState").value<app::RecordingScreenState *>();
    // Waits until starting ends, which happens either with the capture running or with startError
    // set.
    if (!screen || !QTest::qWaitFor([screen] { return !screen->starting(); }, 10000)) {
        std::fprintf(stderr, "no recording screen\n");
        return 1;
    }
    if (!screen->startError().isEmpty()) {
        std::fprintf(stderr, "start failed: %s\n", qPrintable(screen->startError()));
        return 1;
    }
    screen->expand();
    view.resize(1366, 768);
    const QString suffix = theme + QLatin1Char('-') + lang + QStringLiteral(".png");
    QTest::qWait(seconds * 1000 / 2);
    shot(view, out, QStringLiteral("rec-live-") + suffix);
    // Shown as the mini bar before the window is shrunk, so the shot shows the bar rather than the
    // full view squeezed into a small window.
    screen->minimise();
    // Without a window manager the window keeps its size: give it the bar's.
    (void)QTest::qWaitFor([screen] { return screen->mini(); });
    view.resize(app::DesktopWindow::kMini);
    QTest::qWait(1500);
    shot(view, out, QStringLiteral("rec-live-mini-") + suffix);
    // Back to the full view for the second half, so the stop below happens from the full view.
    screen->expand();
    view.resize(1366, 768);
    QTest::qWait(seconds * 1000 / 2);
    // May be null, in which case the summary prints "-" for the input and -1 for both counts.
    app::LiveRecorder *rec = screen->recorderOrNull();
    std::printf("recorded %s, input \"%s\", chunks sent %d, waiting %d, at the service %lld\n",
        qPrintable(screen->clockText()), rec ? qPrintable(rec->inputName()) : "-", rec ? rec->sentCount() : -1,
        rec ? rec->pendingCount() : -1, qlonglong(service.chunks(draft).size()));

    // Waits up to 90 s for the session page to replace the recording screen, which allows time for
    // the stop's uploads.
    screen->stopRecording();
    (void)QTest::qWaitFor(
        [] { return app::navKey().current()->objectName() == QLatin1String("SessionDetailScreen"); }, 90000);
    QTest::qWait(1500);
    // The last finish request carries the duration reported to the service; -1 is printed when no
    // finish was sent.
    const auto finishes = service.requests("POST", QStringLiteral("/api/sessions/*/finish"));
    std::printf("after stop: chunks at the service %lld, finish durationSec %d, status %s\n",
        qlonglong(service.chunks(draft).size()),
        finishes.isEmpty() ? -1 : finishes.last().json().value("durationSec").toInt(),
        qPrintable(service.session(draft).value("status").toString()));
    shot(view, out, QStringLiteral("rec-live-stopped-") + suffix);
    // Detached before the messenger goes out of scope, so the app's services keep no pointer to
    // it.
    app::services().desktopAudio().useMessenger(nullptr);
    return 0;
}
