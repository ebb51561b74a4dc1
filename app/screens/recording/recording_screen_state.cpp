/*
 * Drives the recording screen of one session from open() to dispose(). open() starts a periodic
 * transcript reload and the start coroutine, which plays the announce cue, builds the recorder on
 * demand through recorder() and, on the desktop, moves the window into the mini bar. stop() leaves
 * the mini bar, stops the recorder, gives the finish either to the upload queue (while chunks
 * still wait) or to the API, then returns to or replaces the session page. Every coroutine shares
 * the flags behind shown(), m_stopBegun and m_stopping, and rechecks them with a QPointer to this
 * after each await, because the screen may be gone when the await resumes.
 */
#include "recording_screen_state.h"

#include "session_detail_screen_state.h"

#include "announce.h"
#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "desktop_audio.h"
#include "desktop_window.h"
#include "i18n.h"
#include "navigation.h"
#include "platform_info.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

namespace quillory::app {

RecordingScreenState::RecordingScreenState(QObject *parent)
    : RecordingScreenState(services(), parent)
{
}

// The segments model is a QObject child and dies with this state; m_api and m_clock are references
// into the services, which must outlive it.
RecordingScreenState::RecordingScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
    , m_segments(new SegmentsModel(this))
{
    // The mini flag follows the window, however it leaves the mini bar.
    connect(&services.desktopWindow().notifier(), &DesktopWindowNotifier::miniChanged, this,
        &RecordingScreenState::followWindow);
}

RecordingScreenState::~RecordingScreenState()
{
    // The same teardown as QML's dispose(); a second call returns at once, so both may run.
    dispose();
}

void RecordingScreenState::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

void RecordingScreenState::setSession(const QVariantMap &session)
{
    m_session = session;
    emit argsChanged();
}

void RecordingScreenState::setStartIdx(int idx)
{
    m_startIdx = idx;
    emit argsChanged();
}

void RecordingScreenState::setStartSec(double sec)
{
    m_startSec = sec;
    emit argsChanged();
    // startSec also feeds clockText while no recorder exists, so the clock label must refresh too.
    emit clockTextChanged();
}

QString RecordingScreenState::sessionId() const
{
    // Empty when the session map has no id key, and the recorder and API then get an empty id.
    return m_session.value(QStringLiteral("id")).toString();
}

QString RecordingScreenState::title() const
{
    return m_session.value(QStringLiteral("title")).toString();
}

bool RecordingScreenState::desktop() const
{
    return isDesktop();
}

QString RecordingScreenState::clockText() const
{
    // Before the recorder is made, the clock shows the start offset passed in by setStartSec.
    return fmtTs(m_recorder ? m_recorder->elapsed() : m_startSec);
}

ChunkQueue &RecordingScreenState::queue() const
{
    // An injected queue wins over the app's, matching the choice recorder() makes, so drain counts
    // and keepFinish see the recorder's own queue.
    return m_deps.queue ? *m_deps.queue : services().chunkQueue();
}

void RecordingScreenState::trackDrain()
{
    if (!m_stopping || !m_recorder)
        return;
    // total is the largest waiting count seen since stop began, so the denominator never shrinks:
    // 4 waiting, then 2, gives total 4 and left 2, shown as 2 of 4.
    const int left = queue().waiting(sessionId());
    const int total = std::max(m_drainTotal, left);
    // This runs on every recorder change, so it emits only when a number moved.
    if (total == m_drainTotal && left == m_drainLeft)
        return;
    m_drainTotal = total;
    m_drainLeft = left;
    emit changed();
}

QString RecordingScreenState::drainText() const
{
    // Empty before stop, or when nothing was ever waiting (total 0).
    if (!m_stopping || m_drainTotal == 0)
        return {};
    // i is the count already sent: total minus left.
    return app::tr(QStringLiteral("rec_draining"),
        {{QStringLiteral("i"), m_drainTotal - m_drainLeft}, {QStringLiteral("n"), m_drainTotal}});
}

SessionDialogs &RecordingScreenState::dialogs()
{
    // Made on first use over whatever page is set at that moment, unless setDialogs injected some.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitSessionDialogs>(m_page.data());
    return *m_dialogs;
}

LiveRecorder *RecordingScreenState::recorder()
{
    // Made once and never after dispose(), so a coroutine resuming late gets null instead of a
    // recorder for a gone screen.
    if (!m_recorder && !m_disposed) {
        // Not a child: the recorder deletes itself once disposal has ended.
        LiveRecorder::Deps deps = m_deps;
        // Null members of the injected deps are filled from the services at this moment.
        if (!deps.clock)
            deps.clock = &services().clock();
        if (!deps.queue)
            deps.queue = &services().chunkQueue();
        if (!deps.wakeLock)
            deps.wakeLock = &services().wakeLock();
        if (!deps.audio)
            deps.audio = &services().desktopAudio();
        if (!deps.i18n)
            deps.i18n = &services().i18n();
        m_recorder = new LiveRecorder(sessionId(), m_startIdx, m_startSec, std::move(deps));
        // CppOwnership keeps QML's garbage collector from deleting the recorder exposed through
        // the recorder property.
        QQmlEngine::setObjectOwnership(m_recorder, QQmlEngine::CppOwnership);
        connect(m_recorder, &LiveRecorder::elapsedChanged, this, &RecordingScreenState::clockTextChanged);
        // Clock ticks only refresh the clock text; every other recorder change rechecks the drain
        // count.
        connect(m_recorder, &LiveRecorder::changed, this, &RecordingScreenState::trackDrain);
        emit recorderChanged();
        emit clockTextChanged();
    }
    return m_recorder;
}

void RecordingScreenState::followWindow()
{
    // Ignored while not shown, and emits only when the window's mini flag differs from the one
    // kept here.
    if (!shown() || m_mini == services().desktopWindow().mini())
        return;
    m_mini = services().desktopWindow().mini();
    emit changed();
}

void RecordingScreenState::open()
{
    // Runs once; a disposed state never reopens.
    if (m_opened || m_disposed)
        return;
    m_opened = true;
    m_reloadTimer = m_clock.periodic(kReloadMs, this, [this] { reloadDue(); });
    startRecording(); // not awaited: it reports its own failure
}

QCoro::Task<> RecordingScreenState::startRecording()
{
    QPointer<RecordingScreenState> self(this);
    QString failure;
    try {
        auto cue = services().announce().recordingStarted();
        co_await std::move(cue);
        // A stop or the screen's end during the cue: the microphone stays off.
        if (!self || !self->shown() || m_stopBegun)
            co_return;
        QPointer<LiveRecorder> rec = recorder();
        if (!rec)
            co_return;
        auto starting = rec->start();
        co_await std::move(starting);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown");
    }
    // After the screen ends, neither the error nor the starting flag is updated.
    if (!self || !shown())
        co_return;
    if (!failure.isEmpty()) {
        qCInfo(lcRecScreen) << "recording did not start:" << failure;
        // A message containing mic_denied gives the permission text; any other failure, including
        // a non-standard exception ("unknown"), gives the generic microphone text.
        m_startError = app::tr(failure.contains(QLatin1String("mic_denied")) ? QStringLiteral("err_mic_denied")
                                                                             : QStringLiteral("err_mic"));
    }
    // starting ends whether or not the start succeeded.
    m_starting = false;
    emit changed();
    // Only a clean start on the desktop, with no stop begun meanwhile, moves the window into the
    // mini bar.
    if (desktop() && m_startError.isEmpty() && !m_stopBegun) {
        auto mini = setMini(true);
        co_await std::move(mini);
    }
}

QCoro::Task<> RecordingScreenState::setMini(bool on)
{
    if (!desktop())
        co_return;
    QPointer<RecordingScreenState> self(this);
    try {
        if (on) {
            auto entering = services().desktopWindow().enterMini();
            co_await std::move(entering);
        } else {
            auto leaving = services().desktopWindow().exitMini();
            co_await std::move(leaving);
        }
    } catch (const std::exception &e) {
        // A refusal is only logged; followWindow then syncs m_mini with whatever state the window
        // reached.
        qCWarning(lcRecScreen) << "the window refused the mini mode:" << e.what();
    }
    if (self)
        followWindow();
}

QCoro::Task<> RecordingScreenState::stop()
{
    // One stop only: a second press while the mini bar is being left does nothing.
    if (m_stopBegun)
        co_return;
    // Set before the first await, so a second press arriving while the mini bar is left sees it.
    m_stopBegun = true;
    QPointer<RecordingScreenState> self(this);
    if (m_mini) {
        auto leaving = setMini(false);
        co_await std::move(leaving);
        if (!self)
            co_return;
    }
    // stopping shows and the drain count is seeded before the recorder stops, so the count starts
    // from the chunks already waiting.
    m_stopping = true;
    emit changed();
    trackDrain();
    QPointer<LiveRecorder> rec = recorder();
    int seconds = 0;
    // With no recorder (disposed), seconds stays 0 and the finish is kept or sent with 0.
    if (rec) {
        auto stopping = rec->stop();
        seconds = co_await std::move(stopping);
    }
    if (!self)
        co_return;
    const QString id = sessionId();
    const QString title = this->title();
    // A session is finished only once every chunk of it is in: with chunks
    // still waiting the queue keeps the finish and sends it after the last.
    const int waiting = queue().keepFinish(id, seconds);
    std::exception_ptr failure;
    // The finish goes to the API now only when nothing waits; its failure is held until the screen
    // check below.
    if (waiting == 0) {
        try {
            auto finishing = m_api.finish(id, seconds);
            co_await std::move(finishing);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self || !shown())
        co_return;
    // The window's toast area: the message stays over the session page.
    if (waiting > 0)
        toast(app::tr(QStringLiteral("rec_finish_later"), {{QStringLiteral("n"), waiting}}));
    else if (failure)
        toast(errText(failure), true);
    // Opened from this session's page: back to it (it reloads when this route
    // ends) rather than a second page of the same session under the new one.
    const QList<QQuickItem *> pages = navKey().pages();
    // indexOf gives -1 for a page not in the stack, so at > 0 fails and the replace below runs.
    const qsizetype at = pages.indexOf(m_page.data());
    QObject *belowState = at > 0 ? pages[at - 1]->property("pageState").value<QObject *>() : nullptr;
    // Pop only when this page is on top and the page below holds a SessionDetailScreenState for
    // the same session id.
    if (at == pages.size() - 1 && belowState && qobject_cast<SessionDetailScreenState *>(belowState)
        && belowState->property("sessionId").toString() == id) {
        navKey().pop();
        co_return;
    }
    navKey().replacePage(m_page.data(), sessionPageUrl(), sessionPageArgs(id, title));
}

QCoro::Task<> RecordingScreenState::back()
{
    // After a start error, back only leaves, and pops only while this page is still current.
    if (!m_startError.isEmpty()) {
        if (navKey().current() == m_page.data())
            navKey().pop();
        co_return;
    }
    // Ignored while stopping or while the confirm dialog is already open.
    if (m_stopBegun || m_asking)
        co_return;
    m_asking = true;
    QPointer<RecordingScreenState> self(this);
    auto asking = dialogs().confirm(app::tr(QStringLiteral("stop_and_summarize")),
        app::tr(QStringLiteral("rec_leave_title")), app::tr(QStringLiteral("rec_leave_text")));
    const bool yes = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    // Only a yes on a still-shown screen stops; a no leaves the recording running.
    if (yes && shown()) {
        auto stopping = stop();
        co_await std::move(stopping);
    }
}

void RecordingScreenState::reloadDue()
{
    // A slow service must not pile up requests.
    if (m_reloading || !shown())
        return;
    // Not awaited; loadSegments sets m_reloading itself, which the next tick checks.
    loadSegments();
}

QCoro::Task<> RecordingScreenState::loadSegments()
{
    QPointer<RecordingScreenState> self(this);
    // Set before the request, so ticks arriving while it runs are skipped.
    m_reloading = true;
    QJsonArray segments;
    bool ok = false;
    try {
        auto request = m_api.session(sessionId());
        const QJsonValue reply = co_await std::move(request);
        segments = reply.toObject().value(QLatin1String("segments")).toArray();
        // A non-object reply leaves ok false and the model untouched; an object without segments
        // applies an empty array.
        ok = reply.isObject();
    } catch (const std::exception &e) {
        qCInfo(lcRecScreen) << "transcript reload failed:" << e.what();
    }
    if (!self)
        co_return;
    m_reloading = false;
    if (!shown())
        co_return;
    if (ok) {
        const int before = m_segments->count();
        m_segments->apply(segments);
        // Scrolls only when the row count changed; edits of existing rows at an equal count do not
        // scroll.
        if (m_segments->count() != before)
            emit scrollToEnd();
    }
    // Emitted after a success or a failure alike.
    emit segmentsLoaded();
}

void RecordingScreenState::dispose()
{
    if (m_disposed)
        return;
    // Read before m_disposed is set, since shown() turns false afterwards.
    const bool wasShown = shown();
    m_disposed = true;
    // The window leaves the mini bar if this state put it there or it was in it while the screen
    // was shown.
    if (m_mini || (wasShown && services().desktopWindow().mini())) {
        m_mini = false;
        services().desktopWindow().exitMini(); // not awaited
    }
    m_clock.cancel(m_reloadTimer);
    m_reloadTimer = 0;
    if (m_recorder) {
        // Disconnected first so the recorder's later signals no longer reach this state.
        disconnect(m_recorder, nullptr, this, nullptr);
        // Never deleted here: its chunks still reach the upload queue.
        m_recorder->dispose();
        m_recorder.clear();
    }
}

QCoro::QmlTask RecordingScreenState::stopRecording()
{
    // QmlTask lets QML await the coroutine.
    return stop();
}

QCoro::QmlTask RecordingScreenState::goBack()
{
    return back();
}

void RecordingScreenState::togglePause()
{
    // Uses only an existing recorder; never makes one.
    LiveRecorder *rec = m_recorder;
    if (!rec || m_starting || m_stopping || m_stopBegun)
        return;
    if (rec->state() == LiveRecorder::State::Paused)
        rec->resume();
    else
        rec->pause();
}

void RecordingScreenState::minimise()
{
    // Not while starting, after stop began, or after a failed start.
    if (m_starting || m_stopBegun || !m_startError.isEmpty())
        return;
    setMini(true);
}

void RecordingScreenState::expand()
{
    // Unconditional; setMini itself does nothing off the desktop.
    setMini(false);
}

} // namespace quillory::app
