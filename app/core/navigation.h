#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

#include <coroutine>
#include <memory>

namespace quillory::app {

// One awaited push, shared by the navigator and the awaiting coroutine, so
// either side may go first. Completed once; the coroutine resumes from the
// event loop, never inside the navigator's own bookkeeping.
struct PageWaiter {
    std::coroutine_handle<> handle;
    QVariant result;
    bool done = false;

    void complete(const QVariant &value);
};

// The one navigator of the application (`navKey`): a C++ face of the root
// view's StackView (NavStack.qml). Sign-out handlers and push routing
// navigate through it; screens push pages and await the page's result,
// which the page hands over when it closes itself with pop(result).
class Navigator : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NavKey)
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY existsChanged)
    Q_PROPERTY(QQuickItem *current READ current NOTIFY depthChanged)

public:
    // No default argument: QML would build a singleton of its own instead of
    // calling create().
    explicit Navigator(QObject *parent);
    ~Navigator() override;
    // The QML singleton: the services' navigator (defined by the root).
    static Navigator *create(QQmlEngine *, QJSEngine *);

    // Called by NavStack when it is ready; the navigator follows that view
    // until it goes away. A second root view takes over.
    Q_INVOKABLE void attach(QQuickItem *stackView);

    bool exists() const { return !m_stack.isNull(); }
    int depth() const { return m_pages.size(); }
    QQuickItem *current() const { return m_pages.isEmpty() ? nullptr : m_pages.constLast().data(); }
    // Bottom to top.
    QList<QQuickItem *> pages() const;

    // Pushes `page` (a URL, a Component or an item) with initial property
    // values; completes with the result the page was popped with, or an
    // invalid QVariant when it went away otherwise (back, replaceAll, the
    // navigator's end). Completes at once with nothing when no navigator exists.
    QCoro::Task<QVariant> push(QVariant page, QVariantMap props = {});
    // QML form of push: NavKey.pushPage(url, {}).then(function (result) {...}).
    Q_INVOKABLE QCoro::QmlTask pushPage(const QVariant &page, const QVariantMap &props = {});

    // Closes the top page, handing `result` to whoever awaits it. The first
    // page is never popped.
    Q_INVOKABLE void pop(const QVariant &result = {});
    // Closes every page above the first one at once; each awaiting push
    // completes with nothing.
    Q_INVOKABLE void popToFirst();
    // What the back keys and the mouse's back button do. A page that holds
    // its back action (a property `holdsBack` that is true) has its
    // `goBack()` called and decides itself; any other page has its back arrow
    // pressed (its visible, enabled item named "back" or "backButton"). A
    // page without one stays, and so does the first page. True when acted.
    Q_INVOKABLE bool back();

    // Replaces every page with `page`: afterwards it is the only one, so no
    // back step leads anywhere.
    Q_INVOKABLE void replaceAll(const QVariant &page, const QVariantMap &props = {});

    // Replaces the route of `current` (normally the top page; pages above it
    // go too) with `page`. The replaced route ends now: whoever awaits its
    // push gets no result at this moment, and nobody awaits the new page.
    // False when `current` is not on the stack.
    Q_INVOKABLE bool replacePage(QQuickItem *current, const QVariant &page, const QVariantMap &props = {});

signals:
    void depthChanged();
    void existsChanged();
    // A page left the stack with `result` (invalid when none was given).
    void pageClosed(QQuickItem *page, const QVariant &result);

private Q_SLOTS:
    void sync();
    void detach();

private:
    QQuickItem *callStack(const char *method, const QVariant &page, const QVariantMap &props);

    QPointer<QQuickItem> m_stack;
    QList<QPointer<QQuickItem>> m_pages;
    // The same pages as plain addresses, so a page destroyed with its view
    // still closes the push that awaits it (compared, never dereferenced).
    QList<QQuickItem *> m_rawPages;
    QHash<QQuickItem *, QVariant> m_results;
    QHash<QQuickItem *, std::shared_ptr<PageWaiter>> m_waiters;
    QMetaObject::Connection m_depthConnection;
    QMetaObject::Connection m_destroyedConnection;
};

// The services' navigator (a shorthand of the root, defined there).
Navigator &navKey();

} // namespace quillory::app
