#pragma once
// A fresh world per test function: the fake service on an OS-chosen port, a
// fresh set of test services against it, and a window whose
// navigator starts on `firstPage` (a blank page for "").

#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "support/test_services.h"

#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace quillory::test {

inline QString screenUrl(const QString &path)
{
    return QStringLiteral("qrc:/qt/qml/Quillory/screens/") + path;
}

class SigninWorld {
public:
    // `prepare` replaces parts of the fresh services before the first page is made.
    explicit SigninWorld(
        const QString &firstPage = QStringLiteral("qrc:/qt/qml/Quillory/screens/login/LoginScreen.qml"),
        const std::function<void()> &prepare = {})
    {
        services.root().i18n().load(QStringLiteral("en"));
        if (prepare)
            prepare();
        app::initAppLibrary(&engine);
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nimport Quillory\n"
                                            "Window { width: 480; height: 860; visible: true\n"
                                            "  property alias nav: nav\n"
                                            "  Component { id: blank; Item { objectName: 'Blank' } }\n"
                                            "  NavStack { id: nav; anchors.fill: parent\n"
                                            "    initialItem: firstPage !== '' ? firstPage : blank } }"),
            QUrl(QStringLiteral("qrc:/test/world.qml")));
        QQmlContext *context = new QQmlContext(&engine, &engine);
        context->setContextProperty(QStringLiteral("firstPage"), firstPage);
        window.reset(qobject_cast<QQuickWindow *>(component.create(context)));
        if (!window)
            qWarning() << component.errors();
    }
    ~SigninWorld()
    {
        window.reset();
        services.root().setApi(nullptr);
        // The fake's stop() would otherwise wait for idle keep-alive connections.
        QNetworkAccessManager().clearConnectionCache();
    }

    QList<QQuickItem *> pages() const { return app::navKey().pages(); }
    QQuickItem *top() const { return app::navKey().current(); }
    // The objectName of every page, bottom to top.
    QStringList pageNames() const
    {
        QStringList names;
        for (QQuickItem *page : pages())
            names << (page ? page->objectName() : QStringLiteral("<gone>"));
        return names;
    }
    // The state object a screen exposes as `screenState`.
    template <typename T> T *stateOf(QQuickItem *page) const
    {
        return page ? qobject_cast<T *>(page->property("screenState").value<QObject *>()) : nullptr;
    }

    fake::FakeService svc;
    TestServices services{svc.origin(), TestServices::Time::Real};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace quillory::test
