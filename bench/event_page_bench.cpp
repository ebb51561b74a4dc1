// Event page figures: an event with 300 sessions; the time from the sessions
// reply to the page's first frame, and the frame times while the sessions
// list is scrolled from its first tile to its last.
//   event_page_bench [sessions]   (under Xvfb: bench/event_page.sh)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "event_detail_screen_state.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "support/find_item.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace quillory;
using quillory::test::findItem;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The session count comes from the first argument and is held at 1 or more, so a zero,
    // negative or non-numeric argument gives 1. With no argument there are 300 sessions.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    QTemporaryDir prefs;
    // Prefs are written to a file inside a temporary directory, which is removed when `prefs` goes
    // out of scope as main returns.
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));
    fake::FakeService service;
    const QString user = service.addUser("bench@example.com", "secret12", "Bench");
    const QString id = service.addEvent({{"name", "Conference"}, {"kind", "EVENT"}}).value("id").toString();
    const char *statuses[] = {"DONE", "TRANSCRIBING", "FAILED", "QUEUED", "NEW"};
    // Statuses cycle every five sessions and the source alternates, so 300 sessions hold each
    // status 60 times. Durations run from 60 s to 359 s.
    for (int i = 0; i < count; ++i)
        service.addSession(id,
            {{"title", QStringLiteral("Session %1 with a title that may wrap").arg(i + 1)}, {"status", statuses[i % 5]},
                {"source", i % 2 ? "LIVE" : "UPLOAD"}, {"durationSec", 60 + i}, {"progress", 40}, {"speaker", "Ann"}});
    app::services().setApi(app::services().makeApi(service.origin(), std::make_unique<test::FakeSecretStore>()));
    // The token is put in use and awaited before any screen is loaded.
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(QStringLiteral("en"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(480, 860);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(NAV_HARNESS_QML)));
    view.show();
    // With no timeout given, QTest's default of five seconds applies.
    QTest::qWaitFor([] { return app::navKey().depth() == 1; });

    QElapsedTimer clock;
    clock.start();
    qint64 replyAt = -1;
    qint64 firstFrame = -1;
    QList<qint64> frames;
    // Every swap is stamped. The first swap after the reply is applied also sets firstFrame, in
    // nanoseconds since replyAt.
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        frames << clock.nsecsElapsed();
        if (replyAt >= 0 && firstFrame < 0)
            firstFrame = clock.nsecsElapsed() - replyAt;
    });
    auto pushing = app::navKey().push(QUrl("qrc:/qt/qml/Quillory/screens/event_detail/EventDetailScreen.qml"),
        {{"eventId", id}, {"name", "Conference"}, {"single", false}});
    Q_UNUSED(pushing);
    QTest::qWaitFor([] { return app::navKey().depth() == 2; });
    auto *state = app::navKey().current()->findChild<app::EventDetailScreenState *>();
    // Only the first loadApplied is recorded, so later reloads do not move the start of the
    // figure.
    QObject::connect(state, &app::EventDetailScreenState::loadApplied, [&] {
        if (replyAt < 0)
            replyAt = clock.nsecsElapsed();
    });
    QTest::qWaitFor([&] { return firstFrame >= 0; }, 20000);

    auto *list = findItem(app::navKey().current(), QStringLiteral("sessionList"));
    if (!list) {
        std::fprintf(stderr, "no session list\n");
        return 1;
    }
    // The half second lets the first layout finish before the tiles are counted.
    QTest::qWait(500);
    // Counts EventSessionTile items among the direct children of the list's contentItem, which are
    // the tiles the list has built at that moment.
    auto tiles = [list] {
        int n = 0;
        for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
            n += QByteArray(child->metaObject()->className()).startsWith("EventSessionTile") ? 1 : 0;
        return n;
    };
    const int tilesAtStart = tiles();
    // Scrolls 40 px per frame, as a steady flick would.
    frames.clear();
    bool atEnd = false;
    // With `list` as the context object, the connection ends when the list is destroyed. Each swap
    // moves the list 40 px further until it reports atYEnd.
    QObject::connect(&view, &QQuickWindow::frameSwapped, list, [&] {
        if (list->property("atYEnd").toBool()) {
            atEnd = true;
            return;
        }
        list->setProperty("contentY", list->property("contentY").toReal() + 40);
    });
    // This one-pixel nudge changes the list, so a frame is drawn and its swap starts the 40 px
    // chain.
    list->setProperty("contentY", list->property("contentY").toReal() + 1);
    // The wait gives up after two minutes.
    QTest::qWaitFor([&] { return atEnd; }, 120000);

    QList<double> gaps;
    // Gaps between consecutive swaps are in milliseconds, so n frames give n - 1 gaps.
    for (int i = 1; i < frames.size(); ++i)
        gaps << (frames[i] - frames[i - 1]) / 1e6;
    std::sort(gaps.begin(), gaps.end());
    const double worst = gaps.isEmpty() ? 0 : gaps.last();
    // The p95 gap is taken at sorted index floor(0.95 × n). For example, 200 gaps give index 190,
    // the 191st smallest.
    const double p95 = gaps.isEmpty() ? 0 : gaps[int(gaps.size() * 0.95)];
    double sum = 0;
    for (double g : gaps)
        sum += g;
    std::printf("sessions: %d\n", count);
    std::printf("sessions reply to first frame: %.1f ms\n", firstFrame / 1e6);
    std::printf("tiles built before scrolling: %d\n", tilesAtStart);
    std::printf("scroll frames: %lld, mean %.1f ms, p95 %.1f ms, worst %.1f ms, over 50 ms: %lld\n",
        qlonglong(gaps.size()), gaps.isEmpty() ? 0 : sum / gaps.size(), p95, worst,
        qlonglong(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 50; })));
    // This count, set against the count before scrolling, shows how many tiles the list still
    // holds once it has reached the end.
    std::printf("tiles alive at the end: %d\n", tiles());
    return 0;
}
