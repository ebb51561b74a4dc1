// Sheets, dialogs and menus in the real root view against the fake service:
// a sheet closed while its request runs still answers with what the request
// did; a sign-out closes every overlay; toasts stay beneath the lock; one
// press starts one flow; the keys come back to whoever opened a popup; wheel
// and keys count as activity for the idle lock.
#include "app_lock_sheet_state.h"
#include "desktop_window.h"
#include "dialogs.h"
#include "root_fixture.h"
#include "settings_dialogs.h"
#include "share_entry.h"
#include "toast_queue.h"
#include "ui/fake_window_backend.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItemGrabResult>
#include <QSet>
#include <QSignalSpy>
#include <QWheelEvent>

#include <list>
#include <optional>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;

namespace {
// Six digits used both as the app-lock PIN passed to setPin and as the text typed on the pin pad
// to unlock, so the two always match.
const QString kPin = QStringLiteral("123456");
// Typed into the account-deletion field and the current-password field.
const QString kPassword = QStringLiteral("secret-1");

// Every popup below `object`, through the object tree and the visual tree.
void collectPopups(QObject *object, QList<QObject *> &out, QSet<QObject *> &seen)
{
    // Stops on null and on any object already visited; an item can be reached both as a QObject
    // child and as a visual child, so without `seen` it would be listed twice and walked again.
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    // Matches by class name, so subclasses such as Menu and Dialog count as popups too.
    if (object->inherits("QQuickPopup"))
        out.append(object);
    // A Popup is a QObject child of the item that declares it, while its visual item lives in the
    // window overlay, so both trees are walked to find every popup.
    for (QObject *child : object->children())
        collectPopups(child, out, seen);
    if (auto *item = qobject_cast<QQuickItem *>(object))
        for (QQuickItem *child : item->childItems())
            collectPopups(child, out, seen);
}

// Pushed by keysComeBackToTheOpener; `escapes` counts the Escape presses that reach the page
// itself, which shows whether keys return to the page once the menu closes.
const QByteArray kMenuPage = R"(
import QtQuick
import QtQuick.Controls
Page {
    property int escapes: 0
    Keys.onEscapePressed: escapes++
    Button {
        objectName: "menuOpener"
        text: "More"
        onClicked: menu.open()
        Menu {
            id: menu
            objectName: "probeMenu"
            MenuItem { text: "One" }
        }
    }
}
)";
// A page whose button fills the top of the window, beside any bottom sheet.
const QByteArray kProbePage = R"(
import QtQuick
import QtQuick.Controls
Page {
    property int presses: 0
    Button {
        objectName: "probeButton"
        width: parent.width
        height: 120
        onClicked: presses++
    }
}
)";

// The dim layers in the window's overlay.
QList<QQuickItem *> scrims(QQuickWindow *window)
{
    // Looks only two levels down: the content item's children are taken as layers, and only their
    // direct children are checked for a class name starting with "ModalScrim".
    QList<QQuickItem *> out;
    const auto children = window->contentItem()->childItems();
    for (QQuickItem *layer : children)
        for (QQuickItem *item : layer->childItems())
            if (QByteArray(item->metaObject()->className()).startsWith("ModalScrim"))
                out.append(item);
    return out;
}
} // namespace

// QtTest suite that drives the real root view and the fake service through one RootFixture; init
// builds a fresh fixture before each test and cleanup closes what is left and tears it down.
class TestOverlays : public QObject {
    Q_OBJECT

private:
    // Owns the view, the fake service, the fake clock and the user id; it is valid only between
    // init and cleanup.
    quillory::test::RootFixture m_fx;
    // The token from signIn; only the 401 row of the sign-out test uses it, to revoke the session
    // on the fake service.
    QString m_token;

