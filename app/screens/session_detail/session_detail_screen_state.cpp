/*
 * Holds the state of one session page. load() fetches the detail and applyDetail() spreads it over
 * the view, the transcript model, the recording player and the finished parts. After a successful
 * load, armPoll() schedules the next one when the view asks for polling. The chunk queue's notices
 * keep this computer's recording state (the live card) current, and its finish notice reloads the
 * page. start() runs the first load, and the QML methods at the end wrap the coroutines for
 * callers.
 */
#include "session_detail_screen_state.h"

#include "api.h"
#include "api_error.h"
#include "app_services.h"
#include "i18n.h"

#include "shorthands.h"
#include <QJsonArray>
#include <QLoggingCategory>

namespace quillory::app {

Q_LOGGING_CATEGORY(lcSession, "quillory.session")

namespace {
// Names each body for QML; a value outside the enum gives an empty name.
QString bodyName(SessionView::Body body)
{
    switch (body) {
    case SessionView::Body::Spinner:
        return QStringLiteral("spinner");
    case SessionView::Body::LoadError:
        return QStringLiteral("error");
    case SessionView::Body::Draft:
        return QStringLiteral("draft");
    case SessionView::Body::Recording:
        return QStringLiteral("recording");
    case SessionView::Body::Working:
        return QStringLiteral("working");
    case SessionView::Body::Failed:
        return QStringLiteral("failed");
    case SessionView::Body::Done:
        return QStringLiteral("done");
    }
    return {};
}

QString menuLabel(const QString &value)
{
    // Maps a menu value to its translation key; an unknown value gives an empty key.
    static const QHash<QString, QString> keys{{QStringLiteral("edit"), QStringLiteral("edit_session")},
        {QStringLiteral("copy"), QStringLiteral("copy")}, {QStringLiteral("share"), QStringLiteral("share_summary")},
        {QStringLiteral("pdf"), QStringLiteral("share_pdf")}, {QStringLiteral("resum"), QStringLiteral("resummarize")},
        {QStringLiteral("delete"), QStringLiteral("delete")}};
    return keys.value(value);
}
} // namespace

SessionDetailScreenState::SessionDetailScreenState(QObject *parent)
    : SessionDetailScreenState(services(), parent)
{
}

SessionDetailScreenState::SessionDetailScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_clock(services.clock())
    , m_queue(services.chunkQueue())
    , m_segments(new SegmentsModel(this))
    , m_player(new RecordingPlayback(this))
    , m_finished(new FinishedSession(services, m_player, this))
{
    // A jump into the recording brings up the transcript.
    connect(m_finished, &FinishedSession::jumped, this, [this] { setTab(1); });
    // Menu labels and the head line follow the interface language.
    connect(&services.i18n(), &I18n::langChanged, this, &SessionDetailScreenState::changed);
    // Chunks of this session sent from this computer change its live card.
    connect(&m_queue, &ChunkQueue::changed, this, &SessionDetailScreenState::readLocal);
    // Its kept finish went: the service works on it now.
    connect(&m_queue, &ChunkQueue::finishSent, this, [this](const QString &id) {
        // Only for this session, and only once the page has started loading.
        if (id == m_id && m_started)
            loadQuietly();
    });
}

SessionDetailScreenState::~SessionDetailScreenState()
{
    // Cancels a pending poll, so its callback never runs on a deleted object.
    m_clock.cancel(m_pollTimer);
}

void SessionDetailScreenState::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

void SessionDetailScreenState::setSessionId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    // The finished parts take the same id, for their own requests.
    m_finished->setSessionId(id);
    emit argsChanged();
}

void SessionDetailScreenState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit argsChanged();
    // changed is emitted as well, because shownTitle falls back to this title.
    emit changed();
}

void SessionDetailScreenState::setStartSec(const QVariant &sec)
{
    // A null value becomes an invalid one, so "no start second" is one case: isValid() is false.
    m_startSec = sec.isNull() ? QVariant() : sec;
    emit argsChanged();
}

