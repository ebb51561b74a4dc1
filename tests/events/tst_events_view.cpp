/*
 * Loads the events harness QML into a QQuickView whose service is an EventsFixture, then checks
 * the events screen through QML properties and the navigation stack. Each test gets a new fixture
 * and view from init, and cleanup destroys them again. A test calls load() before anything else:
 * it sets the source, shows and activates the window, and waits until navigation holds a page and
 * the root's `screen` is set. Tests then invoke root functions through call() and watch the root's
 * `settled` and `result` properties, or read the fixture's request log.
 */
#include "app_main.h"
#include "app_services.h"
#include "core/clock.h"
#include "event_form_state.h"
#include "events_fixture.h"
#include "events_screen_state.h"
#include "i18n.h"
#include "navigation.h"
#include "session_form_state.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;

namespace {
// findChildren searches recursively by default, so every descendant of `root` that `pred` accepts
// is returned, not only direct children.
template <typename Pred> QList<QObject *> findAll(QObject *root, Pred pred)
{
    QList<QObject *> found;
    for (QObject *child : root->findChildren<QObject *>()) {
        if (pred(child))
            found << child;
    }
    return found;
}

// Items in the visual tree below `item` (delegates are not QObject children).
int countItems(QQuickItem *item, const char *type)
{
    // The class name is matched by prefix because QML types get generated class names with a
    // suffix. The item counts only while visible, and its children are always walked.
    int n = QByteArray(item->metaObject()->className()).startsWith(type) && item->isVisible() ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += countItems(child, type);
    return n;
}

// Prefix match for the same reason as in countItems.
bool isType(QObject *o, const char *name)
{
    return QByteArray(o->metaObject()->className()).startsWith(name);
}
} // namespace

class TestEventsView : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    // Declared after `fx`, so the view is destroyed before the fixture, matching the order in
    // cleanup().
    std::unique_ptr<QQuickView> view;

    QObject *root() const { return view->rootObject(); }
    // Read from the root on every call, so the harness must declare `settled` and `result`.
    bool settled() const { return root()->property("settled").toBool(); }
    QVariant result() const { return root()->property("result"); }

