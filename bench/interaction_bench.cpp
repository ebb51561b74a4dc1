// What users wait for, in the real root view against the fake service with
// no added latency: from a synthesized press on an item to the first frame
// that shows the new data. Each figure is the median and the worst of RUNS
// presses (argument 1, default 10).
//   interaction_bench [runs]
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "navigation.h"
#include "prefs.h"
#include "search_screen_state.h"
#include "support/find_item.h"
#include "support/test_services.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

#include <malloc.h>

using namespace quillory;
using test::findItem;

namespace {

// The event holds this many sessions, counting the finished one. That session's 2,000 segments of
// 3 s give it a duration of 6,000 s.
constexpr int kSessions = 300;
constexpr int kSegments = 2000;
// The title used to find the finished session's tile. kWord is the word the search types, and it
// appears in every fiftieth segment.
const char *const kFinished = "Planning day";
const char *const kWord = "budget";

// Every item below `root` whose QML type is `type` (by class-name prefix).
QList<QQuickItem *> itemsOfType(QQuickItem *root, const char *type)
{
    // Walks the tree depth first, putting each item before its children. A null root gives an
    // empty list.
    QList<QQuickItem *> found;
    if (!root)
        return found;
    if (QByteArray(root->metaObject()->className()).startsWith(type))
        found << root;
    for (QQuickItem *child : root->childItems())
        found << itemsOfType(child, type);
    return found;
}

// Returns the first visible match whose property, read as a string, equals `value`, or nullptr
// when there is none.
QQuickItem *itemOfType(QQuickItem *root, const char *type, const char *property, const QString &value)
{
    for (QQuickItem *item : itemsOfType(root, type))
        if (item->isVisible() && item->property(property).toString() == value)
            return item;
    return nullptr;
}

bool visibleInWindow(QQuickItem *item)
{
    // An item counts as shown when it has a size, is visible, belongs to a window and has its
    // centre inside that window. An item half off screen still passes if its centre is inside.
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0 || !item->window())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return QRectF(0, 0, item->window()->width(), item->window()->height()).contains(centre);
}

bool topIs(const char *type)
{
    // The top page is matched by the prefix of its class name, as itemsOfType does.
    QQuickItem *page = app::navKey().current();
    return page && QByteArray(page->metaObject()->className()).startsWith(type);
}

// Timing of one press: the frame whose animation step first saw `ready`
// is the one that shows the new data; its swap ends the wait.
class Stopwatch {
public:
    explicit Stopwatch(QQuickView &view)
        : m_view(view)
    {
        // frameSwapped can be emitted on the scene graph's render thread, which is why the
        // connection is direct and the shared flags are atomic.
        QObject::connect(
            &view, &QQuickWindow::frameSwapped, &view,
            [this] {
                // Only the first swap after arming is stamped. Later swaps leave the time as it
                // was.
                if (m_armed.load() && m_swapNs.load() < 0)
                    m_swapNs.store(m_clock.nsecsElapsed());
            },
            Qt::DirectConnection);
        // afterAnimating runs on the GUI thread before the frame is synchronised. When `ready`
        // first holds here, the frame being prepared is the first to contain the new data, and its
        // later swap ends the wait.
        QObject::connect(&view, &QQuickWindow::afterAnimating, &view, [this] {
            if (m_ready && !m_armed.load() && m_ready())
                m_armed.store(true);
        });
        m_clock.start();
    }

