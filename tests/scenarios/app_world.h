#pragma once

// The whole app in a real window at 480 x 892, started as the program
// starts it, signed in to the fake service's demo account, in one language.
// Scenario tests open screens from there by pressing what a user presses.

#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "event_detail_screen_state.h"
#include "events_screen_state.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "shorthands.h"
#include "support/fake_file_picker.h"
#include "support/find_item.h"
#include "support/layout_audit.h"
#include "support/screen_shots.h"
#include "support/test_services.h"
#include "theme.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <functional>
#include <memory>

namespace quillory::test {

// The rows of a test run in each language the checks cover: Thai (the
// longest lines, other fonts) and English.
inline void addLanguageRows()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("th") << QStringLiteral("th");
    QTest::newRow("en") << QStringLiteral("en");
}

class AppWorld {
public:
    // `prepare` changes the services before the app starts (a PIN, a flag).
    explicit AppWorld(const QString &lang, const std::function<void()> &prepare = {}, bool signedIn = true)
    {
        const QString user = fake::seedDemo(svc, QStringLiteral("demo1234"));
        if (signedIn)
            services.secrets->values.insert(QStringLiteral("token"), svc.issueToken(user));
        services.root().prefs().set(QStringLiteral("onboarded_v1"), true);
        services.root().prefs().set(QStringLiteral("lang"), lang);
        services.root().setFilePicker(&picker);
        // Pictures for a person to look at, in the theme SCENARIO_THEME names.
        if (const QString theme = qEnvironmentVariable("SCENARIO_THEME"); !theme.isEmpty())
            services.root().theme().setMode(theme);
        if (prepare)
            prepare();
        view = std::make_unique<QQuickView>();
        app::initAppLibrary(view->engine());
        view->resize(480, 892);
        QCoro::waitFor(app::startUp(view.get(), view->engine()));
        view->show();
        started = QTest::qWaitForWindowExposed(view.get()) && QTest::qWaitFor([] { return top() != nullptr; })
            && (!signedIn || QTest::qWaitFor([] { return topIs("MainShell"); })) && settle();
    }
    ~AppWorld()
    {
        // Awaited pushes end while the window's engine still lives.
        closePopups(*view);
        app::navKey().popToFirst();
        (void)QTest::qWaitFor([] { return app::navKey().depth() <= 1; });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        view.reset();
        services.root().setApi(nullptr);
        // The fake's stop() would otherwise wait for idle keep-alive connections.
        QNetworkAccessManager().clearConnectionCache();
    }
    AppWorld(const AppWorld &) = delete;
    AppWorld &operator=(const AppWorld &) = delete;

    QQuickWindow *window() const { return view.get(); }
    static QQuickItem *top() { return app::navKey().current(); }
    static bool topIs(const char *type)
    {
        QQuickItem *page = top();
        return page && (QByteArray(page->metaObject()->className()).startsWith(type) || page->objectName() == type);
    }

