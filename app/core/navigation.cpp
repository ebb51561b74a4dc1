/*
 * Mirrors a QML StackView's pages and turns each push into an awaitable result. attach() follows
 * one view through its depth signal and its destruction. sync() re-reads the view's pages after
 * every change, whether made here or by the view itself. For each page that vanished, sync() hands
 * the result stored by pop(), or an invalid value, to the PageWaiter registered by push() and
 * emits pageClosed. Results and waiters are keyed by plain page address, so a page destroyed with
 * its view still finds its entry.
 */
#include "navigation.h"

#include "app_log.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QTimer>

#include <utility>

namespace quillory::app {

// Only the first call counts, so the destructor, sync() and a stale-page cleanup may each complete
// the same waiter without harm.
void PageWaiter::complete(const QVariant &value)
{
    if (done)
        return;
    done = true;
    result = value;
    // No handle means the coroutine has not suspended yet; await_ready then sees done and takes
    // the result without suspending.
    if (!handle)
        return;
    // Resumed later: several pages may close in one step, and the awaiting
    // code may navigate again.
    QTimer::singleShot(0, QCoreApplication::instance(), [h = std::exchange(handle, {})] { h.resume(); });
}

namespace {
// Suspends the pushing coroutine until its waiter completes; await_resume moves the result out, so
// it can be read only once.
struct PageAwaiter {
    std::shared_ptr<PageWaiter> waiter;