    void startSignedIn()
    {
        // Signs in before start, so the app comes up with a session and the wait below can expect
        // MainShell rather than the login screen.
        m_token = m_fx.signIn();
        QVERIFY(m_fx.start());
        // Within the offscreen screen, so that every control can be clicked.
        m_fx.view->resize(480, 760);
        // Polls until the navigator's current page is MainShell, then lets the top page settle;
        // the returned item is not needed here.
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "MainShell"));
        m_fx.settledTop();
    }

    // Lists the popups that are visible, including any still running an exit transition, since
    // `visible` stays true until the popup has fully closed.
    QList<QObject *> shownPopups() const
    {
        QList<QObject *> all;
        QSet<QObject *> seen;
        collectPopups(m_fx.view->contentItem(), all, seen);
        QList<QObject *> shown;
        for (QObject *p : std::as_const(all))
            if (p->property("visible").toBool())
                shown.append(p);
        return shown;
    }

    // The popup named `name`, once it has slid in.
    QObject *openedPopup(const char *name) const
    {
        // Looks the popup up again on each poll, because it may not exist yet when the wait
        // starts; `opened` turns true only after the enter transition ends.
        QObject *popup = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    popup = m_fx.findObject(name);
                    return popup && popup->property("opened").toBool();
                },
                5000))
            return nullptr;
        // Returns null after 5000 ms without an opened popup, so every caller wraps the result in
        // QVERIFY.
        return popup;
    }

    void openTab(int index)
    {
        // Clicks the bottom-bar tab `nav_<index>`; only for index 4 does it then wait for MoreTab,
        // and for the other tabs the check passes at once.
        m_fx.click(m_fx.find(QStringLiteral("nav_%1").arg(index).toLatin1().constData()));
        QTRY_VERIFY(m_fx.find("MoreTab") || index != 4);
    }

    // A grab of the whole window as drawn, used for pixel comparisons.
    QImage shot() const { return m_fx.view->grabWindow(); }

    // Scrolls the nearest list or page around `item` until it is in the window.
    void scrollIntoView(QQuickItem *item)
    {
        // Climbs the parent chain to the nearest Flickable; an item with none is left as it is.
        QQuickItem *flick = item->parentItem();
        while (flick && !flick->inherits("QQuickFlickable"))
            flick = flick->parentItem();
        if (!flick)
            return;
        const QRectF inFlick = item->mapRectToItem(flick, QRectF(0, 0, item->width(), item->height()));
        // An item already wholly inside the flickable's viewport is not scrolled.
        if (inFlick.top() >= 0 && inFlick.bottom() <= flick->height())
            return;
        // Puts the item's top 24 px below the viewport's top; for example, with contentY 100 and
        // the item's top at 700 within the flickable, the target is 100 + 700 - 24 = 776.
        const qreal top = flick->property("contentY").toReal() + inFlick.top() - 24;
        // The largest valid contentY. With content 600 high in a 700-high view this is -100, so
        // the clamp range collapses to [0, 0] and contentY becomes 0.
        const qreal last = flick->property("contentHeight").toReal() - flick->height();
        flick->setProperty("contentY", std::clamp(top, 0.0, std::max(0.0, last)));
        // Waits until the item's centre lies inside the window, so the clicks that follow land on
        // it.
        QTRY_VERIFY(QRect(QPoint(0, 0), m_fx.view->size()).contains(m_fx.centreOf(item)));
    }

    // The probe page on top; its button lies beside a bottom sheet.
    QQuickItem *pushProbe()
    {
        // Parented to the view, so the component lives as long as the view does and is deleted
        // with it.
        auto *component = new QQmlComponent(m_fx.view->engine(), m_fx.view.get());
        component->setData(kProbePage, QUrl());
        // A coroutine lambda invoked at once and never awaited; the push runs on its own, and
        // settledTop is what waits for it to finish.
        [](QQmlComponent *c) -> QCoro::Task<void> { co_await navKey().push(QVariant::fromValue(c)); }(component);
        // The pushed page's root item, whose `presses` count shows whether a press got through to
        // it.
        return m_fx.settledTop();
    }

    // A settings sheet opened as the settings tab opens it; its answer lands in `out`.
    QObject *openSheet(const QString &file, std::optional<bool> *out)
    {
        // Parameters are taken by value, so the coroutine frame holds its own copies across the
        // suspension while the sheet is open; only the answer slot is shared through the pointer.
        auto run = [](QQuickItem *context, QString f, std::optional<bool> *o) -> QCoro::Task<void> {
            KitSettingsDialogs dialogs(context);
            *o = co_await dialogs.sheet(f, {});
        };
        // Not awaited: the sheet opens asynchronously and `*out` is written only when it closes,
        // which may be long after this function returns.
        run(m_fx.view->rootObject(), file, out);
        QObject *popup = nullptr;
        // Polls with qWaitFor's default timeout and takes the first visible popup, so it relies on
        // no other popup being open at the time.
        if (!QTest::qWaitFor([&] {
                const QList<QObject *> shown = shownPopups();
                popup = shown.isEmpty() ? nullptr : shown.first();
                return popup && popup->property("opened").toBool();
            }))
            return nullptr;
        return popup;
    }

    // Where a sheet's answer lands: it outlives the test, since a sheet left
    // open answers only when the clean-up closes it.
    std::list<std::optional<bool>> m_answers;

