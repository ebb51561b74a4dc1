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
void pushOnly(const QVariant &target, const QVariantMap &props = {})
{
    QQuickItem *top = navKey().current();
    QQuickItem *stack = top ? top->parentItem() : nullptr;
    if (!stack || stack->metaObject()->indexOfMethod("pushPage(QVariant,QVariant)") < 0) {
        navKey().push(target, props);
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

void goHome()
{
    navKey().replaceAll(screenUrl(Screen::MainShell));
}

void pushPending(const QString &org, bool orgPending)
{
    pushOnly(QVariant(screenUrl(Screen::Pending)), pendingProps(org, orgPending));
}

void replaceWithPending(const QString &org, bool orgPending)
{
    // The pending screen takes the place of the current one, so its back
    // step leads to the sign-in screen below.
    navKey().pop();
    pushPending(org, orgPending);
}

void push(Screen screen)
{
    pushOnly(QVariant(screenUrl(screen)));
}

void backToLogin()
{
    for (int depth = navKey().depth(); depth > 1; --depth)
        navKey().pop();
}

} // namespace quillory::app::authnav
