// Screenshot harness of the session page and the recording screen (not a
// test): the page of every seeded status (a viewer's forms too), and the
// recording screen starting, recording, paused, refused, with its banners
// and as the mini bar, over the stand-in's demo account and a fake capture
// host.   session-shots <out dir> <light|dark>   (run under Xvfb)
#include "announce.h"
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "desktop_window.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "recording/chunk_queue.h"
#include "recording/chunk_store.h"
#include "recording/desktop_audio.h"
#include "recording/fake_capture_host.h"
#include "recording_screen_state.h"
#include "session_pages.h"
#include "support/await_task.h"
#include "support/demo_world.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"
#include "support/screen_shots.h"
#include "theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;
using HostReply = test::FakeCaptureHost::Reply;

namespace {
// Returns the id of the first session with this status and, when `error` is given, that error as
// well; returns an empty string when none matches. ("DONE", "partial_3") picks the DONE session
// with that error, while ("DONE") picks the first DONE session whatever its error.
QString sessionTitled(fake::FakeService &svc, const QString &status, const QString &error = {})
{
    for (const QJsonValue &v : svc.sessions()) {
        const QJsonObject s = v.toObject();
        if (s.value("status").toString() == status && (error.isEmpty() || s.value("error").toString() == error))
            return s.value("id").toString();
    }
    return {};
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString theme = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    QDir().mkpath(out);
    QTemporaryDir state;
    fake::FakeService service;
    test::enterDemo(state, theme, service);
    // A viewer's forms: the shared event's sessions in two more states.
    QString sharedEvent;
    // No break, so the last viewer event found is used. With none, sharedEvent stays empty.
    for (const QJsonValue &v : service.events()) {
        if (v.toObject().value("access").toString() == QLatin1String("viewer"))
            sharedEvent = v.toObject().value("id").toString();
    }
    const QString viewerRec
        = service
              .addSession(sharedEvent, {{"title", "Live with the client"}, {"status", "RECORDING"}, {"source", "LIVE"}})
              .value("id")
              .toString();
    const QString viewerFailed = service
                                     .addSession(sharedEvent,
                                         {{"title", "Client Q&A"}, {"status", "FAILED"}, {"source", "UPLOAD"},
                                             {"error", "no_speech"}, {"durationSec", 40}})
                                     .value("id")
                                     .toString();

    // A stop that ended offline: its chunk and kept finish wait on this computer.
    QString ownEvent;
    // The first event that is not a viewer's; this one keeps the first match, unlike the loop
    // above.
    for (const QJsonValue &v : service.events()) {
        if (ownEvent.isEmpty() && v.toObject().value("access").toString() != QLatin1String("viewer"))
            ownEvent = v.toObject().value("id").toString();
    }
    const QString finishing
        = service.addSession(ownEvent, {{"title", "Stand-up"}, {"status", "RECORDING"}, {"source", "LIVE"}})
              .value("id")
              .toString();
    // Every chunk upload of this session fails with 503 for the rest of the run, so chunk 0 below
    // keeps waiting on this computer.
    service.failNext("POST", QStringLiteral("/api/sessions/%1/chunks").arg(finishing), 100000, 503);
    {
        app::ChunkQueue &queue = app::services().chunkQueue();
        const QString user = app::services().api().user().value("id").toString();
        const QString dir = queue.sessionDir(finishing);
        // A 4000-byte chunk file at index 0, plus its record with session, index, start and user,
        // laid out in the queue's session directory.
        QFile audio(app::chunk_store::chunkPath(dir, 0));
        if (audio.open(QIODevice::WriteOnly))
            audio.write(QByteArray(4000, 'a'));
        audio.close();
        app::chunk_store::writeJson(app::chunk_store::recordPath(audio.fileName()),
            {{"session", finishing}, {"idx", 0}, {"start", 0}, {"user", user}});
        // The user is set only after the files are written, so the queue sees the chunk under that
        // user.
        queue.setUser(user);
        // Keeps a finish for the session behind its chunks. Because of the failing uploads it
        // stays kept, which gives the "recording-finishing" page its state.
        queue.keepFinish(finishing, 31);
    }

    test::FakeClock hostClock;
    engine::BinaryMessenger messenger;
    test::FakeCaptureHost host(&messenger, &hostClock);
    // One default input, so starting a recording finds a microphone.
    host.setInputs(QVariantList{QVariantMap{{"id", 1}, {"name", "Built-in Audio Analog Stereo"}, {"isDefault", true}}});
    app::services().desktopAudio().useMessenger(&messenger);
    app::services().announce().setEnabled(false);

    QQuickView view;
    app::initAppLibrary(view.engine());
    if (!test::loadHarness(view, QStringLiteral(SESSION_SHOTS_QML), QSize(480, 860)))
        return 1;
    view.show();
    test::stillFrame(view);

    struct Page {
        QString name, id;
    };
    // Each name becomes part of a file name, e.g. "failed" gives session-failed-dark-th.png.
    const QList<Page> pages{{"draft", sessionTitled(service, "NEW")},
        {"recording", sessionTitled(service, "RECORDING")}, {"recording-viewer", viewerRec},
        {"recording-finishing", finishing}, {"queued", sessionTitled(service, "QUEUED")},
        {"transcribing", sessionTitled(service, "TRANSCRIBING")},
        {"failed", sessionTitled(service, "FAILED", "stt_unavailable")}, {"failed-viewer", viewerFailed},
        {"partial", sessionTitled(service, "DONE", "partial_3")}, {"done", sessionTitled(service, "DONE")}};

    // Every page and recording case is shot in both languages, Thai first, for the one theme
    // given.
    for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
        app::services().i18n().load(lang);
        test::awaitTask(app::services().i18n().setLang(lang));
        const QString suffix = theme + QLatin1Char('-') + lang + QStringLiteral(".png");
        for (const Page &p : pages) {
            app::navKey().push(app::sessionPageUrl(), app::sessionPageArgs(p.id, QString()));
            test::shot(view, out, QStringLiteral("session-") + p.name + QLatin1Char('-') + suffix, 1200);
            // Popped and let settle before the next push, so each page opens from the same root.
            app::navKey().pop();
            test::stillFrame(view);
        }

        // The recording screen, without the mini bar (no window backend here).
        struct Rec {
            QString name;
            std::function<void()> script;
            std::function<void(app::RecordingScreenState *)> then;
        };
        const QString recId = sessionTitled(service, "RECORDING");
        const QList<Rec> recs{
            {"starting", [&] { host.script("start", HostReply{.hold = true}); }, nullptr},
            {"recording", nullptr, nullptr},
            {"paused", nullptr, [](app::RecordingScreenState *s) { s->togglePause(); }},
            {"mic-denied", [&] { host.script("start", HostReply{.errorCode = QStringLiteral("mic_denied")}); },
                nullptr},
            {"screen-denied", [&] { host.script("start", HostReply{.errorCode = QStringLiteral("screen_denied")}); },
                nullptr},
            {"mic-lost",
                [&] {
                    // Queued 200 times, so the error keeps coming through the whole shot instead
                    // of showing once.
                    for (int i = 0; i < 200; ++i)
                        host.script("level", HostReply{.errorCode = QStringLiteral("mic")});
                },
                nullptr},
            // The disk fills while a chunk is written: nothing is recorded until space is back.
            {"disk-full",
                [&] {
                    // Ten normal level replies, then a file error of no_space. closeFile reports
                    // the chunk unfinished, one openFile succeeds, and the next ten fail, which
                    // keeps the screen in its disk-full state.
                    const HostReply full{
                        .errorCode = QStringLiteral("file"), .details = QVariantMap{{"reason", "no_space"}}};
                    for (int i = 0; i < 10; ++i)
                        host.script("level", HostReply{});
                    host.script("level", full);
                    host.script("closeFile", HostReply{.unfinished = QStringLiteral("no_space")});
                    host.script("openFile", HostReply{});
                    for (int i = 0; i < 10; ++i)
                        host.script("openFile", full);
                },
                nullptr},
        };
        for (const Rec &r : recs) {
            // Run before the push, since the host answers the start as the screen opens.
            if (r.script)
                r.script();
            app::navKey().push(app::recordingScreenUrl(),
                app::recordingScreenArgs({{"id", recId}, {"title", QStringLiteral("บันทึกจากโทรศัพท์ของพิมพ์ชนก")}}, 3, 90));
            test::stillFrame(view, 500);
            auto *s = app::navKey().current()->property("screenState").value<app::RecordingScreenState *>();
            // No window manager here: the full view first, the bar in a bar-sized window.
            if (s)
                s->expand();
            if (r.then && s)
                r.then(s);
            test::shot(view, out, QStringLiteral("rec-") + r.name + QLatin1Char('-') + suffix, 5600);
            // Only these two cases get a mini-bar shot: "recording" is saved as
            // rec-mini-<theme>-<lang>.png and "disk-full" as
            // rec-mini-disk-full-<theme>-<lang>.png.
            if (s && (r.name == QLatin1String("recording") || r.name == QLatin1String("disk-full"))) {
                s->minimise();
                view.resize(app::DesktopWindow::kMini);
                const QString mini = r.name == QLatin1String("recording") ? QString() : r.name + QLatin1Char('-');
                test::shot(view, out, QStringLiteral("rec-mini-") + mini + suffix, 1200);
                s->expand();
                // Back to the harness size, so the next case is shot like the others.
                view.resize(480, 860);
            }
            // Releases every held reply, such as the start held for "starting", then clears the
            // per-method scripts, so the next case does not inherit them.
            while (host.releaseOne()) {}
            for (const char *method : {"level", "openFile", "closeFile"})
                host.clearScript(QLatin1String(method));
            // Disposed before the pop, so its recorder can wind down while the next case is
            // prepared.
            if (s)
                s->dispose();
            app::navKey().pop();
            test::stillFrame(view);
        }
    }
    // Detached before the messenger goes out of scope at the end of main.
    app::services().desktopAudio().useMessenger(nullptr);
    return 0;
}
