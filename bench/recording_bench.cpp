// Recording screen figures, on the real clock: the main thread's CPU while a
// recording runs (the capture host stands in and answers the level polls of
// every 150 ms), first in the full view and then in the mini bar; then the
// main-thread time to apply a transcript reply of 1,500 segments in which
// only the last rows changed, and whether the list kept its place.
//   recording_bench [seconds per view]   (under Xvfb: bench/recording.sh)
#include "announce.h"
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "desktop_window.h"
#include "fake_service.h"
#include "i18n.h"
#include "live_recorder.h"
#include "navigation.h"
#include "prefs.h"
#include "recording/desktop_audio.h"
#include "recording/fake_capture_host.h"
#include "recording_screen_state.h"
#include "session_pages.h"
#include "support/await_task.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"
#include "support/find_item.h"
#include "ui/fake_window_backend.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace quillory;
using quillory::test::findItem;

namespace {
// Returns the CPU time of the calling thread, which is the main thread for every call in this
// file.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
// Adds user and system time over all threads: seconds × 1000 plus microseconds ÷ 1000.
double processCpuMs()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop for `seconds` and prints the CPU it took.
void measure(const char *what, int seconds, QQuickView &view)
{
    int frames = 0;
    // Counts the frames swapped during the wait, for the frames-per-second figure.
    auto counting = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { ++frames; });
    const double main0 = threadCpuMs();
    const double all0 = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(seconds * 1000);
    // The percentages are CPU time over wall time. For example, 1,200 ms of main-thread CPU over a
    // 60,000 ms wait is 2.00 % of a core.
    const double ms = double(wall.elapsed());
    const double main = threadCpuMs() - main0;
    const double all = processCpuMs() - all0;
    QObject::disconnect(counting);
    std::printf("%-10s main thread %5.2f %% of a core, whole process %5.2f %%, %.1f frames/s\n", what,
        100.0 * main / ms, 100.0 * all / ms, frames * 1000.0 / ms);
}

// Only the last segment takes `lastText`, so changing that text between replies changes the final
// row alone.
QJsonArray segments(int n, const QString &lastText)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"idx", i}, {"startSec", i * 30}, {"endSec", i * 30 + 30},
            {"text", i == n - 1 ? lastText : QStringLiteral("Line %1 of what was said in the meeting so far").arg(i)}});
    return out;
}