    // The visible item named `name` (the newest page and popups first).
    QQuickItem *find(const QString &name) const
    {
        QQuickItem *found = nullptr;
        findIn(view->contentItem(), name, found);
        return found;
    }
    // Waits until the visible item `name` exists.
    QQuickItem *waitFor(const QString &name, int ms = 10000) const
    {
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = find(name)) != nullptr; }, ms);
        return found;
    }

    // The visible text item showing `text` (the topmost first), waiting
    // until one shows.
    QQuickItem *waitForText(const QString &text, int ms = 10000) const
    {
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                findTextIn(view->contentItem(), text, found);
                return found != nullptr;
            },
            ms);
        return found;
    }
    bool clickText(const QString &text) { return click(waitForText(text)); }

    // Scrolls the list `listName` page by page until a row shows `text`.
    QQuickItem *scrollToText(const QString &listName, const QString &text)
    {
        QQuickItem *list = waitFor(listName);
        if (!list)
            return nullptr;
        list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());
        for (int step = 0; step < 200; ++step) {
            QQuickItem *found = nullptr;
            findTextIn(list, text, found);
            if (found)
                return found;
            if (list->property("atYEnd").toBool())
                break;
            list->setProperty("contentY", list->property("contentY").toReal() + list->height() * 0.7);
            view->grabWindow(); // lays out the rows that came into view
        }
        return nullptr;
    }

    // Opens the event named `name` from the events tab, from its history
    // when `past`.
    app::EventDetailScreenState *openEvent(const QString &name, bool past = false)
    {
        if (!openTab(1))
            return nullptr;
        if (past) {
            auto *events = view->rootObject()->findChild<app::EventsScreenState *>();
            if (!events || !QTest::qWaitFor([events] { return events->historyCount() > 0; }))
                return nullptr;
            if (!clickText(quillory::app::tr(QStringLiteral("ev_history")) + QLatin1Char(' ')
                    + QString::number(events->historyCount())))
                return nullptr;
        }
        if (!click(scrollToText(QStringLiteral("eventList"), name)))
            return nullptr;
        if (!QTest::qWaitFor([] { return topIs("EventDetailScreen"); }))
            return nullptr;
        auto *state = top()->findChild<app::EventDetailScreenState *>();
        if (!state || !QTest::qWaitFor([state] { return state->loaded(); }))
            return nullptr;
        settle();
        return state;
    }

    // Saves the window as <name>.png in the folder SCENARIO_SHOTS names
    // (nothing when it is unset), for a person to look at.
    void snap(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("SCENARIO_SHOTS");
        if (!dir.isEmpty())
            view->grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Waits until no page moves, no popup opens or closes and two frames a
    // tenth of a second apart are the same; false when the window still
    // changes after `maxMs` (a spinner that never stops).
    bool settle(int maxMs = 4000) const
    {
        QElapsedTimer clock;
        clock.start();
        (void)QTest::qWaitFor([this] { return !inTransition(*view); }, maxMs);
        QImage last = view->grabWindow();
        while (clock.elapsed() < maxMs) {
            QTest::qWait(100);
            QImage next = view->grabWindow();
            if (next == last)
                return true;
            last = std::move(next);
        }
        return false;
    }

    // Scrolls `item` into its list's view, then presses it at its centre.
    bool click(QQuickItem *item)
    {
        if (!item)
            return false;
        bringIntoView(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (!QRectF(0, 0, view->width(), view->height()).contains(centre)) {
            qWarning() << "outside the window:" << item << centre;
            return false;
        }
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    bool click(const QString &name) { return click(waitFor(name)); }

    // Goes to one of the shell's five tabs through its navigation bar.
    bool openTab(int index)
    {
        QQuickItem *bar = find(QStringLiteral("nav_") + QString::number(index));
        return click(bar) && settle();
    }

    fake::FakeService svc;
    TestServices services{svc.origin(), TestServices::Time::Real};
    FakeFilePicker picker;
    std::unique_ptr<QQuickView> view;
    bool started = false;

private:
    static void findIn(QQuickItem *item, const QString &name, QQuickItem *&found)
    {
        if (!item->isVisible())
            return;
        const QList<QQuickItem *> children = item->childItems();
        // Later children draw above earlier ones: search them first.
        for (auto it = children.crbegin(); it != children.crend() && !found; ++it)
            findIn(*it, name, found);
        if (!found && item->objectName() == name)
            found = item;
    }
    static void findTextIn(QQuickItem *item, const QString &text, QQuickItem *&found)
    {
        if (!item->isVisible() || item->opacity() < 0.01)
            return;
        const QList<QQuickItem *> children = item->childItems();
        for (auto it = children.crbegin(); it != children.crend() && !found; ++it)
            findTextIn(*it, text, found);
        if (!found && (item->inherits("QQuickText") || item->inherits("QQuickTextEdit"))
            && item->property("text").toString() == text)
            found = item;
    }
    static void bringIntoView(QQuickItem *item)
    {
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            // A list that does not scroll by itself follows the page around it.
            if (!p->inherits("QQuickFlickable") || !p->property("interactive").toBool())
                continue;
            const QRectF inFlick = item->mapRectToItem(p, QRectF(0, 0, item->width(), item->height()));
            const qreal y = p->property("contentY").toReal();
            if (inFlick.top() < 0 || inFlick.bottom() > p->height()) {
                const qreal to = y + inFlick.center().y() - p->height() / 2;
                p->setProperty("contentY", qMax(p->property("originY").toReal(), to));
                QCoreApplication::processEvents();
            }
            return;
        }
    }
};

} // namespace quillory::test
