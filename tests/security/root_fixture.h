#pragma once

// The real root view against the fake service, with the app lock on the
// fake clock and fake biometrics: one per test function.
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "applock.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "push.h"
#include "support/await_task.h"
#include "support/fake_biometrics.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"
#include "support/test_services.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillory::test {

struct RootFixture {
    std::unique_ptr<fake::FakeService> service;
    std::unique_ptr<TestServices> services;
    FakeClock *clock = nullptr;
    std::shared_ptr<FakeBiometrics> bio;
    std::shared_ptr<quillory::test::FakeSecretStore::State> secrets;
    std::unique_ptr<QQuickView> view;
    QString userId;

    void setUp()
    {
        service = std::make_unique<fake::FakeService>();
        services = std::make_unique<TestServices>(service->origin());
        clock = &services->clock;
        secrets = services->secrets;
        app::services().prefs().set(QStringLiteral("lang"), QStringLiteral("en"));
        bio = std::make_shared<FakeBiometrics>();
        bio->present = false;
        app::services().setAppLock(
            std::make_unique<app::AppLock>(app::services().prefs(), app::services().i18n(), *clock, bio));
        userId = service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret-1"), QStringLiteral("Ann"));
    }

    // The view, then the services, then the fake service; the next test starts afresh.
    void tearDown()
    {
        view.reset();
        services.reset();
        service.reset();
        *this = {};
    }

    // A stored sign-in, so the next start opens the main shell.
    QString signIn()
    {
        const QString token = service->issueToken(userId);
        secrets->values.insert(QStringLiteral("token"), token);
        return token;
    }

    bool start()
    {
        view = std::make_unique<QQuickView>();
        app::initAppLibrary(view->engine());
        view->resize(480, 892);
        awaitTask(app::startUp(view.get(), view->engine()));
        if (view->status() != QQuickView::Ready) {
            qWarning() << view->errors();
            return false;
        }
        view->show();
        return QTest::qWaitForWindowExposed(view.get()) && app::navKey().exists();
    }

    // By object name, through the visual item tree (Flickable contents,
    // loaded items) and the window's overlay (popups), depth first.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *hit = findIn(child, name))
                return hit;
        return nullptr;
    }
    QQuickItem *find(const char *name) const { return findIn(view->contentItem(), QString::fromLatin1(name)); }
    QQuickItem *findAnywhere(const char *name) const { return find(name); }
    // Non-visual objects too (a Popup is no item; its contentItem is).
    QObject *findObject(const char *name) const
    {
        const QString n = QString::fromLatin1(name);
        if (QObject *hit = view->rootObject()->findChild<QObject *>(n))
            return hit;
        return view->contentItem()->findChild<QObject *>(n);
    }

    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Waits until the item has slid into the window (sheets animate in).
    void click(QQuickItem *target) const
    {
        // The item may go while the events run (a closing sheet).
        QPointer<QQuickItem> item(target);
        QPoint at;
        if (!QTest::qWaitFor(
                [&] {
                    at = item ? centreOf(item) : QPoint(-1, -1);
                    return !item || QRect(QPoint(0, 0), view->size()).contains(at);
                },
                5000))
            qWarning() << "clicking outside the window:" << item;
        QTest::qWait(50);
        if (!item) {
            qWarning() << "the item to click is gone";
            return;
        }
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(item));
    }
    void typeText(const QString &text) const
    {
        for (QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
    }

    static bool isPage(QQuickItem *item, const char *name)
    {
        return item && QByteArray(item->metaObject()->className()).startsWith(name);
    }
    // The top page, once its push transition has settled.
    static QQuickItem *settledTop()
    {
        QQuickItem *page = app::navKey().current();
        (void)QTest::qWaitFor([page] { return page && page->x() == 0 && page->opacity() == 1; }, 10000);
        return page;
    }
};

} // namespace quillory::test