void SessionDetailScreenState::setTab(int tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

SessionDialogs &SessionDetailScreenState::dialogs()
{
    // Made on first use with the page set at that moment; a later setPage does not rebuild them.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitSessionDialogs>(m_page.data());
    return *m_dialogs;
}

QString SessionDetailScreenState::shownTitle() const
{
    // Only a text title replaces the argument.
    return m_detail && m_detail->session.raw.value(QLatin1String("title")).isString() ? m_detail->session.title
                                                                                      : m_title;
}

QString SessionDetailScreenState::status() const
{
    return m_detail ? m_detail->session.statusText : QString();
}

QString SessionDetailScreenState::body() const
{
    return bodyName(m_view.body);
}

QVariantList SessionDetailScreenState::menu() const
{
    QVariantList out;
    for (const QString &value : m_view.menu) {
        // Only "delete" is marked as dangerous and gets an icon.
        const bool danger = value == QLatin1String("delete");
        out << QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("text"), app::tr(menuLabel(value))},
            {QStringLiteral("icon"), danger ? QStringLiteral("delete_outline") : QString()},
            {QStringLiteral("danger"), danger}};
    }
    return out;
}

QString SessionDetailScreenState::failureText() const
{
    // An empty key gives empty text, not the translation of an empty key.
    return m_view.failureKey.isEmpty() ? QString() : app::tr(m_view.failureKey);
}

QString SessionDetailScreenState::headLine() const
{
    return m_detail ? app::headLine(m_detail->session) : QString();
}

double SessionDetailScreenState::progress() const
{
    return m_detail ? m_detail->session.progress : 0.0;
}

bool SessionDetailScreenState::hasSummary() const
{
    return m_detail && m_detail->hasSummary;
}

void SessionDetailScreenState::readLocal()
{
    if (m_id.isEmpty())
        return;
    const LocalSession now = m_queue.local(m_id);
    // Field by field: a queue change that leaves this session as it was emits nothing.
    if (now.own == m_local.own && now.recording == m_local.recording && now.finishKept == m_local.finishKept
        && now.waiting == m_local.waiting && now.lastIdx == m_local.lastIdx)
        return;
    m_local = now;
    emit changed();
}

QString SessionDetailScreenState::liveCard() const
{
    // Order of precedence: recording here, then a kept finish, then sent from here, then
    // elsewhere.
    if (m_local.recording)
        return QStringLiteral("recording");
    if (m_local.finishKept)
        return QStringLiteral("finishing");
    return m_local.own ? QStringLiteral("here") : QStringLiteral("elsewhere");
}

bool SessionDetailScreenState::liveActions() const
{
    // A recorder here, or a finish on its way: one more would break them.
    return m_view.liveActions && !m_local.recording && !m_local.finishKept;
}

QString SessionDetailScreenState::liveTitle() const
{
    // Recording here shows the "here" title; a kept finish while not recording shows the finishing
    // title; other sessions sent from here show "here"; the rest show "not here".
    return app::tr(m_local.recording || m_local.own
            ? (m_local.finishKept && !m_local.recording ? QStringLiteral("rec_finishing_title")
                                                        : QStringLiteral("rec_here_title"))
            : QStringLiteral("rec_not_here"));
}

QString SessionDetailScreenState::liveText() const
{
    const QVariantMap n{{QStringLiteral("n"), m_local.waiting}};
    const QString card = liveCard();
    if (card == QLatin1String("recording"))
        return app::tr(QStringLiteral("rec_here_now"));
    if (card == QLatin1String("finishing"))
        return app::tr(QStringLiteral("rec_finish_later"), n);
    if (card == QLatin1String("here")) {
        const QString text = app::tr(QStringLiteral("rec_here_text"));
        // The waiting count is added only when chunks are still waiting.
        return m_local.waiting > 0 ? text + QLatin1Char(' ') + app::tr(QStringLiteral("rec_here_waiting"), n) : text;
    }
    return app::tr(QStringLiteral("rec_not_here_text"));
}

void SessionDetailScreenState::start()
{
    // Only the first call loads; polling and notices keep it current after that.
    if (m_started)
        return;
    m_started = true;
    loadQuietly();
}

QCoro::Task<> SessionDetailScreenState::loadQuietly()
{
    // Started without a waiter: load() reports its own failures.
    auto running = load();
    co_await std::move(running);
}