private slots:
    // Drops the answer slots from the previous test; its sheets were closed in that test's
    // cleanup, so nothing still writes into them.
    void init()
    {
        m_answers.clear();
        m_fx.setUp();
        // Set after setUp and before any test calls start, so every test begins from this
        // preference being true.
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
    }
    void cleanup()
    {
        // Flows that wait on a popup end before the engine goes, so that none
        // resumes into the next test.
        if (m_fx.view) {
            // Lets stalled requests finish, so a sheet waiting on one can close and its flow can
            // run to the end.
            m_fx.service->releaseStalls();
            // Closes each popup that is still visible; a sheet's pending coroutine then resumes
            // with its answer.
            for (QObject *popup : shownPopups())
                QMetaObject::invokeMethod(popup, "close");
            // Waits until exit transitions finish as well, since shownPopups still lists closing
            // popups.
            QTRY_VERIFY(shownPopups().isEmpty());
            // Runs the events queued by the closes, so resumed coroutines complete before the
            // engine and fixture go.
            QCoreApplication::processEvents();
        }
        // Two tests install a fake window backend; resetting the desktop window keeps it from
        // carrying over into later tests.
        services().desktopWindow().reset();
        m_fx.tearDown();
    }

    // --- a sheet closed mid-request ------------------------------------------

    void sheetClosedMidRequestAnswersWithTheOutcome_data()
    {
        // One row per settings sheet: the fields to fill, the button that sends, the request to
        // stall, and how the sheet is dismissed.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("fields"); // name, text, name, text...
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("escape"); // else the close button
        QTest::newRow("account deletion, Escape")
            << "DeleteAccountSheet.qml" << QStringList{"deleteField", kPassword} << "deleteButton"
            << QByteArray("DELETE") << "/api/auth/account" << true;
        QTest::newRow("password, close button")
            << "PasswordSheet.qml"
            << QStringList{"currentField", kPassword, "newField", "secret-22", "confirmField", "secret-22"}
            << "changeButton" << QByteArray("POST") << "/api/auth/change-password" << false;
        QTest::newRow("profile, Escape") << "ProfileSheet.qml" << QStringList{"nameField", "Z"} << "saveButton"
                                         << QByteArray("PATCH") << "/api/auth/profile" << true;
        QTest::newRow("add user, close button")
            << "AddUserSheet.qml"
            << QStringList{"nameField", "Bo", "emailField", "bo@example.com", "passwordField", "password-9"}
            << "saveButton" << QByteArray("POST") << "/api/users" << false;
    }
    void sheetClosedMidRequestAnswersWithTheOutcome()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, fields);
        QFETCH(QString, button);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, escape);
        // The user is made an org owner before sign-in for every row, so the same signed-in state
        // covers all four sheets.
        m_fx.service->setUserField(m_fx.userId, QStringLiteral("role"), QStringLiteral("OWNER"));
        m_fx.service->setUserField(
            m_fx.userId, QStringLiteral("org"), QJsonObject{{"id", "org-1"}, {"name", "Org"}, {"role", "OWNER"}});
        startSignedIn();
        // A local variable is enough here, because the answer arrives and the popup is destroyed
        // before the test returns.
        std::optional<bool> answer;
        auto run = [](QQuickItem *context, QString file, std::optional<bool> *out) -> QCoro::Task<void> {
            KitSettingsDialogs dialogs(context);
            *out = co_await dialogs.sheet(file, {});
        };
        run(m_fx.view->rootObject(), sheet, &answer);
        QTRY_VERIFY(!shownPopups().isEmpty());
        // A QPointer so the last check can tell that the popup object itself has been deleted.
        QPointer<QObject> popup = shownPopups().first();
        QTRY_VERIFY(popup->property("opened").toBool());
        // Walks the list in name/text pairs: for six entries i takes the values 0, 2 and 4, and `i
        // + 1 < size` keeps an odd trailing name from being read past the end.
        for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
            QQuickItem *field = m_fx.findAnywhere(fields[i].toLatin1().constData());
            QVERIFY(field);
            // Clears any prefilled value first, so the typed text is the whole content of the
            // field.
            field->setProperty("text", QString());
            m_fx.click(field);
            QTRY_VERIFY(field->hasActiveFocus());
            m_fx.typeText(fields[i + 1]);
        }
        // Scripts the send so the request hangs until released; the stalled count then shows it
        // has been sent.
        m_fx.service->script(method, path, Step::stall());
        m_fx.click(m_fx.findAnywhere(button.toLatin1().constData()));
        QTRY_COMPARE(m_fx.service->stalledCount(), 1);

        // Escape or the close button, depending on the row; both must close the sheet while the
        // request is still pending.
        if (escape)
            QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        else
            m_fx.click(m_fx.findAnywhere("closeButton"));
        QTRY_VERIFY(!popup->property("visible").toBool());
        // The sheet is hidden, but there is no answer yet, because the request has not finished.
        QVERIFY(!answer);
        // The request goes on; its outcome is the sheet's answer.
        m_fx.service->releaseStalls();
        QTRY_VERIFY(answer.has_value());
        // The request succeeded after the sheet closed, and that success becomes the sheet's
        // answer.
        QVERIFY(*answer);
        // The popup object is destroyed once the flow has ended.
        QTRY_VERIFY(!popup);
    }

    // --- sign-out closes every overlay -----------------------------------------

    void signOutClosesEveryOverlay_data()
    {
        // True signs out through a 401 reply to a request; false signs out through the logout
        // call.
        QTest::addColumn<bool>("byReply");
        QTest::newRow("a 401 reply") << true;
        QTest::newRow("the sign-out button") << false;
    }
    void signOutClosesEveryOverlay()
    {
        QFETCH(bool, byReply);
        startSignedIn();
        openTab(4);
        if (byReply) {
            // A PIN is set first, so the last check can show that sign-out clears it.
            awaitTask(services().appLock().setPin(kPin));
            // The app-lock sheet, from which a PIN could be set while signed out.
            auto run = [](QQuickItem *context) -> QCoro::Task<void> {
                co_await openAppLock(services().appLock(), services().navigator(), context);
            };
            run(m_fx.view->rootObject());
            QVERIFY(openedPopup("appLockSheet"));
            // Revokes the session on the fake service, so the next API request gets a 401.
            m_fx.service->revokeToken(m_token);
            // The events request is expected to fail; its error is swallowed because only what
            // sign-out does to the UI and the PIN is checked.
            try {
                awaitTask(services().api().events());
            } catch (const std::exception &) {
            }
        } else {
            auto ask = [](QQuickItem *context) -> QCoro::Task<void> {
                co_await confirmDialog(context, QStringLiteral("Go"), QStringLiteral("Sure?"));
            };
            ask(m_fx.view->rootObject());
            QVERIFY(openedPopup("confirmDialog"));
            // The dialog stands for any overlay left open when the tab signs out.
            awaitTask(services().api().logout());
        }
        // Only the 401 row waits for the login screen; for the logout row the `|| !byReply` makes
        // the check pass at once.
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "LoginScreen") || !byReply);
        QTRY_VERIFY(shownPopups().isEmpty());
        // In both rows the PIN set before sign-out is gone afterwards.
        QVERIFY(!services().appLock().hasPin());
    }

    // --- the lock covers toasts -------------------------------------------------

    void toastsStayBeneathTheLock()
    {
        startSignedIn();
        // Taller than in startSignedIn.
        m_fx.view->resize(480, 892);
        awaitTask(services().appLock().setPin(kPin));
        // Jumping the fake clock forward a minute with no input triggers the idle lock.
        m_fx.clock->advance(60 * 1000);
        QVERIFY(services().appLock().locked());
        QTRY_VERIFY(m_fx.find("pinPad"));
        QTRY_VERIFY(m_fx.find("pinPad")->hasActiveFocus());
        // The lock as drawn once it has settled.
        QImage before = shot();
        // std::exchange returns the previous grab and stores a new one, so the wait ends only when
        // two grabs in a row are equal, that is, once the lock has stopped animating.
        QTRY_VERIFY(std::exchange(before, shot()) == before);
        // Through the queue the toast area draws.
        QQmlExpression raise(qmlContext(m_fx.view->rootObject()), m_fx.view->rootObject(),
            QStringLiteral("Toast.show(\"Upload done\")"));
        raise.evaluate();
        QVERIFY(!raise.hasError());
        QQuickItem *bar = m_fx.find("toastBar");
        QVERIFY(bar);
        // Opacity 1 means the toast has fully appeared, so its area would show any difference in
        // the grab.
        QTRY_COMPARE(bar->opacity(), 1.0);
        const QRect barRect = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toRect();
        QVERIFY(barRect.width() > 0 && barRect.height() > 0);
        // Where the toast shows, the lock screen is drawn unchanged.
        QTRY_COMPARE(shot().copy(barRect), before.copy(barRect));
    }

    // A sheet that waited beneath the lock comes back dimmed and modal.
    void sheetComesBackDimmedAfterUnlock()
    {
        startSignedIn();
        QQuickItem *probe = pushProbe();
        QQuickItem *button = m_fx.find("probeButton");
        // The centre of the probe button, which lies beside the bottom sheet and so under the dim
        // layer while the sheet is open.
        const QPoint beside = m_fx.centreOf(button);
        const QColor plain = shot().pixelColor(beside);
        awaitTask(services().appLock().setPin(kPin));
        // Kept in the member list rather than on the stack, because the sheet could still answer
        // during cleanup; list elements never move, so this reference stays valid.
        std::optional<bool> &answer = m_answers.emplace_back();
        QPointer<QObject> sheet = openSheet(QStringLiteral("ProfileSheet.qml"), &answer);
        QVERIFY(sheet);
        // Exactly one dim layer while the sheet is open.
        QTRY_COMPARE(scrims(m_fx.view.get()).size(), 1);
        QTRY_VERIFY(shot().pixelColor(beside) != plain);
        // The colour of the same point under the dim layer, used after unlock to check that the
        // dimming comes back exactly as it was.
        const QColor dimmed = shot().pixelColor(beside);

        m_fx.clock->advance(60 * 1000);
        QVERIFY(services().appLock().locked());
        QTRY_VERIFY(m_fx.find("pinPad") && m_fx.find("pinPad")->hasActiveFocus());
        m_fx.typeText(kPin);
        QTRY_VERIFY(!services().appLock().locked());
        // The lock layer is gone, or it no longer holds an item.
        QTRY_VERIFY(!m_fx.find("lockLayer") || !m_fx.find("lockLayer")->property("item").value<QQuickItem *>());
        QVERIFY(sheet && sheet->property("opened").toBool());
        QVERIFY(sheet->property("modal").toBool());
        QVERIFY(sheet->property("dim").toBool());
        const QList<QQuickItem *> layers = scrims(m_fx.view.get());
        // Still exactly one dim layer after unlock, so none is added on top and none is lost.
        QCOMPARE(layers.size(), 1);
        QQuickItem *scrim = layers.first();
        QVERIFY(scrim->isVisible());
        QCOMPARE(scrim->opacity(), 1.0);
        // The dim layer covers the whole window, not just part of it.
        QCOMPARE(scrim->size(), QSizeF(m_fx.view->size()));
        QTRY_COMPARE(shot().pixelColor(beside), dimmed);

        // A press beside the sheet closes it (after a quiet moment) and never
        // reaches the page below.
        m_fx.clock->advance(2000);
        // After the quiet moment, a press on the dim area closes the sheet.
        QTest::mouseClick(m_fx.view.get(), Qt::LeftButton, {}, beside);
        QTRY_VERIFY(answer.has_value());
        // Closing by a press answers false.
        QVERIFY(!*answer);
        // The press was taken by the dim layer and never reached the page below.
        QCOMPARE(probe->property("presses").toInt(), 0);
        QTRY_VERIFY(scrims(m_fx.view.get()).isEmpty());
        // Once the dim layer is gone, a press on the same button does reach the page.
        m_fx.click(button);
        QTRY_COMPARE(probe->property("presses").toInt(), 1);
    }

    // --- a press on the dim area ------------------------------------------------

    void pressOnTheDimArea_data()
    {
        // Whether text was typed, whether a save is pending, the ms of fake time between that and
        // the press, and whether the press closes the sheet.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("after"); // ms on the clock before the press
        QTest::addColumn<bool>("closes");
        // A press at once after opening is ignored; two rows need text to have been typed, and the
        // last one needs a save to be pending.
        QTest::newRow("right after opening (a double click)") << false << false << 0 << false;
        QTest::newRow("right after typing") << true << false << 0 << false;
        QTest::newRow("a moment after typing") << true << false << 1000 << true;
        // A pending save keeps the sheet open even 10 s after the last input.
        QTest::newRow("busy, long after") << true << true << 10 * 1000 << false;
    }
    void pressOnTheDimArea()
    {
        QFETCH(bool, typed);
        QFETCH(bool, busy);
        QFETCH(int, after);
        QFETCH(bool, closes);
        startSignedIn();
        QQuickItem *probe = pushProbe();
        const QPoint beside = m_fx.centreOf(m_fx.find("probeButton"));
        std::optional<bool> &answer = m_answers.emplace_back();
        QPointer<QObject> sheet = openSheet(QStringLiteral("ProfileSheet.qml"), &answer);
        QVERIFY(sheet);
        QQuickItem *field = m_fx.findAnywhere("nameField");
        // The name field takes focus as the sheet opens.
        QTRY_VERIFY(field->hasActiveFocus());
        if (typed) {
            // Time passes before typing, so the most recent activity is the typing itself and not
            // the opening.
            m_fx.clock->advance(2000);
            m_fx.typeText(QStringLiteral("Zo"));
        }
        // Recorded so the test can show that a press which does not close the sheet leaves the
        // typed text intact.
        const QString text = field->property("text").toString();
        if (busy) {
            m_fx.service->script("PATCH", QStringLiteral("/api/auth/profile"), Step::stall());
            m_fx.click(m_fx.findAnywhere("saveButton"));
            QTRY_COMPARE(m_fx.service->stalledCount(), 1);
            // The sheet reports itself busy while its request is stalled.
            QVERIFY(sheet->property("busy").toBool());
        }
        m_fx.clock->advance(after);
        QTest::mouseClick(m_fx.view.get(), Qt::LeftButton, {}, beside);
        // A press that closes starts the closing at once.
        QCOMPARE(sheet->property("opened").toBool(), !closes);
        QCOMPARE(probe->property("presses").toInt(), 0);
        if (closes) {
            QTRY_VERIFY(answer.has_value());
            QVERIFY(!*answer);
            // Closing by a press discards the edit, so no profile update is sent.
            QVERIFY(m_fx.service->requests("PATCH", QStringLiteral("/api/auth/profile")).isEmpty());
            return;
        }
        QCOMPARE(field->property("text").toString(), text);
        QVERIFY(!answer);
        // A pending save still answers with its own outcome once its request completes.
        if (busy) {
            m_fx.service->releaseStalls();
            QTRY_VERIFY(answer.has_value());
            QVERIFY(*answer);
        }
    }

    // --- toasts over sheets ---------------------------------------------------------

    // Raised through the queue the toast area draws.
    void raiseToast(const QString &text)
    {
        // Substitutes the text into a Toast.show call and evaluates it in the root object's
        // context.
        QQmlExpression raise(qmlContext(m_fx.view->rootObject()), m_fx.view->rootObject(),
            QStringLiteral("Toast.show(\"%1\")").arg(text));
        raise.evaluate();
        QVERIFY(!raise.hasError());
    }
    QRect sceneRect(QQuickItem *item) const
    {
        // The item's own bounds mapped into window coordinates and rounded to whole pixels.
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    }

    // Over an open sheet the toast is drawn above the dim layer, clear of the
    // sheet; a press on it closes nothing and reaches nothing beneath.
    void toastReadsAboveASheet()
    {
        startSignedIn();
        QQuickItem *probe = pushProbe();
        std::optional<bool> &answer = m_answers.emplace_back();
        QPointer<QObject> sheet = openSheet(QStringLiteral("ProfileSheet.qml"), &answer);
        QVERIFY(sheet);
        // The same quiet period that lets a press beside the sheet close it, so the press on the
        // toast below shows that the toast, not the timing, keeps the sheet open.
        m_fx.clock->advance(2000);
        raiseToast(QStringLiteral("Saved"));
        QQuickItem *bar = m_fx.find("toastBar");
        QVERIFY(bar);
        QTRY_COMPARE(bar->opacity(), 1.0);
        // The sheet's visual box is the parent of its contentItem.
        auto *sheetItem = sheet->property("contentItem").value<QQuickItem *>()->parentItem();
        QTRY_VERIFY(!sceneRect(bar).intersects(sceneRect(sheetItem)));
        // The toast has finished sliding in once its y equals its resting position.
        QTRY_VERIFY(bar->y() == bar->property("restY").toReal());
        const QRect barRect = sceneRect(bar);
        QVERIFY(QRect(QPoint(0, 0), m_fx.view->size()).contains(barRect));
        // Drawn in its own colour, not dimmed.
        const QColor own = bar->property("color").value<QColor>();
        // Sampled 6 px inside the left edge at the vertical centre, a point on the bar itself.
        const QColor drawn = shot().pixelColor(barRect.left() + 6, barRect.center().y());
        // A lightness within 8 of the bar's own colour shows it is drawn above the dim layer; the
        // message gives both colours on failure.
        QVERIFY2(qAbs(drawn.lightness() - own.lightness()) < 8, qPrintable(drawn.name() + " vs " + own.name()));
        // A press on the toast must neither close the sheet nor reach the page below.
        QTest::mouseClick(m_fx.view.get(), Qt::LeftButton, {}, barRect.center());
        QVERIFY(sheet->property("opened").toBool());
        QVERIFY(!answer);
        QCOMPARE(probe->property("presses").toInt(), 0);
    }

    // On the main shell the toast stands above the tab bar: every tab stays
    // pressable while it shows.
    void toastLeavesTheTabBarFree()
    {
        startSignedIn();
        raiseToast(QStringLiteral("Saved"));
        QQuickItem *bar = m_fx.find("toastBar");
        QTRY_COMPARE(bar->opacity(), 1.0);
        QTRY_VERIFY(bar->y() == bar->property("restY").toReal());
        // Checks all five tabs, nav_0 to nav_4; the failure message names the tab index.
        for (int i = 0; i < 5; ++i) {
            QQuickItem *tab = m_fx.find(QStringLiteral("nav_%1").arg(i).toLatin1().constData());
            QVERIFY(tab);
            QVERIFY2(!sceneRect(bar).intersects(sceneRect(tab)), qPrintable(QString::number(i)));
        }
        // A tab can still be pressed while the toast shows.
        m_fx.click(m_fx.find("nav_4"));
        QTRY_VERIFY(m_fx.find("MoreTab") && m_fx.find("MoreTab")->isVisible());
    }

    // --- a banner in a sheet ---------------------------------------------------------

    // The sheet grows from its bottom edge: the banner that appears above the
    // button leaves the button where the pointer is.
    void sheetBannerLeavesTheButtonInPlace()
    {
        // Owner role and an org, as in the sheet table above.
        m_fx.service->setUserField(m_fx.userId, QStringLiteral("role"), QStringLiteral("OWNER"));
        m_fx.service->setUserField(
            m_fx.userId, QStringLiteral("org"), QJsonObject{{"id", "org-1"}, {"name", "Org"}, {"role", "OWNER"}});
        startSignedIn();
        std::optional<bool> &answer = m_answers.emplace_back();
        QPointer<QObject> sheet = openSheet(QStringLiteral("AddUserSheet.qml"), &answer);
        QVERIFY(sheet);
        const QStringList fields{"nameField", "Bo", "emailField", "bo@example.com", "passwordField", "password-9"};
        for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
            QQuickItem *field = m_fx.findAnywhere(fields[i].toLatin1().constData());
            m_fx.click(field);
            QTRY_VERIFY(field->hasActiveFocus());
            m_fx.typeText(fields[i + 1]);
        }
        QQuickItem *save = m_fx.findAnywhere("saveButton");
        // The error banner exists before any error but starts hidden.
        QQuickItem *banner = m_fx.findAnywhere("errorBanner");
        QVERIFY(!banner->isVisible());
        // The save button's centre before the error, where the pointer stays after the click.
        const QPoint at = m_fx.centreOf(save);
        // A 409 error makes the request fail, so the sheet shows its banner instead of closing.
        m_fx.service->script("POST", QStringLiteral("/api/users"), Step::error(409, QStringLiteral("email_taken")));
        m_fx.click(save);
        QTRY_VERIFY(banner->isVisible());
        // Every frame of the banner's opening keeps the button under the pointer.
        QTRY_VERIFY([&] {
            if (m_fx.centreOf(save) != at)
                return true; // fails below
            return banner->property("reveal").toReal() == 1.0;
        }());
        QCOMPARE(m_fx.centreOf(save), at);
        QVERIFY(banner->height() > 0);
        // The open banner overlaps neither the save button nor the role field.
        QVERIFY(!sceneRect(banner).intersects(sceneRect(save)));
        QVERIFY(!sceneRect(banner).intersects(sceneRect(m_fx.findAnywhere("roleField"))));
        QVERIFY(sheet->property("opened").toBool());
        // An error keeps the sheet open, and it gives no answer.
        QVERIFY(!answer);
    }

    // --- one press, one flow ----------------------------------------------------

    void onePressOneFlow_data()
    {
        // The tab index and the control on that tab that opens a sheet.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::newRow("new task") << 2 << "newTask";
        QTest::newRow("profile") << 4 << "profileRow";
        QTest::newRow("password") << 4 << "passwordRow";
    }
    void onePressOneFlow()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        m_fx.service->addEvent(QJsonObject{{"name", "Standup"}, {"kind", "MEETING"}});
        startSignedIn();
        m_fx.click(m_fx.find(QStringLiteral("nav_%1").arg(tab).toLatin1().constData()));
        QQuickItem *target = nullptr;
        // Finds the control again on each poll, since the tab's content may be created after the
        // click.
        QTRY_VERIFY((target = m_fx.find(button.toLatin1().constData())) && target->isVisible());
        QTRY_VERIFY(target->isEnabled());
        scrollIntoView(target);
        // The first press goes through the fixture; the second, raw, follows at once to the same
        // point.
        m_fx.click(target);
        // Two quick presses: the second lands before the first sheet shows.
        QTest::mouseClick(m_fx.view.get(), Qt::LeftButton, {}, m_fx.centreOf(target));
        // Once the first has slid in, a second would have shown as well.
        auto anyOpened = [this] {
            const QList<QObject *> shown = shownPopups();
            return std::any_of(shown.cbegin(), shown.cend(), [](QObject *p) { return p->property("opened").toBool(); });
        };
        QTRY_VERIFY(anyOpened());
        // Exactly one popup, so the second press started no second flow.
        QCOMPARE(shownPopups().size(), 1);
    }

    // --- the keyboard ---------------------------------------------------------------

    void focusComesBackToTheSettingsRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("profile") << "profileRow";
        QTest::newRow("password") << "passwordRow";
        QTest::newRow("account deletion") << "deleteAccountButton";
    }
    void focusComesBackToTheSettingsRow()
    {
        QFETCH(QString, row);
        startSignedIn();
        openTab(4);
        QQuickItem *opener = nullptr;
        QTRY_VERIFY((opener = m_fx.find(row.toLatin1().constData())) && opener->isVisible());
        scrollIntoView(opener);
        // TabFocusReason makes this keyboard focus, the kind that shows a focus ring.
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(opener->hasActiveFocus());
        // Space activates the focused row, as a keyboard user would.
        QTest::keyClick(m_fx.view.get(), Qt::Key_Space);
        // Exactly one popup, and fully open.
        auto opened = [this] {
            const QList<QObject *> shown = shownPopups();
            return shown.size() == 1 && shown.first()->property("opened").toBool();
        };
        QTRY_VERIFY(opened());
        // Focus has moved into the sheet.
        QVERIFY(!opener->hasActiveFocus());
        QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        QTRY_VERIFY(shownPopups().isEmpty());
        // Closing with Escape hands focus back to the control that opened the sheet.
        QTRY_VERIFY(opener->hasActiveFocus());
        // Its ring shows, and the keys act on it again.
        QVERIFY(m_fx.findIn(opener, QStringLiteral("focusRing"))->isVisible());
        // A second Space opens the sheet again, so the keys act on the opener once more.
        QTest::keyClick(m_fx.view.get(), Qt::Key_Space);
        QTRY_VERIFY(opened());
    }

    void keysComeBackToTheOpener()
    {
        startSignedIn();
        // Parented to the view, as in pushProbe.
        auto *component = new QQmlComponent(m_fx.view->engine(), m_fx.view.get());
        component->setData(kMenuPage, QUrl());
        [](QQmlComponent *c) -> QCoro::Task<void> { co_await navKey().push(QVariant::fromValue(c)); }(component);
        QQuickItem *page = m_fx.settledTop();
        // Depth 2: MainShell with the menu page on top of it.
        QCOMPARE(navKey().depth(), 2);
        QQuickItem *opener = m_fx.find("menuOpener");
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Space);
        QVERIFY(openedPopup("probeMenu"));
        QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        // Waits for the menu to finish closing.
        QTRY_VERIFY(!m_fx.findObject("probeMenu")->property("visible").toBool());
        QTRY_VERIFY(opener->hasActiveFocus());
        // And the keys reach the page again at once.
        QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        QCOMPARE(page->property("escapes").toInt(), 1);
    }

    void confirmDialogFocusesTheSafeButton_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("expected");
        // With no Tab, Enter acts on the focused Keep button and answers false; one Tab moves
        // focus to the confirm button, and Enter then answers true.
        QTest::newRow("Enter keeps") << 0 << false;
        QTest::newRow("Tab, Enter confirms") << 1 << true;
    }
    void confirmDialogFocusesTheSafeButton()
    {
        QFETCH(int, tabs);
        QFETCH(bool, expected);
        startSignedIn();
        std::optional<bool> answer;
        auto ask = [](QQuickItem *context, std::optional<bool> *out) -> QCoro::Task<void> {
            *out = co_await confirmDialog(context, QStringLiteral("Delete"), QStringLiteral("Delete it?"));
        };
        ask(m_fx.view->rootObject(), &answer);
        QVERIFY(openedPopup("confirmDialog"));
        QQuickItem *keep = m_fx.findAnywhere("keepButton");
        // The dialog focuses Keep first.
        QTRY_VERIFY(keep->hasActiveFocus());
        QVERIFY(m_fx.findIn(keep, QStringLiteral("focusRing"))->isVisible());
        // Each Tab moves focus to the next button.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(m_fx.view.get(), Qt::Key_Tab);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Return);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, expected);
    }

    void datePickerTakesTheKeys()
    {
        startSignedIn();
        QVariant answer;
        bool done = false;
        auto pick = [](QQuickItem *context, QVariant *out, bool *finished) -> QCoro::Task<void> {
            // Named first: GCC 12 mishandles literals inside co_await.
            const char *answerSignal = SIGNAL(finished(QVariant));
            const QUrl url(QStringLiteral("qrc:/qt/qml/Quillory/screens/events/EventDatePicker.qml"));
            // Also gives the popup the objectName that openedPopup looks for.
            const QVariantMap props{{QStringLiteral("startDay"), QStringLiteral("2025-03-30")},
                {QStringLiteral("objectName"), QStringLiteral("datePicker")}};
            // Suspends until the popup emits `finished` and resumes with the value passed to that
            // signal.
            QVariant v = co_await runPopup(context, url, props, answerSignal);
            // A JavaScript object arrives as a QJSValue; converting it to a variant lets the
            // answer be read as a map.
            if (v.canConvert<QJSValue>())
                v = v.value<QJSValue>().toVariant();
            *out = v;
            *finished = true;
        };
        pick(m_fx.view->rootObject(), &answer, &done);
        QVERIFY(openedPopup("datePicker"));
        QQuickItem *grid = m_fx.findAnywhere("dayGrid");
        // The day grid takes the keys as the picker opens.
        QTRY_VERIFY(grid->hasActiveFocus());
        // The grid as drawn before the arrow keys, to show the page changed to another month.
        const QImage march = shot();
        // 30 March + 1 + 7 - 1 = 6 April: the month follows.
        QTest::keyClick(m_fx.view.get(), Qt::Key_Right);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Down);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Left);
        // For the same picked day the grid's month is 3 while the answer's month is 4, so the two
        // count months from different bases.
        QCOMPARE(grid->property("month").toInt(), 3);
        QVERIFY(shot() != march);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Return);
        // `done` is set after the answer is stored, so the answer is complete once it is true.
        QTRY_VERIFY(done);
        const QVariantMap day = answer.toMap();
        QCOMPARE(day.value(QStringLiteral("year")).toInt(), 2025);
        QCOMPARE(day.value(QStringLiteral("month")).toInt(), 4);
        QCOMPARE(day.value(QStringLiteral("day")).toInt(), 6);
    }

    void suggestionsTakeTheKeys()
    {
        m_fx.service->setUserField(m_fx.userId, QStringLiteral("role"), QStringLiteral("OWNER"));
        m_fx.service->setUserField(
            m_fx.userId, QStringLiteral("org"), QJsonObject{{"id", "org-1"}, {"name", "Org"}, {"role", "OWNER"}});
        // Two members whose names both begin with "Ki", so typing "ki" matches them both.
        m_fx.service->addMember(QJsonObject{{"name", "Kim"}, {"email", "kim@example.com"}});
        m_fx.service->addMember(QJsonObject{{"name", "Kit"}, {"email", "kit@example.com"}});
        // The event id is taken from the fake service's reply and given to the share sheet.
        const QString eventId = m_fx.service->addEvent(QJsonObject{{"name", "Standup"}}).value("id").toString();
        startSignedIn();
        [](QQuickItem *context, QString id) -> QCoro::Task<void> {
            co_await showShareSheet(context, id, QStringLiteral("Standup"));
        }(m_fx.view->rootObject(), eventId);
        QVERIFY(openedPopup("shareSheet"));
        QQuickItem *entry = m_fx.findAnywhere("shareEntry");
        m_fx.click(entry);
        QTRY_VERIFY(entry->hasActiveFocus());
        m_fx.typeText(QStringLiteral("ki"));
        m_fx.clock->advance(200);
        QTRY_VERIFY(m_fx.findAnywhere("suggestion1") && m_fx.findAnywhere("suggestion1")->isVisible());
        QQuickItem *first = m_fx.findAnywhere("suggestion0");
        QQuickItem *second = m_fx.findAnywhere("suggestion1");
        // The email the second suggestion would insert.
        const QString wanted = second->property("modelData").toMap().value("email").toString();
        QTest::keyClick(m_fx.view.get(), Qt::Key_Down);
        // The first Down makes the first suggestion current.
        QVERIFY(first->property("current").toBool());
        QTest::keyClick(m_fx.view.get(), Qt::Key_Down);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Down);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Up);
        // After Down, Down and Up the second suggestion is current and the first is not, and focus
        // never leaves the entry.
        QVERIFY(second->property("current").toBool());
        QVERIFY(!first->property("current").toBool());
        QVERIFY(entry->hasActiveFocus());
        QTest::keyClick(m_fx.view.get(), Qt::Key_Return);
        // Enter inserts the current suggestion's email followed by ", ", ready for another name.
        QTRY_COMPARE(entry->property("text").toString(), wanted + QStringLiteral(", "));
        // Enter picked: nothing was sent to the share list.
        QVERIFY(m_fx.service->requests("POST", QStringLiteral("/api/events/*/members")).isEmpty());
    }

    void lockFromTheMiniBarTakesTheKeys()
    {
        startSignedIn();
        // Records size and stay-on-top requests, so the test can run mini mode without a real
        // desktop window.
        auto backend = std::make_shared<FakeWindowBackend>();
        services().desktopWindow().setBackend(backend);
        awaitTask(services().appLock().setPin(kPin));
        awaitTask(services().desktopWindow().enterMini());
        // Nobody is at the bar: another window has the keyboard.
        QWindow other;
        other.resize(50, 50);
        other.show();
        other.requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), &other);
        m_fx.clock->advance(60 * 1000);
        QVERIFY(services().appLock().locked());
        // Locking leaves mini mode.
        QTRY_VERIFY(!services().desktopWindow().mini());
        // The lock brings the keyboard back to the app's window, without any click from the test.
        QTRY_COMPARE(QGuiApplication::focusWindow(), m_fx.view.get());
        QQuickItem *pad = m_fx.find("pinPad");
        // The pin pad takes the keys at once, so typing the PIN unlocks.
        QTRY_VERIFY(pad->hasActiveFocus());
        m_fx.typeText(kPin);
        QTRY_VERIFY(!services().appLock().locked());
    }

    // A question raised while the window is the mini bar opens in the normal
    // window: the dialog finds the window through its QML engine.
    void aDialogOverTheMiniBarOpensInTheNormalWindow()
    {
        startSignedIn();
        auto backend = std::make_shared<FakeWindowBackend>();
        services().desktopWindow().setBackend(backend);
        awaitTask(services().desktopWindow().enterMini());
        // Entering mini mode has asked the backend for the mini size.
        QCOMPARE(backend->size, DesktopWindow::kMini);
        auto ask = [](QQuickItem *context) -> QCoro::Task<void> {
            co_await confirmDialog(context, QStringLiteral("Go"), QStringLiteral("Sure?"));
        };
        ask(m_fx.view->rootObject());
        QObject *dialog = openedPopup("confirmDialog");
        QVERIFY(dialog);
        // Raising the dialog left mini mode.
        QVERIFY(!services().desktopWindow().mini());
        // The backend was asked for the normal size.
        QCOMPARE(backend->size, DesktopWindow::kNormal);
        // Stay-on-top was asked to be turned off.
        QVERIFY(!backend->onTop);
        // The dialog has a real size, so it was laid out in the normal window.
        QVERIFY(dialog->property("width").toReal() > 0);
        QVERIFY(dialog->property("height").toReal() > 0);
    }

    // --- the idle lock --------------------------------------------------------

    void wheelAndKeysKeepTheAppAwake_data()
    {
        // Wheel turn or key press as the single activity.
        QTest::addColumn<bool>("wheel");
        QTest::newRow("wheel") << true;
        QTest::newRow("key") << false;
    }
    void wheelAndKeysKeepTheAppAwake()
    {
        QFETCH(bool, wheel);
        startSignedIn();
        awaitTask(services().appLock().setPin(kPin));
        m_fx.clock->advance(50 * 1000);
        // The window's centre, where the wheel event is aimed.
        const QPointF at(m_fx.view->width() / 2, m_fx.view->height() / 2);
        if (wheel) {
            // One wheel notch down: an angle delta of -120 with no pixel delta and no buttons or
            // modifiers.
            QWheelEvent turn(at, m_fx.view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            // Sent straight to the view, so it is handled before the clock moves again.
            QGuiApplication::sendEvent(m_fx.view.get(), &turn);
        } else {
            // Shift alone: a key with no other effect still counts as activity.
            QTest::keyClick(m_fx.view.get(), Qt::Key_Shift);
        }
        // 100 s since the PIN was set but only 50 s since the activity, so the app stays unlocked.
        m_fx.clock->advance(50 * 1000);
        QVERIFY(!services().appLock().locked());
        // 61 s since the activity, so the idle limit lies between 50 and 61 s.
        m_fx.clock->advance(11 * 1000);
        QVERIFY(services().appLock().locked());
    }
};

int main(int argc, char **argv)
{
    // The application object has to exist before any QML engine is made.
    QGuiApplication app(argc, argv);
    initAppLibrary();
    TestOverlays test;
    // Runs every private slot as a test and returns non-zero if any test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_overlays.moc"