struct Figures {
    double median = 0, worst = 0;
};
// The list is taken by value and sorted. The median is the upper middle value (20 values give
// index 10), and an empty list gives zeros.
Figures summarise(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.isEmpty() ? 0 : v[v.size() / 2], v.isEmpty() ? 0 : v.last()};
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The default is 60 seconds for each view, and at least 1 second.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    app::services().usePrefsFile(state.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    const QString user = service.addUser("bench@example.com", "secret12", "Bench");
    const QString eventId = service.addEvent({{"name", "Standup"}, {"kind", "MEETING"}}).value("id").toString();
    const QString id
        = service.addSession(eventId, {{"title", "Weekly"}, {"status", "RECORDING"}}).value("id").toString();
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));
    app::services().chunkQueue().setUser(user);

    // The host's clock only stamps calls; the recorder runs on the real one.
    test::FakeClock hostClock;
    engine::BinaryMessenger messenger;
    test::FakeCaptureHost host(&messenger, &hostClock);
    host.setInputs(QVariantList{QVariantMap{{"id", 1}, {"name", "Built-in Audio"}, {"isDefault", true}}});
    // The audio service talks to the fake capture host through this messenger.
    app::services().desktopAudio().useMessenger(&messenger);
    auto window = std::make_shared<FakeWindowBackend>();
    app::services().desktopWindow().setBackend(window);
    app::services().announce().setEnabled(false);

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(QStringLiteral("en"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1366, 768);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(NAV_HARNESS_QML)));
    view.show();
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 1; });

    // A transcript long enough to scroll, as a long meeting has.
    service.setSessionDetail(id, segments(40, QStringLiteral("The latest line")), QJsonValue());
    // The push happens after the 40-segment transcript is set, so the screen's loads see it.
    app::navKey().push(app::recordingScreenUrl(), app::recordingScreenArgs({{"id", id}, {"title", "Weekly"}}, 0, 0));
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 2; });
    auto *screen = app::navKey().current()->property("screenState").value<app::RecordingScreenState *>();
    // A start that reports an error also ends the run with 1.
    if (!screen || !QTest::qWaitFor([screen] { return !screen->starting(); }, 10000)
        || !screen->startError().isEmpty()) {
        std::fprintf(stderr, "the recording did not start\n");
        return 1;
    }
    screen->expand();
    (void)QTest::qWaitFor([screen] { return !screen->mini(); });
    QTest::qWait(6000); // the first transcript reload has come
    std::printf("recording, %d s per view, levels every 150 ms, transcript reloaded every 5 s\n", seconds);
    measure("full view", seconds, view);
    screen->minimise();
    (void)QTest::qWaitFor([screen] { return screen->mini(); });
    // The window takes the mini size while the mini bar is measured, and returns to 1366×768
    // afterwards.
    view.resize(app::DesktopWindow::kMini);
    QTest::qWait(1000);
    measure("mini bar", seconds, view);
    screen->expand();
    view.resize(1366, 768);
    QTest::qWait(1000);
    // When there is no recorder, the chunk count prints as -1.
    app::LiveRecorder *rec = screen->recorderOrNull();
    std::printf("chunks sent while measuring: %d\n", rec ? rec->sentCount() : -1);

    // 1,500 segments: one reply applied, then replies where only the last row
    // changed or one row was added, as each 5 s reload brings them.
    constexpr int kRows = 1500;
    auto *model = screen->segments();
    auto *lines = findItem(app::navKey().current(), QStringLiteral("recordingLines"));
    QElapsedTimer t;
    // The first-apply figure is wall time, and it includes building both arrays and updating the
    // service.
    t.start();
    // The service says the same, so the screen's own reloads agree.
    service.setSessionDetail(id, segments(kRows, QStringLiteral("v0")), QJsonValue());
    // The model receives the same 1,500 segments that the service now holds.
    model->apply(segments(kRows, QStringLiteral("v0")));
    const double firstApply = t.nsecsElapsed() / 1e6;
    QTest::qWait(500);
    // Somewhere in the middle, as a reader scrolled back.
    if (lines)
        lines->setProperty("contentY", lines->property("contentY").toReal() / 2);
    QTest::qWait(300);
    const double placeBefore = lines ? lines->property("contentY").toReal() : 0;
    QList<double> lastChanged, parsed;
    // Twenty replies change only the last row's text, v1 to v20. Each is serialised to JSON and
    // parsed back, and parsing and applying are timed apart on main-thread CPU. The service update
    // in between is left out of both figures.
    for (int i = 1; i <= 20; ++i) {
        const QByteArray reply
            = QJsonDocument(QJsonObject{{"segments", segments(kRows, QStringLiteral("v%1").arg(i))}}).toJson();
        const double cpu0 = threadCpuMs();
        const QJsonArray segs = QJsonDocument::fromJson(reply).object().value("segments").toArray();
        const double parseEnd = threadCpuMs();
        service.setSessionDetail(id, segs, QJsonValue());
        const double cpu1 = threadCpuMs();
        model->apply(segs);
        lastChanged << threadCpuMs() - cpu1;
        parsed << parseEnd - cpu0;
        QTest::qWait(50);
    }
    const double placeAfter = lines ? lines->property("contentY").toReal() : 0;
    QList<double> appended;
    for (int i = 1; i <= 20; ++i) {
        // Each pass adds one row (1,501 up to 1,520) while the last text stays v20.
        const QJsonArray segs = segments(kRows + i, QStringLiteral("v20"));
        service.setSessionDetail(id, segs, QJsonValue());
        const double cpu0 = threadCpuMs();
        model->apply(segs);
        appended << threadCpuMs() - cpu0;
        QTest::qWait(350); // the scroll to the end runs
    }
    const Figures changedF = summarise(lastChanged), parsedF = summarise(parsed), appendedF = summarise(appended);
    std::printf("1,500 segments: first apply %.1f ms\n", firstApply);
    std::printf("  reply parse: median %.2f ms, worst %.2f ms\n", parsedF.median, parsedF.worst);
    std::printf("  apply, last row changed: median %.2f ms, worst %.2f ms (main-thread CPU)\n", changedF.median,
        changedF.worst);
    std::printf(
        "  apply, one row added: median %.2f ms, worst %.2f ms (main-thread CPU)\n", appendedF.median, appendedF.worst);
    std::printf("  list place across the last-row replies: contentY %.0f -> %.0f (%s)\n", placeBefore, placeAfter,
        qFuzzyCompare(placeBefore + 1, placeAfter + 1) ? "kept" : "moved");
    int alive = 0, visible = 0;
    if (lines) {
        // Counts the direct children of the list's contentItem, along with how many of them are
        // visible.
        for (QQuickItem *child : lines->property("contentItem").value<QQuickItem *>()->childItems()) {
            ++alive;
            visible += child->isVisible() ? 1 : 0;
        }
    }
    std::printf("  items in the list: %d, of which shown %d (list %.0f high, rows %.0f high)\n", alive, visible,
        lines ? lines->height() : 0, lines ? lines->property("contentHeight").toReal() : 0);

    // The screen is disposed before its page is popped. After that, the services are detached from
    // the messenger and window, which are destroyed when main returns.
    screen->dispose();
    app::navKey().pop();
    QTest::qWait(500);
    app::services().desktopAudio().useMessenger(nullptr);
    app::services().desktopWindow().reset();
    return 0;
}