QCoro::Task<> SessionDetailScreenState::load()
{
    QPointer<SessionDetailScreenState> self(this);
    std::optional<SessionDetail> detail;
    std::exception_ptr failure;
    try {
        auto request = m_api.session(m_id);
        const QJsonValue reply = co_await std::move(request);
        // A reply without a session object is treated like any other failed request.
        if (!reply.isObject() || !reply.toObject().value(QLatin1String("session")).isObject())
            throw ApiError(0, QStringLiteral("bad_reply"));
        detail = SessionDetail::fromJson(reply.toObject());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // What is shown stays; no timer, so polling waits for a load that succeeds.
        m_error = errText(failure);
        qCInfo(lcSession) << "session load failed:" << m_error;
        // The last good detail stays shown and the view is recomputed with the error flag; armPoll
        // is skipped.
        m_view = sessionView(m_detail ? &*m_detail : nullptr, true);
        emit changed();
    } else {
        applyDetail(std::move(*detail));
    }
    // Emitted after failures too, so waiters know the load ended.
    emit loadApplied();
}

void SessionDetailScreenState::applyDetail(SessionDetail detail)
{
    const QString audio = detail.audioUrl;
    // Dropped before anything else, so a detail without audio never keeps a player; the player is
    // opened at the end.
    if (audio.isEmpty())
        m_player->drop();
    // Taken before the swap, so sessionStatusChanged fires only on a real change.
    const SessionStatus::Status before = sessionStatus();
    m_detail = std::move(detail);
    m_finished->apply(m_detail->raw);
    m_error.clear();
    m_view = sessionView(&*m_detail, false);
    // No longer recorded: this computer need not remember it recorded it.
    if (m_detail->session.status != SessionStatus::Recording)
        m_queue.forget(m_id);
    m_local = m_queue.local(m_id);
    m_segments->apply(m_detail->segments);
    if (m_view.tabs && !m_tab) {
        // The first time tabs appear while still on tab 0, a start second opens the transcript
        // (1); otherwise the summary (0).
        m_tab = m_startSec.isValid() ? 1 : 0;
        emit tabChanged();
    }
    emit changed();
    if (sessionStatus() != before)
        emit sessionStatusChanged();
    // Each successful load sets up the next poll, so the interval follows the latest view.
    armPoll();
    // Opened only when there is no player, so a later address keeps the first player.
    if (!audio.isEmpty() && !m_player->exists()) {
        std::optional<qint64> start;
        // The start second from the page's arguments, e.g. 90 places the player at 90 s.
        if (m_startSec.isValid() && !m_startSec.isNull())
            start = m_startSec.toLongLong();
        m_player->open(QUrl(m_api.absUrl(audio)), start);
    }
}

void SessionDetailScreenState::armPoll()
{
    // At most one timer: the previous one is cancelled first.
    m_clock.cancel(m_pollTimer);
    m_pollTimer = 0;
    // A view with pollMs of 0 or less stops polling.
    if (m_view.pollMs <= 0)
        return;
    m_pollTimer = m_clock.singleShot(m_view.pollMs, this, [this] {
        // Cleared before the reload, so no later cancel is aimed at a timer that has already
        // fired.
        m_pollTimer = 0;
        loadQuietly();
    });
}

void SessionDetailScreenState::setUpload(QString label, double fraction)
{
    m_uploadLabel = std::move(label);
    m_uploadFraction = fraction;
    emit uploadChanged();
}

QCoro::QmlTask SessionDetailScreenState::reload()
{
    // QML wrappers: each returns the coroutine as a task QML can await.
    return load();
}

QCoro::QmlTask SessionDetailScreenState::recordLive()
{
    return recordHere();
}

QCoro::QmlTask SessionDetailScreenState::uploadAudio()
{
    return uploadHere();
}

void SessionDetailScreenState::continueRecording()
{
    continueHere();
}

QCoro::QmlTask SessionDetailScreenState::finishRecording()
{
    return finishNow();
}

QCoro::QmlTask SessionDetailScreenState::retry()
{
    return resummarize(std::nullopt);
}

QCoro::QmlTask SessionDetailScreenState::menuAction(const QString &value)
{
    return runMenu(value);
}

} // namespace quillory::app
