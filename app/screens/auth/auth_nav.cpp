#include "auth_nav.h"

#include "navigation.h"
#include "screen_urls.h"

#include <QQuickItem>
#include <QUrl>

namespace quillory::app::authnav {

namespace {
// Pushes without awaiting the page's result: none of these pages returns
// one, and a waiting push would outlive the stack when a sign-out or
// goHome() removes several pages at once.
void pushOnly(Navigator &nav, const QVariant &target, const QVariantMap &props = {})
{
    QQuickItem *top = nav.current();
    QQuickItem *stack = top ? top->parentItem() : nullptr;
    if (!stack || stack->metaObject()->indexOfMethod("pushPage(QVariant,QVariant)") < 0) {
        nav.push(target, props);
        return;
    }
    QVariant ignored;
    QMetaObject::invokeMethod(
        stack, "pushPage", Q_RETURN_ARG(QVariant, ignored), Q_ARG(QVariant, target), Q_ARG(QVariant, props));
}

QVariantMap pendingProps(const QString &org, bool orgPending)
{
    return {{QStringLiteral("org"), org}, {QStringLiteral("orgPending"), orgPending}};
}
} // namespace

void goHome(Navigator &nav)
{
    nav.replaceAll(screenUrl(Screen::MainShell));
}

void pushPending(Navigator &nav, const QString &org, bool orgPending)
{
    pushOnly(nav, QVariant(screenUrl(Screen::Pending)), pendingProps(org, orgPending));
}

void replaceWithPending(Navigator &nav, const QString &org, bool orgPending)
{
    // The pending screen takes the place of the current one, so its back
    // step leads to the sign-in screen below.
    nav.pop();
    pushPending(nav, org, orgPending);
}

void push(Navigator &nav, Screen screen)
{
    pushOnly(nav, QVariant(screenUrl(screen)));
}

void backToLogin(Navigator &nav)
{
    for (int depth = nav.depth(); depth > 1; --depth)
        nav.pop();
}

} // namespace quillory::app::authnav

namespace quillory::app {

void AuthNav::backToLogin()
{
    authnav::backToLogin(navKey());
}

} // namespace quillory::app
