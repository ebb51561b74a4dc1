/*
 * Filters the window's close event and, while a recorder runs or a queue that is not halted still
 * holds chunks, ignores it and asks instead. Stopping goes through stopAndQuit: each running
 * recorder stops, its finish request is sent or kept behind waiting chunks, and the queue then
 * gets up to drainPasses waits of 500 ms. quitNow sets m_closing and closes the window again, and
 * the filter then lets that close through. m_asking keeps to one dialog at a time, and m_quitting
 * makes later close requests do nothing.
 */
#include "quit_guard.h"

#include "app_log.h"
#include "chunk_queue.h"
#include "core/api.h"
#include "core/clock.h"
#include "core/i18n.h"
#include "live_recorder.h"
#include "ui/dialogs.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <algorithm>

namespace quillory::app {
namespace {
bool running(const LiveRecorder *rec)
{
    // Every state other than Idle and Done counts, including a stop that is still draining.
    return rec->state() != LiveRecorder::State::Idle && rec->state() != LiveRecorder::State::Done;
}
} // namespace

QuitGuard::QuitGuard(ChunkQueue &queue, Api &api, Clock &clock, I18n &i18n, QQuickWindow *window)
    : QObject(window)
    , m_queue(queue)
    , m_api(api)
    , m_clock(clock)
    , m_i18n(i18n)
    , m_window(window)
{
    if (window)
        window->installEventFilter(this);
    connect(&m_queue, &ChunkQueue::changed, this, &QuitGuard::changed);
}

QuitGuard::~QuitGuard() = default;

bool QuitGuard::recording() const
{
    const QList<LiveRecorder *> all = m_queue.recorders();
    return std::any_of(all.begin(), all.end(), [](const LiveRecorder *rec) { return running(rec); });
}

bool QuitGuard::busy() const
{
    // A halted queue sends nothing, so its waiting chunks alone do not hold the window open.
    return recording() || (m_queue.size() > 0 && !m_queue.halted());
}

int QuitGuard::pending() const
{
    return m_queue.size();
}

bool QuitGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Once m_closing is set, the close from quitNow passes untouched.
    if (watched != m_window || event->type() != QEvent::Close || m_closing)
        return QObject::eventFilter(watched, event);
    if (!busy())
        return false;
    event->ignore();
    // While the stop path runs, further close requests are swallowed.
    if (m_quitting)
        return true;
    if (recording())
        ask();
    else
        askLeftovers();
    return true;
}

QCoro::Task<void> QuitGuard::askLeftovers()
{
    if (m_asking || !m_window)
        co_return;
    m_asking = true;
    QPointer<QuitGuard> self(this);
    // Nothing records: what waits stays on disk and goes at the next start.
    auto dialog = confirmDialog(m_window->contentItem(), m_i18n.t(QStringLiteral("rec_quit_now")),
        m_i18n.t(QStringLiteral("rec_quit_left_title")),
        m_i18n.t(QStringLiteral("rec_quit_left_text"), {{QStringLiteral("n"), m_queue.size()}}), false);
    const bool quit = co_await std::move(dialog);
    if (!self)
        co_return;
    m_asking = false;
    // A terminate that began while the dialog was open has already taken over quitting.
    if (quit && !m_quitting) {
        qCInfo(lcRecording) << m_queue.size() << "chunks stay on disk for the next start";
        quitNow();
    }
}

QCoro::Task<void> QuitGuard::ask()
{
    if (m_asking || !m_window)
        co_return;
    m_asking = true;
    QPointer<QuitGuard> self(this);
    auto dialog = confirmDialog(m_window->contentItem(), m_i18n.t(QStringLiteral("rec_quit_stop")),
        m_i18n.t(QStringLiteral("rec_quit_title")), m_i18n.t(QStringLiteral("rec_quit_text")), true);
    const bool stop = co_await std::move(dialog);
    if (!self)
        co_return;
    m_asking = false;
    if (stop && !m_quitting) {
        auto quit = stopAndQuit(quitDrainPasses);
        co_await std::move(quit);
    }
}

void QuitGuard::terminate()
{
    if (m_closing)
        return;
    qCInfo(lcRecording) << "the desktop session ends: stopping the recording";
    // The limit ends the program after terminateLimitMs even while stopAndQuit still waits; a stop
    // path already running only gets this limit added.
    m_clock.singleShot(terminateLimitMs, this, [this] { quitNow(); });
    if (!m_quitting)
        stopAndQuit(terminateDrainPasses);
}

QCoro::Task<void> QuitGuard::stopAndQuit(int drainPasses)
{
    QPointer<QuitGuard> self(this);
    // Set before the first wait, so close events from here on are ignored.
    m_quitting = true;
    emit changed();
    showProgress();
    // Recorders first: each closes its last chunk into the queue.
    for (const QPointer<LiveRecorder> rec : m_queue.recorders()) {
        if (!rec || !running(rec))
            continue;
        // A stop the recording screen began sends its own finish request.
        const bool ours = rec->state() < LiveRecorder::State::Stopping;
        const QString sessionId = rec->sessionId();
        auto stop = rec->stop(drainPasses);
        const int seconds = co_await std::move(stop);
        if (!self)
            co_return;
        if (!ours)
            continue;
        // Chunks still waiting: the finish goes after them, now or at the next start.
        if (m_queue.keepFinish(sessionId, seconds) > 0)
            continue;
        try {
            auto finish = m_api.finish(sessionId, seconds);
            co_await std::move(finish);
            if (self)
                m_queue.forget(sessionId);
        } catch (const std::exception &e) {
            qCWarning(lcRecording) << "finish request on quit failed:" << e.what();
        }
        if (!self)
            co_return;
    }
    // Chunks of earlier runs (and finishes kept behind them) get the same
    // bounded time; the rest stays on disk.
    for (int pass = 0; pass < drainPasses && (m_queue.size() > 0 || m_queue.finishesKept() > 0) && !m_queue.halted();
         ++pass) {
        auto sleep = m_clock.sleep(500);
        co_await std::move(sleep);
        if (!self)
            co_return;
    }
    quitNow();
}

QCoro::Task<void> QuitGuard::showProgress()
{
    if (!m_window)
        co_return;
    QVariantMap props;
    props.insert(QStringLiteral("guard"), QVariant::fromValue<QObject *>(this));
    auto popup = runPopup(m_window->contentItem(), QUrl(QStringLiteral("qrc:/qt/qml/Quillory/ui/QuitProgress.qml")),
        props, SIGNAL(closedWith(QVariant)));
    co_await std::move(popup);
}

void QuitGuard::quitNow()
{
    if (m_closing)
        return;
    // Setting this first makes quitNow run only once and lets the close below pass the filter.
    m_closing = true;
    emit finished();
    if (m_window)
        m_window->close();
}

} // namespace quillory::app
