// Transcript figures of a finished session with 2,000 segments: the time
// from switching to the transcript tab to its first frame, the frame times
// of a flick from the first line to the last, the main-thread time of one
// position notice while playing, how many row items exist, the frames while
// the marked line follows a minute of playing, and the time of the export
// text (copy).
//   session_transcript_bench [segments] [playing seconds]
//   (under Xvfb: bench/session_transcript.sh)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "finished_session.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"
#include "summary_export.h"
#include "support/await_task.h"
#include "support/fake_audio_player.h"
#include "support/fake_secret_store.h"
#include "support/find_item.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMutex>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace quillory;

using quillory::test::findItem;

namespace {

// Waits for `ready`; a bench that cannot go on stops with `what`.
template <typename F> void need(F ready, int ms, const char *what)
{
    if (!QTest::qWaitFor(ready, ms)) {
        std::fprintf(stderr, "timed out: %s\n", what);
        std::exit(1);
    }
}

int rowItems(QQuickItem *list)
{
    int n = 0;
    for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
        n += QByteArray(child->metaObject()->className()).startsWith("LineRow") ? 1 : 0;
    return n;
}

// Swap times of the window's frames: the threaded render loop reports them
// on its own thread.
class Frames {
public:
    explicit Frames(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }
    void swapped()
    {
        QMutexLocker lock(&m_mutex);
        m_times << m_clock.nsecsElapsed();
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_times.clear();
    }
    QList<qint64> times() const
    {
        QMutexLocker lock(&m_mutex);
        return m_times;
    }

private:
    const QElapsedTimer &m_clock;
    mutable QMutex m_mutex;
    QList<qint64> m_times;
};

struct Gaps {
    QList<double> ms;
    void print(const char *what) const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double g : sorted)
            sum += g;
        const auto over = [&](double limit) {
            return qlonglong(std::count_if(sorted.begin(), sorted.end(), [&](double g) { return g > limit; }));
        };
        std::printf("%s: %lld, mean %.1f ms, median %.1f ms, p95 %.1f ms, worst %.1f ms, over 17 ms: %lld, "
                    "over 50 ms: %lld\n",
            what, qlonglong(sorted.size()), sorted.isEmpty() ? 0 : sum / sorted.size(),
            sorted.isEmpty() ? 0 : sorted[sorted.size() / 2], sorted.isEmpty() ? 0 : sorted[int(sorted.size() * 0.95)],
            sorted.isEmpty() ? 0 : sorted.last(), over(17), over(50));
    }
};
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int playSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 60;
    QTemporaryDir prefs;
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));
    test::FakePlayers players;
    fake::FakeService service;
    const QString user = service.addUser("bench@example.com", "secret12", "Bench");
    const QString event = service.addEvent({{"name", "Planning"}, {"kind", "EVENT"}}).value("id").toString();
    // Lines of 3 s with texts of varying length, so rows wrap differently
    // and the marked line moves about 20 times a minute.
    QJsonArray segments;
    for (int i = 0; i < count; ++i) {
        QString text = QStringLiteral("Line %1: what was said in these three seconds").arg(i + 1);
        for (int k = 0; k < i % 4; ++k)
            text += QStringLiteral(", and a little more that makes the line wrap over the card's width");
        segments.append(QJsonObject{{"idx", i}, {"startSec", i * 3}, {"endSec", i * 3 + 3}, {"text", text + '.'}});
    }
    const QString id = service
                           .addSession(event,
                               {{"title", "Planning day"}, {"status", "DONE"}, {"source", "UPLOAD"},
                                   {"durationSec", count * 3}, {"speaker", "Ann"}})
                           .value("id")
                           .toString();
    service.setSessionDetail(id, segments, QJsonObject{{"tldr", "A long day."}}, QStringLiteral("/media/day.m4a"));
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(QStringLiteral("en"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(480, 720);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(NAV_HARNESS_QML)));
    view.show();
    need([] { return app::navKey().depth() == 1; }, 5000, "the window");

    auto pushing = app::navKey().push(app::sessionPageUrl(), app::sessionPageArgs(id, "Planning day"));
    Q_UNUSED(pushing);
    need([] { return app::navKey().depth() == 2; }, 5000, "the session page");
    auto *state = app::navKey().current()->property("pageState").value<app::SessionDetailScreenState *>();
    need([state] { return state && state->loaded(); }, 20000, "the detail");
    QTest::qWait(800); // the push transition and the summary's first frames
    test::FakeAudioPlayer *player = players.made.value(0);
    if (!player) {
        std::fprintf(stderr, "no recording player\n");
        return 1;
    }
    player->finishLoading();

    QElapsedTimer clock;
    clock.start();
    Frames frames(clock);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view, [&] { frames.swapped(); }, Qt::DirectConnection);

    // 1. Switch to the transcript tab; the SwipeView slides, so the first
    // frame that shows rows is the first frame after the switch.
    frames.clear();
    const qint64 switched = clock.nsecsElapsed();
    state->setTab(1);
    need([&] { return !frames.times().isEmpty(); }, 5000, "a frame");
    const double firstFrame = (frames.times().first() - switched) / 1e6;
    QQuickItem *tabs = findItem(app::navKey().current(), QStringLiteral("sessionTabs"));
    QObject *pages = tabs ? tabs->property("contentItem").value<QObject *>() : nullptr;
    need([&] { return pages && qFuzzyCompare(pages->property("contentX").toReal(), tabs->width()); }, 5000,
        "the tabs' slide");
    const double slid = (clock.nsecsElapsed() - switched) / 1e6;
    QTest::qWait(300);
    auto *list = findItem(app::navKey().current(), QStringLiteral("transcriptTab"));
    if (!list) {
        std::fprintf(stderr, "no transcript list\n");
        return 1;
    }
    const int rowsAtStart = rowItems(list);

    // 2. A flick from the first line to the last, 40 px a frame.
    frames.clear();
    bool atEnd = false;
    int maxRows = rowsAtStart;
    auto scrolling = QObject::connect(&view, &QQuickWindow::frameSwapped, list, [&] {
        maxRows = std::max(maxRows, rowItems(list));
        if (list->property("atYEnd").toBool()) {
            atEnd = true;
            return;
        }
        list->setProperty("contentY", list->property("contentY").toReal() + 40);
    });
    list->setProperty("contentY", list->property("contentY").toReal() + 1);
    need([&] { return atEnd; }, 300000, "the flick");
    QObject::disconnect(scrolling);
    Gaps flick;
    const QList<qint64> flicked = frames.times();
    for (int i = 1; i < flicked.size(); ++i)
        flick.ms << (flicked[i] - flicked[i - 1]) / 1e6;

    // 3. Playing from the start: a jump to 0, then position notices every
    // 50 ms of real time, as the desktop player sends them.
    state->player()->jump(0);
    QTest::qWait(500);
    frames.clear();
    struct Notice {
        qint64 at;
        bool lineMoved;
    };
    QList<Notice> sent;
    QList<double> noticeMs;
    int lastIdx = -1;
    QElapsedTimer played;
    played.start();
    QTimer notices;
    notices.setInterval(50);
    QObject::connect(&notices, &QTimer::timeout, [&] {
        QElapsedTimer one;
        one.start();
        player->moveTo(played.elapsed());
        noticeMs << one.nsecsElapsed() / 1e6;
        const int idx = list->property("activeIdx").toInt();
        sent << Notice{clock.nsecsElapsed(), idx != lastIdx};
        lastIdx = idx;
    });
    notices.start();
    need([&] { return played.elapsed() >= playSeconds * 1000; }, (playSeconds + 30) * 1000, "playing");
    notices.stop();
    QTest::qWait(100);
    // From each notice to the frame that shows it: within one frame at
    // 60 Hz means no frame was dropped.
    Gaps shown, shownMoves;
    const QList<qint64> swaps = frames.times();
    for (const Notice &notice : sent) {
        const auto next = std::upper_bound(swaps.begin(), swaps.end(), notice.at);
        if (next == swaps.end())
            continue;
        const double latency = (*next - notice.at) / 1e6;
        shown.ms << latency;
        if (notice.lineMoved)
            shownMoves.ms << latency;
    }
    std::sort(noticeMs.begin(), noticeMs.end());
    double noticeSum = 0;
    for (double n : noticeMs)
        noticeSum += n;
    const QQuickItem *marked = nullptr;
    for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (child->property("active").toBool() && child->isVisible())
            marked = child;
    }
    const bool markedInView = marked && marked->y() + marked->height() > list->property("contentY").toReal()
        && marked->y() < list->property("contentY").toReal() + list->height();

    // 4. The export text with the transcript, as "copy" makes it.
    const QJsonObject detail = state->finished()->summary()->detail();
    QElapsedTimer exporting;
    exporting.start();
    const QString text = app::summaryMarkdown(detail, true);
    const double exportMs = exporting.nsecsElapsed() / 1e6;
    exporting.restart();
    state->finished()->copy();
    const double copyMs = exporting.nsecsElapsed() / 1e6;

    std::printf("segments: %d, window 480x720\n", count);
    std::printf("transcript tab to its first frame: %.1f ms (the tabs' slide ends after %.0f ms)\n", firstFrame, slid);
    std::printf("row items: %d at the top, at most %d during the flick\n", rowsAtStart, maxRows);
    flick.print("flick first to last line");
    std::printf("position notice (main thread): median %.3f ms, mean %.3f ms, worst %.3f ms, over 1 ms: %lld of %lld\n",
        noticeMs.isEmpty() ? 0 : noticeMs[noticeMs.size() / 2], noticeMs.isEmpty() ? 0 : noticeSum / noticeMs.size(),
        noticeMs.isEmpty() ? 0 : noticeMs.last(),
        qlonglong(std::count_if(noticeMs.begin(), noticeMs.end(), [](double n) { return n > 1; })),
        qlonglong(noticeMs.size()));
    shown.print(qPrintable(QStringLiteral("playing %1 s, notice to its frame").arg(playSeconds)));
    shownMoves.print("notice to its frame where the marked line moved");
    std::printf("marked line in view at the end: %s (idx %d)\n", markedInView ? "yes" : "no", lastIdx);
    std::printf("export text (%lld characters): %.1f ms; copy with the clipboard: %.1f ms\n", qlonglong(text.size()),
        exportMs, copyMs);
    return 0;
}