private slots:
    void initTestCase()
    {
        // Passes when the language switch succeeds or when English is already the current
        // language.
        QVERIFY(awaitTask(services().i18n().setLang(QStringLiteral("en"))) || services().i18n().lang() == "en");
    }

    void init()
    {
        fx = std::make_unique<EventsFixture>();
        view = std::make_unique<QQuickView>();
        // The engine must be set up by initAppLibrary before load() sets the source, or the app's
        // QML types would not resolve.
        initAppLibrary(view->engine());
        view->resize(480, 860);
    }
    void cleanup()
    {
        view.reset();
        fx.reset();
    }

    void listShowsCardsAndOpensEvent()
    {
        // The date comes from the app's own clock, so the first event falls on the app's today.
        // The second event has a null date, and the test expects two cards for the two events.
        const QString today = services().clock().now().date().toString(Qt::ISODate);
        fx->service.addEvent(
            {{"id", "e1"}, {"name", "Pitch"}, {"kind", "INTERVIEW"}, {"date", today + "T05:00:00.000Z"}});
        fx->service.addEvent({{"id", "e2"}, {"name", "Board"}, {"date", QJsonValue::Null}});
        load();
        QQuickItem *screen = navKey().pages().value(0);
        QVERIFY(screen);
        auto *state = screen->property("listState").value<EventsScreenState *>();
        QVERIFY(state);
        // Loading is asynchronous, so the status is polled until the list is shown.
        QTRY_COMPARE(state->status(), quillory::app::EventsScreenState::List);
        QTRY_COMPARE(countItems(screen, "EventCard"), 2);

        // A task card's map: no `kind`, the kind as `eventKind`.
        const int depth = navKey().depth();
        call("openEvent", QVariantMap{{"id", "e1"}, {"name", "Pitch"}, {"eventKind", "INTERVIEW"}});
        QTRY_COMPARE(navKey().depth(), depth + 1);
        QQuickItem *page = navKey().current();
        QVERIFY(isType(page, "EventDetailScreen"));
        QCOMPARE(page->property("eventId").toString(), QStringLiteral("e1"));
        QCOMPARE(page->property("name").toString(), QStringLiteral("Pitch"));
        QCOMPARE(page->property("single").toBool(), true);
        // The harness has not settled while the detail page is open. It settles only once the page
        // is popped.
        QVERIFY(!settled());
        navKey().pop();
        QTRY_VERIFY(settled());
    }

    // Tab brings a visible focus ring to a card; Enter or Space opens it.
    void keyboardOpensTheFocusedCard_data()
    {
        // The key is stored as an int and cast back to Qt::Key when it is sent.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keyboardOpensTheFocusedCard()
    {
        QFETCH(int, key);
        fx->service.addEvent({{"id", "e1"}, {"name", "Pitch"}, {"date", QJsonValue::Null}});
        load();
        QQuickItem *screen = navKey().pages().value(0);
        auto *state = screen->property("listState").value<EventsScreenState *>();
        QTRY_COMPARE(state->status(), quillory::app::EventsScreenState::List);
        QTRY_COMPARE(countItems(screen, "EventCard"), 1);
        QQuickItem *card = nullptr;
        // Tab is pressed at most 40 times and stops as soon as the active focus item is an
        // EventCard.
        for (int i = 0; i < 40 && !card; ++i) {
            QTest::keyClick(view.get(), Qt::Key_Tab);
            QQuickItem *focused = view->activeFocusItem();
            if (focused && isType(focused, "EventCard"))
                card = focused;
        }
        QVERIFY2(card, "Tab never reached the card");
        QVERIFY(card->property("visualFocus").toBool());
        auto *frame = card->property("background").value<QQuickItem *>();
        // A border width of 2 on the card's background is the visible focus ring.
        QCOMPARE(frame->property("border").value<QObject *>()->property("width").toReal(), 2.0);
        const int depth = navKey().depth();
        QTest::keyClick(view.get(), Qt::Key(key));
        QTRY_COMPARE(navKey().depth(), depth + 1);
        QCOMPARE(navKey().current()->property("eventId").toString(), QStringLiteral("e1"));
    }

    void eventFormFromVoicePrefill()
    {
        load();
        call("openForm",
            QVariantMap{{"heard", "an interview on the fifteenth"},
                {"prefill", QVariantMap{{"kind", "INTERVIEW"}, {"date", "2025-03-15"}}}});
        EventFormState *form = nullptr;
        // The assignment sits inside QTRY_VERIFY so that the search repeats until an
        // EventFormState exists under the content item.
        QTRY_VERIFY((form = qobject_cast<EventFormState *>(findAll(view->contentItem(), [](QObject *o) {
            return qobject_cast<EventFormState *>(o);
        }).value(0))));
        QCOMPARE(form->kind(), QStringLiteral("INTERVIEW"));
        // The ISO prefill date "2025-03-15" is shown as "15 Mar 2025" in English.
        QCOMPARE(form->dateText(), QStringLiteral("15 Mar 2025"));
        QCOMPARE(form->heard(), QStringLiteral("an interview on the fifteenth"));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(settled());
        // A form closed with Escape settles with a null result, and no POST to /api/events is
        // logged.
        QVERIFY(result().isNull());
        QCOMPARE(fx->service.requests("POST", "/api/events").size(), 0);
    }

    void closingSessionFormSendsNothing()
    {
        load();
        call("openSessionForm", QVariantMap{{"create", true}});
        QTRY_VERIFY(!findAll(view->contentItem(), [](QObject *o) {
            return qobject_cast<SessionFormState *>(o) != nullptr;
        }).isEmpty());
        // The log is cleared only after the form is up, so the requests made while the screen
        // loaded are not counted. A count of zero then means that closing sent nothing at all.
        fx->service.clearLog();
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(settled());
        QVERIFY(result().isNull());
        QCOMPARE(fx->service.requestCount(), 0);
    }

private:
    void call(const char *function, const QVariant &arg)
    {
        // The return value is ignored. The QML function must take one QVariant argument.
        QMetaObject::invokeMethod(root(), function, Q_ARG(QVariant, arg));
    }
    void load()
    {
        view->setSource(QUrl::fromLocalFile(QStringLiteral(EVENTS_HARNESS_QML)));
        // On failure the message shows the first QML error.
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().value(0).toString()));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The window is activated so that key clicks reach its focus items.
        view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTRY_VERIFY(!navKey().pages().isEmpty());
        // `screen` is set on the root only once the screen exists; tests read its state through
        // it.
        QTRY_VERIFY(!root()->property("screen").isNull());
    }
};

// QTEST_MAIN creates the GUI application that the QQuickView needs.
QTEST_MAIN(TestEventsView)
#include "tst_events_view.moc"