    bool await_ready() const noexcept { return waiter->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { waiter->handle = h; }
    QVariant await_resume() { return std::move(waiter->result); }
};
} // namespace

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

// m_waiters is emptied before completing, and each resume is deferred to the event loop anyway.
Navigator::~Navigator()
{
    // Whatever still awaits a page gets no result.
    const auto waiters = std::exchange(m_waiters, {});
    for (const auto &waiter : waiters)
        waiter->complete({});
}

// The same view again does nothing; any other value first drops the old view, and null leaves the
// navigator without one.
void Navigator::attach(QQuickItem *stackView)
{
    if (stackView == m_stack)
        return;
    detach();
    if (!stackView)
        return;
    m_stack = stackView;
    // Connected by name, since depthChanged belongs to the QML StackView type and not to
    // QQuickItem.
    m_depthConnection = connect(stackView, SIGNAL(depthChanged()), this, SLOT(sync()));
    m_destroyedConnection = connect(stackView, &QObject::destroyed, this, &Navigator::detach);
    emit existsChanged();
    sync();
    // The StackView loads its initial page once its creation completes,
    // which may follow this call without a depth change signal.
    QTimer::singleShot(0, this, &Navigator::sync);
}

// With m_stack cleared, sync() reads depth 0, so every page counts as closed and each waiter
// completes with any stored result.
void Navigator::detach()
{
    disconnect(m_depthConnection);
    disconnect(m_destroyedConnection);
    const bool had = !m_stack.isNull() || !m_pages.isEmpty();
    m_stack.clear();
    sync();
    if (had)
        emit existsChanged();
}

QList<QQuickItem *> Navigator::pages() const
{
    QList<QQuickItem *> out;
    for (const auto &p : m_pages)
        out.append(p.data());
    return out;
}

// Rebuilds the page list from the StackView, so pops made by the view itself
// (a back button calling StackView.pop) still close their awaiting push.
void Navigator::sync()
{
    QList<QPointer<QQuickItem>> now;
    QList<QQuickItem *> raw;
    if (m_stack) {
        // depth and get(index) are looked up by name on the view; a failed get leaves a null item
        // in both lists.
        const int depth = m_stack->property("depth").toInt();
        for (int index = 0; index < depth; ++index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(m_stack, "get", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            now.append(item);
            raw.append(item);
        }
    }
    const QList<QQuickItem *> before = m_rawPages;
    m_pages = now;
    m_rawPages = raw;
    // A page in the old list but not the new one has closed. Example: before [A,B,C], now [A]: B
    // and C each hand their stored result to their waiter.
    for (QQuickItem *page : before) {
        if (!page || raw.contains(page))
            continue;
        const QVariant result = m_results.take(page);
        if (const std::shared_ptr<PageWaiter> waiter = m_waiters.take(page))
            waiter->complete(result);
        emit pageClosed(page, result);
    }
    // current shares this notify signal, so QML rereads both.
    if (before != raw)
        emit depthChanged();
}

// Syncs even when the call fails; returns null when there is no view or the view's return value is
// not an item.
QQuickItem *Navigator::callStack(const char *method, const QVariant &page, const QVariantMap &props)
{
    if (!m_stack) {
        qCWarning(lcNav) << "no navigator for" << method;
        return nullptr;
    }
    QVariant item;
    QMetaObject::invokeMethod(
        m_stack, method, Q_RETURN_ARG(QVariant, item), Q_ARG(QVariant, page), Q_ARG(QVariant, props));
    sync();
    return qobject_cast<QQuickItem *>(item.value<QObject *>());
}

// callStack has already synced, so m_rawPages shows whether the new page is still on the stack.
QCoro::Task<QVariant> Navigator::push(QVariant page, QVariantMap props)
{
    QQuickItem *item = callStack("pushPage", page, props);
    if (!item)
        co_return QVariant();
    auto waiter = std::make_shared<PageWaiter>();
    if (m_rawPages.contains(item)) {
        // A page at the same address left without the navigator seeing it.
        if (const std::shared_ptr<PageWaiter> stale = m_waiters.take(item))
            stale->complete({});
        m_waiters.insert(item, waiter);
    } else {
        waiter->complete({}); // already gone again
    }
    // Named, not a temporary: GCC 12 destroys a temporary awaiter twice,
    // which would drop the waiter while it is still in use.
    PageAwaiter awaiter{waiter};
    // Resumes with the value given to pop() for this page, or an invalid value for any other way
    // out.
    QVariant result = co_await awaiter;
    co_return result;
}

QCoro::QmlTask Navigator::pushPage(const QVariant &page, const QVariantMap &props)
{
    return push(page, props);
}

// The result is stored under the top page before popping, so the following sync() finds it. With
// fewer than two pages the result is dropped.
void Navigator::pop(const QVariant &result)
{
    if (!m_stack || m_pages.size() < 2)
        return;
    if (QQuickItem *top = current())
        m_results.insert(top, result);
    QVariant ignored;
    QMetaObject::invokeMethod(m_stack, "popPage", Q_RETURN_ARG(QVariant, ignored));
    sync();
}

bool Navigator::back()
{
    QQuickItem *page = m_pages.size() < 2 ? nullptr : current();
    if (!page)
        return false;
    if (page->property("holdsBack").toBool()) {
        QMetaObject::invokeMethod(page, "goBack");
        return true;
    }
    // findChildren searches all descendants, and the first matching item wins.
    for (QQuickItem *arrow : page->findChildren<QQuickItem *>()) {
        const QString name = arrow->objectName();
        if ((name == QLatin1String("back") || name == QLatin1String("backButton")) && arrow->isVisible()
            && arrow->isEnabled() && arrow->metaObject()->indexOfSignal("clicked()") >= 0) {
            QMetaObject::invokeMethod(arrow, "clicked");
            return true;
        }
    }
    return false;
}

// No results are stored, so every page closed here gives its waiter an invalid value.
void Navigator::popToFirst()
{
    if (!m_stack || m_pages.size() < 2)
        return;
    QVariant ignored;
    QMetaObject::invokeMethod(m_stack, "popToFirstPage", Q_RETURN_ARG(QVariant, ignored));
    sync();
}

void Navigator::replaceAll(const QVariant &page, const QVariantMap &props)
{
    callStack("replaceAllPages", page, props);
}

// sync() then closes `current` and any pages above it; true when the view returned an object.
bool Navigator::replacePage(QQuickItem *current, const QVariant &page, const QVariantMap &props)
{
    if (!m_stack || !current || !m_rawPages.contains(current))
        return false;
    QVariant item;
    QMetaObject::invokeMethod(m_stack, "replaceFromPage", Q_RETURN_ARG(QVariant, item),
        Q_ARG(QVariant, QVariant::fromValue(current)), Q_ARG(QVariant, page), Q_ARG(QVariant, props));
    sync();
    return item.value<QObject *>() != nullptr;
}

} // namespace quillory::app
