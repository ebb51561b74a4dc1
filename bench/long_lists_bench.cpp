// Long-list figures (no figure is judged; CI runs it once to see it finish):
// the tasks tab showing a page of 10,000 tasks (the time from the reply to
// the first frame with cards, the process's resident memory, and how many
// card items exist), and the recording screen's live transcript with 1,500
// lines (how many row items exist).
//   long_lists_bench [tasks] [lines]   (under Xvfb: bench/long_lists.sh)
#include "announce.h"
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "desktop_window.h"
#include "fake_service.h"
#include "i18n.h"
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
#include "task_views_state.h"
#include "ui/fake_window_backend.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace quillory;
using quillory::test::findItem;

namespace {
// Resident memory of this process, in MiB.
double rssMiB()
{
    // Reads VmRSS from the kernel's status file. If the file cannot be opened, or has no such
    // line, the result is -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Items below `root` whose QML type name starts with `type`.
int countOfType(QQuickItem *root, const char *type)
{
    if (!root)
        return 0;
    // Counts this item, then adds the counts from its children, so the result covers the whole
    // subtree.
    int n = QByteArray(root->metaObject()->className()).startsWith(type) ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        n += countOfType(child, type);
    return n;
}

// Builds one page of n tasks as compact JSON. Every third task (i = 0, 3, 6, …) carries a note,
// and every fourth (i = 0, 4, 8, …) is DONE.
QByteArray taskPage(int n, const QString &eventId)
{
    QJsonArray items;
    for (int i = 0; i < n; ++i) {
        items.append(QJsonObject{{"id", QStringLiteral("tk_%1").arg(i)},
            {"text", QStringLiteral("Task %1: send the figures to the team").arg(i + 1)},
            {"note", i % 3 ? QString() : QStringLiteral("Before Friday")}, {"status", i % 4 ? "TODO" : "DONE"},
            {"createdAt", "2026-03-01T09:00:00.000Z"}, {"source", "manual"}, {"event", "Weekly"}, {"eventId", eventId},
            {"eventKind", "MEETING"}, {"creator", "Bench"}});
    }
    const QJsonObject counts{
        {"all", n}, {"TODO", n - (n + 3) / 4}, {"IN_PROGRESS", 0}, {"DONE", (n + 3) / 4}, {"CANCELLED", 0}};
    return QJsonDocument(
        QJsonObject{{"items", items}, {"total", n}, {"totalPages", 1}, {"page", 1}, {"counts", counts}})
        .toJson(QJsonDocument::Compact);
}

// Each line covers 30 s, so the nth line starts at n × 30 s.
QJsonArray lines(int n)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"idx", i}, {"startSec", i * 30}, {"endSec", i * 30 + 30},
            {"text", QStringLiteral("Line %1 of what was said in the meeting so far").arg(i)}});
    return out;
}

int tasksTab(fake::FakeService &service, int count, const QString &eventId)
{
    QQuickView view;
    app::initAppLibrary(view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1366, 768);
    // The scripted reply is registered before the tab loads, so the tab's first request for tasks
    // receives the whole page.
    service.script("GET", "/api/m/tasks", fake::Step::reply(200, taskPage(count, eventId)));
    // The baseline memory is read before the tab is loaded.
    const double before = rssMiB();
    QElapsedTimer clock;
    clock.start();
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/tasks/TasksTab.qml")));
    // Anything other than Ready straight after setSource, including a component still loading,
    // ends the figure with 1.
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the tasks tab did not load\n");
        return 1;
    }
    view.show();
    QQuickItem *root = view.rootObject();
    // The reply itself (made and compressed by the stand-in) is not the
    // client's time: the figure counts from the moment the list holds it.
    QQuickItem *views = findItem(root, QStringLiteral("taskViews"));
    auto *list = views ? views->property("state").value<app::TaskViewsState *>() : nullptr;
    // The wait allows up to five minutes for the model to hold every row.
    if (!list || !QTest::qWaitFor([list, count] { return list->model()->rowCount() == count; }, 300000)) {
        std::fprintf(stderr, "the tasks did not arrive\n");
        return 1;
    }
    // This time runs from setSource until the model is full.
    const double replied = clock.nsecsElapsed() / 1e6;
    QElapsedTimer sinceReply;
    sinceReply.start();
    // The flag is set only by swaps after the rows are held, and success needs both such a swap
    // and at least one taskCard.
    bool swapped = false;
    auto counting = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    if (!QTest::qWaitFor([&] { return swapped && findItem(root, QStringLiteral("taskCard")) != nullptr; }, 60000)) {
        std::fprintf(stderr, "no task card was shown\n");
        return 1;
    }
    // The connection is removed here, so later swaps no longer set the flag.
    QObject::disconnect(counting);
    const double firstFrame = sinceReply.nsecsElapsed() / 1e6;
    QTest::qWait(500);
    std::printf("tasks tab, %d tasks: reply held after %.0f ms, first frame with cards %.0f ms later, "
                "RSS %.0f MiB (%.0f before), %d card items\n",
        count, replied, firstFrame, rssMiB(), before, countOfType(root, "TaskCard"));

    // Scrolled to the end: the cards follow, their number does not grow.
    QQuickItem *scroller = findItem(root, QStringLiteral("tasksScroller"));
    if (scroller) {
        // The largest contentY is contentHeight minus the scroller's height. Twenty steps move 5 %
        // of that each, with 30 ms between steps.
        const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
        for (int step = 1; step <= 20; ++step) {
            scroller->setProperty("contentY", end * step / 20);
            QTest::qWait(30);
        }
        QTest::qWait(300);
        std::printf(
            "tasks tab scrolled to its end: %d card items, RSS %.0f MiB\n", countOfType(root, "TaskCard"), rssMiB());
    }
    return 0;
}