    // Milliseconds from `press` to the frame that shows `ready`, or -1.
    double time(const std::function<void()> &press, std::function<bool()> ready)
    {
        // Both atomics are reset before the press, so a swap from an earlier measurement cannot
        // count.
        m_swapNs.store(-1);
        m_armed.store(false);
        m_ready = std::move(ready);
        const qint64 start = m_clock.nsecsElapsed();
        press();
        // This requests a frame even if the press changed nothing yet, so afterAnimating keeps
        // running and checking `ready`.
        m_view.update();
        // After ten seconds without a stamped swap, the press is recorded as -1.
        const bool shown = QTest::qWaitFor([this] { return m_swapNs.load() >= 0; }, 10000);
        // Cleared so that later frames stop calling a predicate whose captured references belong
        // to a finished measurement.
        m_ready = nullptr;
        // For example, a start at 1,000,000,000 ns and a swap at 1,085,000,000 ns give 85.0 ms.
        return shown ? (m_swapNs.load() - start) / 1e6 : -1;
    }

private:
    QQuickView &m_view;
    QElapsedTimer m_clock;
    std::function<bool()> m_ready;
    std::atomic<bool> m_armed{false};
    std::atomic<qint64> m_swapNs{-1};
};

// Resident memory once the engine has collected what the closed pages left
// and the allocator has returned its free pages.
double settledRssMiB(QQuickView &view)
{
    // Garbage is collected first, then deferred deletions are delivered and events are processed.
    // After that, malloc_trim(0) hands freed heap back to the system, so VmRSS reflects what is
    // still held.
    view.engine()->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

struct Figure {
    QString name;
    QList<double> ms;
    // Around the loop of opening and closing, for the pages that close.
    double rssBefore = -1;
    // Both stay at -1 for figures that do not open and close pages, and print() then skips the
    // memory line.
    double rssAfter = -1;
    void print() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        // A failed press is recorded as -1 and sorts first, so a single failed run marks the whole
        // figure "did not show".
        const bool failed = sorted.isEmpty() || sorted.first() < 0;
        // The median is the upper middle value: 10 runs give index 5, which is the sixth smallest.
        const double median = failed ? -1 : sorted[sorted.size() / 2];
        const double worst = failed ? -1 : sorted.last();
        const bool met = !failed && median < 100 && worst < 200;
        const char *verdict = met ? "met" : "not met";
        std::printf("%-44s median %7.1f ms  worst %7.1f ms  (aim: median < 100, worst < 200: %s)\n", qPrintable(name),
            median, worst, failed ? "did not show" : verdict);
        if (rssBefore >= 0)
            std::printf("  resident memory after the first close and after the last of %lld: %.1f -> %.1f MiB "
                        "(aim: growth under 5 MiB over 200)\n",
                qlonglong(ms.size()), rssBefore, rssAfter);
    }
};

