// The session page's actions: record, upload, continue, finish, resummarize,
// and the menu's edit and delete.
#include "app_services.h"
#include "session_detail_screen_state.h"

#include "api.h"
#include "api_error.h"
#include "finished_session.h"
#include "i18n.h"
#include "navigation.h"
#include "session_pages.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// The category is defined with the screen state's other methods.
Q_DECLARE_LOGGING_CATEGORY(lcSession)

namespace quillory::app {

namespace {
QString uploadingLabel(double fraction)
{
    // One file of one, with the fraction as a rounded percent: 0.456 shows 46.
    return app::tr(QStringLiteral("uploading"),
        {{QStringLiteral("i"), 1}, {QStringLiteral("n"), 1}, {QStringLiteral("p"), int(std::lround(fraction * 100))}});
}

// How a request ended (a task cannot hold an exception_ptr itself).
struct Ended {
    // Null when the request succeeded.
    std::exception_ptr failure; // none: it succeeded
};

// Runs a request to its end.
template <typename T> QCoro::Task<Ended> failureOf(QCoro::Task<T> request)
{
    // Any exception is caught and returned as a value, so the caller's code after the wait runs
    // the same way on success and failure, and checks `self` before handling it.
    try {
        co_await std::move(request);
    } catch (...) {
        co_return Ended{std::current_exception()};
    }
    co_return Ended{};
}
} // namespace

QCoro::Task<> SessionDetailScreenState::recordHere()
{
    // The page's state may be deleted while a step waits; `self` is checked after each wait before
    // any member is touched.
    QPointer<SessionDetailScreenState> self(this);
    std::exception_ptr failure;
    try {
        auto starting = m_api.startSession(m_id);
        const QJsonObject session = co_await std::move(starting);
        if (!self)
            co_return;
        // Ends when the recording screen replaces itself by a session page.
        auto recording = navKey().push(recordingScreenUrl(), recordingScreenArgs(session.toVariantMap(), 0, 0));
        // The wait lasts for the whole time the recording screen is open.
        co_await std::move(recording);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure to start or to record is toasted. The page reloads in both cases, so it shows what
    // the service now holds.
    if (failure)
        toast(errText(failure), true);
    auto again = load();
    co_await std::move(again);
}

QCoro::Task<> SessionDetailScreenState::uploadHere()
{
    QPointer<SessionDetailScreenState> self(this);
    // An upload under way has a label; another press is ignored until it ends.
    if (!m_uploadLabel.isEmpty())
        co_return;
    auto choosing = dialogs().chooseRecording();
    const ChosenRecording chosen = co_await std::move(choosing);
    if (!self)
        co_return;
    // The warning is raised on its own; the upload goes on only if a path came back.
    if (chosen.noneFits)
        toast(app::tr(QStringLiteral("err_file_type")), true);
    if (chosen.path.isEmpty())
        co_return;
    setUpload(uploadingLabel(0), 0);
    // The progress callback holds `self`, not `this`, so progress that arrives after the page
    // closed is dropped.
    auto upload = failureOf(m_api.uploadIntoSession(m_id, chosen.path, chosen.name, [self](double fraction) {
        if (self)
            self->setUpload(uploadingLabel(fraction), fraction);
    }));
    const Ended ended = co_await std::move(upload);
    const std::exception_ptr failure = ended.failure;
    if (!self)
        co_return;
    if (failure)
        toast(app::tr(QStringLiteral("err_upload_failed")) + QStringLiteral(" · ") + errText(failure), true);
    else
        toast(app::tr(QStringLiteral("upload_done")));
    // The label is cleared whether it failed or not, which allows the next upload.
    setUpload({}, 0);
    auto again = load();
    co_await std::move(again);
}

void SessionDetailScreenState::continueHere()
{
    // Only with a loaded detail whose view allows live actions.
    if (!m_detail || !m_view.liveActions)
        return;
    const ContinuePoint from = continuePoint(m_detail->segments);
    // Chunks sent but not yet transcribed, or still on disk, keep their
    // indices: the next one starts after the largest this computer knows.
    const int idx = std::max(from.idx, m_queue.local(m_id).lastIdx + 1);
    // The recording screen takes this page's place instead of opening on top of it.
    navKey().replacePage(
        m_page.data(), recordingScreenUrl(), recordingScreenArgs(m_detail->session.toMap(), idx, from.sec));
}

QCoro::Task<> SessionDetailScreenState::finishNow()
{
    if (!m_detail || !m_view.liveActions)
        co_return;
    QPointer<SessionDetailScreenState> self(this);
    const int seconds = continuePoint(m_detail->segments).sec;
    // Chunks of it still on their way from here: the finish goes after them.
    if (const int waiting = m_queue.keepFinish(m_id, seconds); waiting > 0) {
        toast(app::tr(QStringLiteral("rec_finish_later"), {{QStringLiteral("n"), waiting}}));
    } else {
        auto finishing = failureOf(m_api.finish(m_id, seconds));
        const Ended ended = co_await std::move(finishing);
        const std::exception_ptr failure = ended.failure;
        if (!self)
            co_return;
        if (failure)
            toast(errText(failure), true);
    }
    // The button stays busy until this load ends.
    auto again = load();
    co_await std::move(again);
}

QCoro::Task<> SessionDetailScreenState::resummarize(std::optional<QString> style)
{
    QPointer<SessionDetailScreenState> self(this);
    auto asking = failureOf(m_api.resummarize(m_id, style));
    const Ended ended = co_await std::move(asking);
    const std::exception_ptr failure = ended.failure;
    if (!self)
        co_return;
    // A failed request toasts and does not reload.
    if (failure) {
        toast(errText(failure), true);
        co_return;
    }
    toast(app::tr(QStringLiteral("resummarize_started")));
    auto again = load();
    co_await std::move(again);
}

QCoro::Task<> SessionDetailScreenState::editSession()
{
    QPointer<SessionDetailScreenState> self(this);
    // Without a loaded detail, the form starts empty.
    auto sheet = dialogs().editSession(m_detail ? m_detail->session.toMap() : QVariantMap());
    const std::optional<QVariantMap> form = co_await std::move(sheet);
    if (!self || !form)
        co_return;
    auto saving = failureOf(m_api.updateSession(m_id, QJsonObject::fromVariantMap(*form)));
    const Ended ended = co_await std::move(saving);
    const std::exception_ptr failure = ended.failure;
    if (!self)
        co_return;
    if (failure) {
        toast(errText(failure), true);
        co_return;
    }
    // Not awaited: the "saved" toast shows at once while the reload runs.
    loadQuietly();
    toast(app::tr(QStringLiteral("saved")));
}

QCoro::Task<> SessionDetailScreenState::pickStyle()
{
    QPointer<SessionDetailScreenState> self(this);
    QVariantList options;
    const QList<std::pair<QString, QString>> styles{{QStringLiteral("exec"), QStringLiteral("style_exec")},
        {QStringLiteral("detailed"), QStringLiteral("style_detailed")},
        {QStringLiteral("article"), QStringLiteral("style_article")}};
    for (const auto &[style, key] : styles)
        options << QVariantMap{{QStringLiteral("value"), style}, {QStringLiteral("label"), app::tr(key)}};
    auto picking = dialogs().pick(
        options, app::tr(QStringLiteral("resummarize")), m_detail ? m_detail->session.style : QString());
    const std::optional<QVariant> chosen = co_await std::move(picking);
    if (!self || !chosen)
        co_return;
    auto running = resummarize(chosen->toString());
    co_await std::move(running);
}

QCoro::Task<> SessionDetailScreenState::deleteSession()
{
    QPointer<SessionDetailScreenState> self(this);
    auto asking = dialogs().confirm(app::tr(QStringLiteral("delete")), app::tr(QStringLiteral("confirm_delete")), {});
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    auto removing = failureOf(m_api.deleteSession(m_id));
    const Ended ended = co_await std::move(removing);
    const std::exception_ptr failure = ended.failure;
    if (!self)
        co_return;
    if (failure) {
        toast(errText(failure), true);
        co_return;
    }
    // Raised in the window's toast area, so it outlives the page.
    toast(app::tr(QStringLiteral("deleted")));
    // Pops only if this page is still the one on top; otherwise the stack is left alone.
    if (navKey().current() == m_page.data())
        navKey().pop();
}

QCoro::Task<> SessionDetailScreenState::runMenu(QString value)
{
    // Values the current view does not offer are ignored.
    if (!m_view.menu.contains(value))
        co_return;
    if (value == QLatin1String("edit")) {
        auto t = editSession();
        co_await std::move(t);
    } else if (value == QLatin1String("copy")) {
        m_finished->copy();
    } else if (value == QLatin1String("share")) {
        auto t = m_finished->share(m_page);
        co_await std::move(t);
    } else if (value == QLatin1String("pdf")) {
        auto t = m_finished->sharePdf(m_page);
        co_await std::move(t);
    } else if (value == QLatin1String("resum")) {
        auto t = pickStyle();
        co_await std::move(t);
    } else if (value == QLatin1String("delete")) {
        auto t = deleteSession();
        co_await std::move(t);
    }
}

} // namespace quillory::app
