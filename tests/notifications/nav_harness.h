#pragma once

// A window holding the app's navigator over one first page, for tests that
// follow what a screen pushes and pops.

#include "app_main.h"
#include "navigation.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace quillory::test {

struct NavHarness {
    std::unique_ptr<QQuickView> view = std::make_unique<QQuickView>();

    // Call with QVERIFY(harness.load()).
    bool load()
    {
        app::initAppLibrary(view->engine());
        view->resize(480, 860);
        view->setSource(QUrl::fromLocalFile(QStringLiteral(NAV_HARNESS_QML)));
        if (view->status() != QQuickView::Ready) {
            qWarning() << view->errors();
            return false;
        }
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        return QTest::qWaitFor([] { return app::navKey().depth() == 1; });
    }

    static QQuickItem *top() { return app::navKey().current(); }
    static bool topIs(const char *type)
    {
        QQuickItem *page = top();
        return page && QByteArray(page->metaObject()->className()).startsWith(type);
    }
};

} // namespace quillory::test