// Because it holds a QPointer, the click does nothing if the item has been destroyed since it was
// found.
void click(QQuickView &view, QPointer<QQuickItem> item)
{
    if (!item)
        return;
    QTest::mouseClick(
        &view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Waits until no page moves and no popup opens or closes.
bool settle(QQuickView &view)
{
    return QTest::qWaitFor(
        [&view] {
            // Any StackView that is busy, or any popup that is visible but not yet opened
            // (mid-transition), means the view has not settled.
            for (QObject *o : view.contentItem()->findChildren<QObject *>()) {
                if (o->inherits("QQuickStackView") && o->property("busy").toBool())
                    return false;
                if (o->inherits("QQuickPopup") && o->property("visible").toBool() && !o->property("opened").toBool())
                    return false;
            }
            QQuickItem *page = app::navKey().current();
            // The top page reaching x == 0 means its push or pop movement has come to rest.
            return page && page->x() == 0;
        },
        10000);
}

bool backToDepth(QQuickView &view, int depth)
{
    // Pages are popped one at a time. After each pop the loop waits for the view to settle, or for
    // no page to remain, before popping again.
    while (app::navKey().depth() > depth) {
        app::navKey().pop();
        // settle() waits on its own inside this predicate, for up to ten seconds each time it is
        // called.
        if (!QTest::qWaitFor([&] { return !app::navKey().current() || settle(view); }, 10000))
            return false;
    }
    return settle(view);
}

void seed(fake::FakeService &service, const QString &user)
{
    const QString event = service.addEvent({{"name", "Conference"}, {"kind", "EVENT"}}).value("id").toString();
    QJsonArray segments;
    // Every fiftieth line (i = 0, 50, 100, …) names kWord and the rest say "plan", so 2,000 lines
    // hold 40 hits.
    for (int i = 0; i < kSegments; ++i)
        segments.append(QJsonObject{{"idx", i}, {"startSec", i * 3}, {"endSec", i * 3 + 3},
            {"text",
                QStringLiteral("Line %1: what was said about the %2 in these three seconds.")
                    .arg(i + 1)
                    .arg(i % 50 ? "plan" : kWord)}});
    const QJsonObject summary{{"tldr", "A long planning day."}, {"keywords", QJsonArray{"plan", "budget"}},
        {"sections", QJsonArray{QJsonObject{{"title", "Budget"}, {"t", "00:30"}, {"bullets", QJsonArray{"Agreed"}}}}}};
    // The finished session is added before the other 299, so it is listed first.
    const QString finished = service
                                 .addSession(event,
                                     {{"title", kFinished}, {"status", "DONE"}, {"source", "UPLOAD"},
                                         {"durationSec", kSegments * 3}, {"speaker", "Ann"}})
                                 .value("id")
                                 .toString();
    service.setSessionDetail(finished, segments, summary);
    const char *statuses[] = {"DONE", "TRANSCRIBING", "FAILED", "QUEUED", "NEW"};
    // Adding kSessions - 1 sessions here, plus the finished one, makes 300.
    for (int i = 0; i < kSessions - 1; ++i)
        service.addSession(event,
            {{"title", QStringLiteral("Session %1 with a title that may wrap").arg(i + 1)}, {"status", statuses[i % 5]},
                {"source", i % 2 ? "LIVE" : "UPLOAD"}, {"durationSec", 60 + i}, {"progress", 40}, {"speaker", "Ann"}});
    service.addDoc({{"name", "Report.pdf"}, {"mime", "application/pdf"}, {"eventId", event}, {"ownerId", user}});
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    fake::FakeService service;
    const QString user = service.addUser("bench@example.com", "secret12", "Bench");
    seed(service, user);
    test::TestServices services(service.origin(), test::TestServices::Time::Real);
    // The onboarding flag and the stored token are both in place before startUp runs below.
    services.root().prefs().set(QStringLiteral("onboarded_v1"), true);
    services.secrets->values.insert(QStringLiteral("token"), service.issueToken(user));

    QQuickView view;
    app::initAppLibrary(view.engine());
    view.resize(480, 892);
    // waitFor runs the start-up task to completion, processing events while it waits.
    QCoro::waitFor(app::startUp(&view, view.engine()));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view) || !QTest::qWaitFor([] { return topIs("MainShell"); }, 20000)
        || !settle(view)) {
        std::fprintf(stderr, "the main screen did not show\n");
        return 1;
    }
    QQuickItem *shell = app::navKey().current();
    Stopwatch watch(view);
    QList<Figure> figures;
    // need reports the missing item on stderr and passes the pointer through, so the caller can
    // return 1 when it is null.
    const auto need = [](QQuickItem *item, const char *what) {
        if (!item)
            std::fprintf(stderr, "not found: %s\n", what);
        return item;
    };

    // Each tab of the shell, from the one before it.
    const char *tabNames[] = {"home", "events", "tasks", "files", "settings"};
    QList<Figure> tabs;
    for (const char *name : tabNames)
        tabs << Figure{QStringLiteral("switch to the %1 tab").arg(name), {}};
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < 5; ++i) {
            // The tab clicked is the next one along: i = 0 clicks tab 1 and i = 4 clicks tab 0.
            // Each tab is therefore reached from the one before it, and every run ends on tab 0.
            const int tab = (i + 1) % 5;
            QQuickItem *button = need(findItem(shell, QStringLiteral("nav_%1").arg(tab)), "a tab button");
            if (!button)
                return 1;
            tabs[tab].ms << watch.time([&] { click(view, button); },
                [shell, tab] {
                    // The press has shown when the target's entry in the shell's `tabs` list is
                    // visible and laid out with a width.
                    const QVariantList views = shell->property("tabs").toList();
                    auto *shown = views.value(tab).value<QQuickItem *>();
                    return shown && shown->isVisible() && shown->width() > 0;
                });
        }
    }
    figures << tabs;

    // Open the event of 300 sessions from the events tab.
    click(view, findItem(shell, QStringLiteral("nav_1")));
    settle(view);
    Figure openEvent{QStringLiteral("open an event (%1 sessions)").arg(kSessions), {}};
    for (int run = 0; run < runs; ++run) {
        // The card is looked up again on each run, after the previous run's page has been popped.
        QQuickItem *card = need(itemOfType(shell, "EventCard", "name", QStringLiteral("Conference")), "the event");
        if (!card)
            return 1;
        openEvent.ms << watch.time([&] { click(view, card); },
            [] {
                if (!topIs("EventDetailScreen"))
                    return false;
                QQuickItem *list = findItem(app::navKey().current(), QStringLiteral("sessionList"));
                // The event page has shown once its session list holds at least one tile.
                return list && !itemsOfType(list, "EventSessionTile").isEmpty();
            });
        if (!backToDepth(view, 1))
            return 1;
        // Memory is first read after the first close, so the printed growth covers what the later
        // runs leave behind.
        if (run == 0)
            openEvent.rssBefore = settledRssMiB(view);
    }
    openEvent.rssAfter = settledRssMiB(view);
    figures << openEvent;
    // Open once more for what follows on the event page.
    click(view, itemOfType(shell, "EventCard", "name", QStringLiteral("Conference")));
    if (!QTest::qWaitFor([] { return topIs("EventDetailScreen"); }, 10000) || !settle(view))
        return 1;

    // Its share sheet, from the page's menu.
    QQuickItem *eventPage = app::navKey().current();
    Figure share{QStringLiteral("open the share sheet"), {}};
    for (int run = 0; run < runs; ++run) {
        QQuickItem *menuButton = need(findItem(eventPage, QStringLiteral("pageMenuButton")), "the page menu");
        if (!menuButton)
            return 1;
        click(view, menuButton);
        QQuickItem *entry = nullptr;
        // The assignment inside the predicate keeps the last lookup for use after the wait.
        QTest::qWaitFor([&] { return visibleInWindow(entry = findItem(view.contentItem(), "menu_share")); }, 5000);
        settle(view);
        // Found again: the page's reload may have rebuilt the menu meanwhile.
        entry = findItem(view.contentItem(), "menu_share");
        if (!need(entry, "the share entry"))
            return 1;
        const auto sheet = [&view] { return view.contentItem()->findChild<QObject *>(QStringLiteral("shareSheet")); };
        share.ms << watch.time([&] { click(view, entry); },
            [&sheet] {
                QObject *shown = sheet();
                auto *state = shown ? shown->property("sheetState").value<QObject *>() : nullptr;
                // The sheet has shown only when it is visible and its sheetState reports loaded.
                return shown && shown->property("visible").toBool() && state && state->property("loaded").toBool();
            });
        settle(view);
        // Escape closes the sheet. The loop then waits for the sheet object to disappear before
        // the next run.
        QTest::keyClick(&view, Qt::Key_Escape);
        QTest::qWaitFor([&] { return !sheet(); }, 5000);
        settle(view);
    }
    figures << share;

    // The finished session of 2,000 lines and a summary, from its tile.
    Figure openSession{QStringLiteral("open a finished session (%1 lines)").arg(kSegments), {}};
    for (int run = 0; run < runs; ++run) {
        QQuickItem *list = findItem(eventPage, QStringLiteral("sessionList"));
        QQuickItem *tile = nullptr;
        // Listed first: the service lists sessions as they were made.
        QTest::qWaitFor(
            [&] { return visibleInWindow(tile = itemOfType(list, "EventSessionTile", "title", kFinished)); }, 5000);
        if (!need(tile, "the finished session's tile"))
            return 1;
        // The click lands at the centre of the tile's tilePress child.
        openSession.ms << watch.time([&] { click(view, findItem(tile, QStringLiteral("tilePress"))); },
            [] {
                if (!topIs("SessionDetailScreen"))
                    return false;
                QQuickItem *tabs = findItem(app::navKey().current(), QStringLiteral("sessionTabs"));
                return tabs && tabs->isVisible();
            });
        // Depth 2 is the event page, which the next run opens the session from.
        if (!backToDepth(view, 2))
            return 1;
        if (run == 0)
            openSession.rssBefore = settledRssMiB(view);
    }
    openSession.rssAfter = settledRssMiB(view);
    figures << openSession;
    // Returns to the shell before the files tab is chosen.
    backToDepth(view, 1);

    // A PDF preview, from the files tab.
    click(view, findItem(shell, QStringLiteral("nav_3")));
    settle(view);
    Figure pdf{QStringLiteral("open a PDF preview"), {}};
    for (int run = 0; run < runs; ++run) {
        QQuickItem *card = nullptr;
        QTest::qWaitFor(
            [&] { return visibleInWindow(card = itemOfType(shell, "FileCard", "name", "Report.pdf")); }, 10000);
        if (!need(card, "the PDF's card"))
            return 1;
        pdf.ms << watch.time([&] { click(view, card); },
            [] {
                // pdfView is looked up only once the top page is a DocPreviewScreen.
                QQuickItem *pages = topIs("DocPreviewScreen")
                    ? findItem(app::navKey().current(), QStringLiteral("pdfView"))
                    : nullptr;
                return pages && pages->isVisible();
            });
        if (!backToDepth(view, 1))
            return 1;
        if (run == 0)
            pdf.rssBefore = settledRssMiB(view);
    }
    pdf.rssAfter = settledRssMiB(view);
    figures << pdf;

    // A word searched from the settings tab's search screen: from the last
    // key to the hits, less the pause the screen waits for before it asks.
    click(view, findItem(shell, QStringLiteral("nav_4")));
    settle(view);
    Figure search{QStringLiteral("search a word (after the typing pause)"), {}};
    for (int run = 0; run < runs; ++run) {
        QQuickItem *row = nullptr;
        // When several visible rows have the search icon, the last one found is used.
        for (QQuickItem *item : itemsOfType(shell, "SettingsTile"))
            if (item->property("iconName").toString() == QLatin1String("search") && visibleInWindow(item))
                row = item;
        if (!need(row, "the search row"))
            return 1;
        click(view, row);
        if (!QTest::qWaitFor([] { return topIs("SearchScreen"); }, 5000) || !settle(view))
            return 1;
        QQuickItem *field = findItem(app::navKey().current(), QStringLiteral("searchField"));
        // Focus is given to the field so that the key clicks go into it.
        field->forceActiveFocus();
        const QString word = QString::fromLatin1(kWord);
        // Every letter except the last is typed before timing, so only the final key falls inside
        // the measured span.
        for (const QChar c : word.left(word.size() - 1))
            QTest::keyClick(&view, c.toLatin1());
        const double pause = app::SearchScreenState::kDebounceMs;
        // The debounce pause is subtracted from the timed span. For example, if the pause were 300
        // ms, a measured 420 ms would record 120 ms.
        search.ms << -pause
                + watch.time([&] { QTest::keyClick(&view, word.back().toLatin1()); },
                    [] {
                        QQuickItem *results = findItem(app::navKey().current(), QStringLiteral("searchResults"));
                        return results && results->isVisible() && results->property("count").toInt() > 0;
                    });
        // Leaving the search screen means the next run opens it again from the settings row.
        if (!backToDepth(view, 1))
            return 1;
    }
    figures << search;

    // The machine line comes first, followed by one line per figure, in the order they were
    // measured.
    std::printf("machine: %d cores, window 480x892, %d presses each\n", QThread::idealThreadCount(), runs);
    for (const Figure &figure : figures)
        figure.print();
    return 0;
}
