#include "auth_nav.h"

#include "navigation.h"

#include <QUrl>

namespace quillory::app::authnav {

namespace {
QVariant page(const QString &path)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/") + path);
}

QVariantMap pendingProps(const QString &org, bool orgPending)
{
    return {{QStringLiteral("org"), org}, {QStringLiteral("orgPending"), orgPending}};
}
} // namespace

void goHome()
{
    navKey().replaceAll(page(QStringLiteral("shell/MainShell.qml")));
}

void pushPending(const QString &org, bool orgPending)
{
    navKey().push(page(QStringLiteral("auth/PendingScreen.qml")), pendingProps(org, orgPending));
}

void replaceWithPending(const QString &org, bool orgPending)
{
    // The pending screen takes the place of the current one, so its back
    // step leads to the sign-in screen below.
    navKey().pop();
    pushPending(org, orgPending);
}

void push(const QString &screen)
{
    navKey().push(page(QStringLiteral("auth/") + screen + QStringLiteral(".qml")));
}

void backToLogin()
{
    for (int depth = navKey().depth(); depth > 1; --depth)
        navKey().pop();
}

} // namespace quillory::app::authnav
