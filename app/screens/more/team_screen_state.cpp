/*
 * Drives the team admin screen. Sort key, direction, page and page size are kept here; each change
 * emits pageChanged and starts a new load, and load fills the members model from the service's
 * users page. Loads are numbered, so only the newest one applies its reply or clears the loading
 * flag. A QPointer to the state is checked after awaits, so a screen destroyed during a request
 * does not apply its reply. Approving, removing and adding members go through the API or dialogs,
 * toast the outcome and then reload.
 */
#include "team_screen_state.h"

#include "api.h"
#include "app_log.h"
#include "app_services.h"
#include "i18n.h"
#include "service_text.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

namespace quillory::app {

// setPageSize and setSort accept only these values and ignore any other.
const QList<int> TeamScreenState::kPageSizes{10, 25, 50, 100};
const QStringList TeamScreenState::kSortKeys{QStringLiteral("name"), QStringLiteral("email"), QStringLiteral("role"),
    QStringLiteral("status"), QStringLiteral("createdAt")};

TeamScreenState::TeamScreenState(QObject *parent)
    : TeamScreenState(services(), parent)
{
}

TeamScreenState::TeamScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_i18n(services.i18n())
{
    // On a language switch both signals are emitted again, so the sort and page-size labels and
    // the title and range texts pick up the new translations.
    connect(&m_i18n, &I18n::langChanged, this, [this] {
        emit labelsChanged();
        emit pageChanged();
    });
}

void TeamScreenState::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

SettingsDialogs &TeamScreenState::dialogs()
{
    // Built on first use from the context held at that moment.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitSettingsDialogs>(m_context.data());
    return *m_dialogs;
}

// Labels kept outside the translation table: Thai for "th", English for any other language, and
// empty for an unknown key.
QString TeamScreenState::fixedLabel(const QString &which, const QString &lang)
{
    const bool th = lang == QLatin1String("th");
    if (which == QLatin1String("joined"))
        return th ? QStringLiteral("วันที่สมัคร") : QStringLiteral("Joined");
    if (which == QLatin1String("direction"))
        return th ? QStringLiteral("เรียงขึ้น/ลง") : QStringLiteral("Sort direction");
    if (which == QLatin1String("page"))
        return th ? QStringLiteral("หน้า") : QStringLiteral("page");
    return {};
}

QString TeamScreenState::title() const
{
    // Until a page has loaded, the title shows no count.
    if (!m_hasItems)
        return app::tr(QStringLiteral("team"));
    return app::tr(QStringLiteral("users_n"), {{QStringLiteral("n"), m_total}});
}

QString TeamScreenState::rangeText() const
{
    // For example, page 3 with size 25 and total 60 gives first 51 and last clamp(75, 0, 60) = 60,
    // so "51–60 / 60". A total of 0 gives "0–0 / 0".
    const qint64 first = m_total == 0 ? 0 : qint64(m_page - 1) * m_pageSize + 1;
    const qint64 last = std::clamp<qint64>(qint64(m_page) * m_pageSize, 0, m_total);
    return QStringLiteral("%1–%2 / %3").arg(first).arg(last).arg(m_total);
}

QString TeamScreenState::pageText() const
{
    return QStringLiteral("%1 / %2").arg(m_page).arg(m_totalPages);
}

QVariantList TeamScreenState::sortOptions() const
{
    const QString lang = m_i18n.lang();
    auto option = [](const QString &value, const QString &label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    return {option(QStringLiteral("name"), app::tr(QStringLiteral("name"))),
        option(QStringLiteral("email"), app::tr(QStringLiteral("email"))),
        option(QStringLiteral("role"), app::tr(QStringLiteral("role"))),
        option(QStringLiteral("status"), app::tr(QStringLiteral("admin_status"))),
        option(QStringLiteral("createdAt"), fixedLabel(QStringLiteral("joined"), lang))};
}

QVariantList TeamScreenState::pageSizeOptions() const
{
    const QString page = fixedLabel(QStringLiteral("page"), m_i18n.lang());
    QVariantList out;
    for (int n : kPageSizes)
        out << QVariantMap{
            {QStringLiteral("value"), n}, {QStringLiteral("label"), QString::number(n) + QStringLiteral(" / ") + page}};
    return out;
}

QString TeamScreenState::directionTip() const
{
    return fixedLabel(QStringLiteral("direction"), m_i18n.lang());
}

void TeamScreenState::setLoading(bool loading, bool failed)
{
    // The signal is emitted only when one of the two flags changes.
    if (m_loading == loading && m_failed == failed)
        return;
    m_loading = loading;
    m_failed = failed;
    emit loadingChanged();
}

void TeamScreenState::reload()
{
    // Starts a load without awaiting it. The object is passed as a QPointer parameter, so the
    // coroutine frame holds its own guarded copy instead of a lambda capture that ends with the
    // temporary lambda.
    [](QPointer<TeamScreenState> self) -> QCoro::Task<void> {
        if (self)
            co_await self->load();
    }(this);
}

QCoro::Task<void> TeamScreenState::load()
{
    QPointer<TeamScreenState> self(this);
    // Each load takes a new number. A load started later makes this one stale, and a stale load
    // neither applies its reply nor touches the loading flag.
    const int mine = ++m_loadNo;
    setLoading(true, false);
    bool failed = false;
    try {
        const QJsonValue reply = co_await m_api.usersPage(m_page, m_pageSize, m_sort, m_direction);
        if (!self)
            co_return;
        if (mine == m_loadNo) {
            const QJsonObject o = reply.toObject();
            // A reply without an items array is raised as an error, so it ends in the same failed
            // state as a request error.
            if (!reply.isObject() || !o.value(QLatin1String("items")).isArray())
                throw ApiReplyError("users page without items");
            QList<TeamMember> members;
            for (const QJsonValue &v : o.value(QLatin1String("items")).toArray())
                members << TeamMember::fromJson(v.toObject());
            // The signed-in user's id is passed along so that row is not marked removable.
            m_model.setMembers(std::move(members), m_api.user().value(QLatin1String("id")).toString());
            m_hasItems = true;
            // The reply's paging replaces local values, with limits: a missing page keeps m_page,
            // a missing totalPages gives 1, and a negative total gives 0.
            m_page = qMax(1, o.value(QLatin1String("page")).toInt(m_page));
            m_totalPages = qMax(1, o.value(QLatin1String("totalPages")).toInt(1));
            m_total = qMax(0, o.value(QLatin1String("total")).toInt(0));
            emit pageChanged();
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        qCInfo(lcTeam) << "loading the team failed:" << e.what();
        failed = true;
    }
    // loadFinished is emitted for every load whose state still exists, stale ones included.
    if (mine == m_loadNo)
        setLoading(false, failed);
    emit loadFinished();
}

void TeamScreenState::setSort(const QString &key)
{
    if (!kSortKeys.contains(key))
        return;
    m_sort = key;
    // Each change of sort, direction or page size goes back to page 1 before reloading.
    m_page = 1;
    emit pageChanged();
    reload();
}

void TeamScreenState::toggleDirection()
{
    // Any value other than "asc" becomes "asc".
    m_direction = m_direction == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc");
    m_page = 1;
    emit pageChanged();
    reload();
}

void TeamScreenState::setPageSize(int size)
{
    if (!kPageSizes.contains(size))
        return;
    m_pageSize = size;
    m_page = 1;
    emit pageChanged();
    reload();
}

void TeamScreenState::prevPage()
{
    if (!canPrev())
        return;
    --m_page;
    emit pageChanged();
    reload();
}

void TeamScreenState::nextPage()
{
    if (!canNext())
        return;
    ++m_page;
    emit pageChanged();
    reload();
}

QCoro::Task<void> TeamScreenState::approveTask(int row)
{
    // The id is copied before the request, so a reload while it is pending cannot change which
    // member is approved.
    if (row < 0 || row >= m_model.members().size())
        co_return;
    QPointer<TeamScreenState> self(this);
    const QString id = m_model.members().at(row).id;
    try {
        co_await m_api.approveMember(id);
        toast(app::tr(QStringLiteral("admin_approved")));
        if (self)
            co_await self->load();
    } catch (const std::exception &e) {
        toast(errText(e), true);
    }
}

QCoro::Task<void> TeamScreenState::removeTask(int row)
{
    if (row < 0 || row >= m_model.members().size())
        co_return;
    QPointer<TeamScreenState> self(this);
    // The member is copied, so the confirm text and the delete request use this row even if the
    // model resets while the dialog is open.
    const TeamMember member = m_model.members().at(row);
    const bool yes = co_await dialogs().confirm(app::tr(QStringLiteral("remove")),
        app::tr(QStringLiteral("confirm_remove")), isolated(member.name) + QStringLiteral(" · ") + member.email);
    if (!self || !yes)
        co_return;
    try {
        const QJsonValue reply = co_await m_api.deleteUser(member.id);
        // The reply's disabled flag picks the toast text: "user_disabled" when true, "deleted"
        // otherwise.
        const bool disabled = reply.toObject().value(QLatin1String("disabled")).toBool();
        toast(app::tr(disabled ? QStringLiteral("user_disabled") : QStringLiteral("deleted")));
    } catch (const std::exception &e) {
        toast(errText(e), true);
        // After a failed delete the list is not reloaded.
        co_return;
    }
    if (self)
        co_await self->load();
}

QCoro::Task<void> TeamScreenState::addTask()
{
    QPointer<TeamScreenState> self(this);
    // The sheet answers true only when it closed after its request succeeded, so a cancelled sheet
    // shows no toast and triggers no reload.
    const bool added = co_await dialogs().sheet(QStringLiteral("AddUserSheet.qml"), {});
    if (!self || !added)
        co_return;
    toast(app::tr(QStringLiteral("user_added")));
    co_await self->load();
}

} // namespace quillory::app
