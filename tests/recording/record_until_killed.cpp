// Not a test: the program that the end-to-end kill test records with and
// then kills. The real host capture service against the private PulseAudio
// server, App's recorder and queue, the chunks going to the service at the
// given origin. Prints "ready" once the recording is `--kill-at` session
// seconds in, and records on until it is killed.
//
// record_until_killed <origin> <token> <session id> <chunk root> <prefs file> <mic name> <kill-at> <scale>
#include "app_services.h"
#include "capture/desktop_audio.h"
#include "core/api.h"
#include "fake_uploader.h"
#include "messenger.h"
#include "recording/api_chunk_uploader.h"
#include "recording/chunk_queue.h"
#include "recording/desktop_audio.h"
#include "recording/live_recorder.h"
#include "scaled_clock.h"
#include "support/fake_secret_store.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace quillory;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: record_until_killed origin token session root prefs mic kill-at scale\n");
        return 2;
    }
    const QString origin = args[1], token = args[2], sessionId = args[3], root = args[4];
    const double killAt = args[7].toDouble();
    app::services().usePrefsFile(args[5]);
    app::services().setApi(app::services().makeApi(QUrl(origin), std::make_unique<test::FakeSecretStore>()));

    engine::BinaryMessenger messenger;
    host::DesktopAudio::registerWith(&messenger, std::make_shared<host::DesktopAudio>(audio::makePulseBackend()));
    app::services().desktopAudio().useMessenger(&messenger);
    app::services().desktopAudio().setMicName(args[6]);
    app::services().desktopAudio().setUseSystem(false);

    test::ScaledClock clock(args[8].toInt());
    test::FakeWakeLock wake;
    app::ApiChunkUploader uploader(app::services().api());
    app::ChunkQueue queue(clock, uploader, root);
    app::followSignIn(queue, app::services().api());
    auto *rec = new app::LiveRecorder(
        sessionId, 0, 0, {&clock, &queue, &wake, &app::services().desktopAudio(), &app::services().i18n()});

    [](app::LiveRecorder *r, QString t, double at) -> QCoro::Task<void> {
        try {
            auto signIn = app::services().api().useToken(t);
            co_await std::move(signIn);
            auto start = r->start();
            co_await std::move(start);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "start failed: %s\n", e.what());
            QCoreApplication::exit(1);
            co_return;
        }
        QObject::connect(r, &app::LiveRecorder::elapsedChanged, r, [r, at] {
            static bool said = false;
            if (!said && r->elapsed() >= at && r->state() == app::LiveRecorder::State::Recording) {
                said = true;
                std::printf("ready %.3f\n", r->elapsed());
                std::fflush(stdout);
            }
        });
    }(rec, token, killAt);
    return app.exec();
}