int liveTranscript(fake::FakeService &service, int count, const QString &user, const QString &eventId)
{
    // A fresh session marked RECORDING is created for the recording screen to open.
    const QString id
        = service.addSession(eventId, {{"title", "Weekly"}, {"status", "RECORDING"}}).value("id").toString();
    app::services().chunkQueue().setUser(user);
    test::FakeClock hostClock;
    engine::BinaryMessenger messenger;
    // The capture host answers on this messenger and offers a single default input.
    test::FakeCaptureHost host(&messenger, &hostClock);
    host.setInputs(QVariantList{QVariantMap{{"id", 1}, {"name", "Built-in Audio"}, {"isDefault", true}}});
    // The audio and window services are pointed at this function's messenger and fake window. They
    // are detached again before returning.
    app::services().desktopAudio().useMessenger(&messenger);
    auto window = std::make_shared<FakeWindowBackend>();
    app::services().desktopWindow().setBackend(window);
    app::services().announce().setEnabled(false);

    QQuickView view;
    app::initAppLibrary(view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1366, 768);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(NAV_HARNESS_QML)));
    view.show();
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 1; });
    // The detail is set before the screen is pushed, so its loads receive `count` lines.
    service.setSessionDetail(id, lines(count), QJsonValue());
    app::navKey().push(app::recordingScreenUrl(), app::recordingScreenArgs({{"id", id}, {"title", "Weekly"}}, 0, 0));
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 2; });
    // The screen's state is read from the top page's screenState property. A missing state, or a
    // start that never ends within ten seconds, gives 1.
    auto *screen = app::navKey().current()->property("screenState").value<app::RecordingScreenState *>();
    if (!screen || !QTest::qWaitFor([screen] { return !screen->starting(); }, 10000)) {
        std::fprintf(stderr, "the recording did not start\n");
        return 1;
    }
    screen->expand();
    (void)QTest::qWaitFor([screen] { return !screen->mini(); });
    // The lines are applied straight to the screen's segments model as well.
    screen->segments()->apply(lines(count));
    QTest::qWait(1500); // the list scrolls to its end
    QQuickItem *list = findItem(app::navKey().current(), QStringLiteral("recordingLines"));
    // A null list counts as 0 rows.
    std::printf("live transcript, %d lines: %d row items\n", count, countOfType(list, "LineRow"));
    // After the pop, the services are detached from the messenger and window, which are destroyed
    // when this function returns.
    app::navKey().popToFirst();
    QTest::qWait(500);
    app::services().desktopAudio().useMessenger(nullptr);
    app::services().desktopWindow().reset();
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Both counts are held at 1 or more, with defaults of 10,000 tasks and 1,500 lines.
    const int tasks = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int lineCount = argc > 2 ? std::max(1, atoi(argv[2])) : 1500;
    QTemporaryDir state;
    // The state directory and the prefs file point into a temporary directory for this run.
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    app::services().usePrefsFile(state.filePath(QStringLiteral("prefs.ini")));
    fake::FakeService service;
    const QString user = service.addUser("bench@example.com", "secret12", "Bench");
    const QString eventId = service.addEvent({{"name", "Weekly"}, {"kind", "MEETING"}}).value("id").toString();
    app::services().setApi(app::services().makeApi(service.origin(), std::make_unique<test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));
    app::services().i18n().load(QStringLiteral("en"));

    // A nonzero result from the tasks tab ends the run before the transcript is measured.
    if (const int failed = tasksTab(service, tasks, eventId))
        return failed;
    return liveTranscript(service, lineCount, user, eventId);
}
