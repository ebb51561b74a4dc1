// The five-tab shell: counters, the files request, the push call and the
// views kept alive.
#include "app_main.h"
#include "app_services.h"
#include "files_intent.h"
#include "main_shell.h"

#include "events/events_fixture.h"
#include "support/find_item.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;

// Tests the five-tab shell in two ways: MainShellState on its own, for the current index, the
// per-tab refresh counters, the files request held by services().filesIntent() and the push
// registrar; and MainShell.qml loaded in a QML engine, to check which tab items exist and that
// they survive tab changes. init clears the shared files intent and the static push registrar
// before every test, so nothing carries over from the previous one. counters lists the refresh
// counters of Home, Events, Tasks and Files in tab order; the settings tab at index 4 has none.
// The QML tests either use ShellView, which only creates the component, or a shown QQuickView for
// the case that needs real asynchronous tab building.
class TestMainShell : public QObject {
    Q_OBJECT

    // MainShell.qml in an engine of its own.
    struct ShellView {
        // initAppLibrary must prepare this engine before the component is created. create can
        // return null; error keeps the component's message, and the tests print it through
        // QVERIFY2.
        ShellView()
        {
            initAppLibrary(&engine);
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/shell/MainShell.qml")));
            root.reset(component.create());
            error = component.errorString();
        }
        MainShellState *state() const
        {
            // The shell exposes its state object through the root item's screenState property.
            return qobject_cast<MainShellState *>(root->property("screenState").value<QObject *>());
        }
        QList<QQuickItem *> tabs() const
        {
            // A tab that has not been built yet appears as a null entry, so callers can tell built
            // tabs from pending ones.
            QList<QQuickItem *> items;
            for (const QVariant &tab : root->property("tabs").toList())
                items << qobject_cast<QQuickItem *>(tab.value<QObject *>());
            return items;
        }
        // engine is declared before root, so root is destroyed first and the QML objects go before
        // their engine.
        QQmlEngine engine;
        std::unique_ptr<QObject> root;
        QString error;
    };

    static QList<int> counters(const MainShellState &shell)
    {
        // Index 4 (settings) is left out, because counter(4) reports -1.
        return {shell.homeRefresh(), shell.eventsRefresh(), shell.tasksRefresh(), shell.filesRefresh()};
    }

private slots:
    void init()
    {
        services().filesIntent().clear();
        // An empty registrar replaces any lambda left by an earlier test, since the registrar is
        // static.
        MainShellState::setPushRegistrar({});
    }

    // Each row is a sequence of taps, the expected final index and the expected counters. Every
    // accepted go bumps that tab's counter, even when the tab is already shown: taps 0,0 give Home
    // 2. Indices outside 0..4 are ignored, so 2,5,-1 stays on Tasks with a count of 1. Going to
    // settings changes the index but no counter.
    void go_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("starts on home") << QList<int>{} << 0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("tab already shown reloads") << QList<int>{0, 0} << 0 << QList<int>{2, 0, 0, 0};
        QTest::newRow("events tile") << QList<int>{1} << 1 << QList<int>{0, 1, 0, 0};
        QTest::newRow("settings change no counter") << QList<int>{4, 4} << 4 << QList<int>{0, 0, 0, 0};
        QTest::newRow("out of range ignored") << QList<int>{2, 5, -1} << 2 << QList<int>{0, 0, 1, 0};
        QTest::newRow("each tab its own") << QList<int>{3, 2, 3} << 3 << QList<int>{0, 0, 1, 2};
    }
    void go()
    {
        QFETCH(QList<int>, taps);
        QFETCH(int, index);
        QFETCH(QList<int>, expected);
        MainShellState shell;
        for (int tap : taps)
            shell.go(tap);
        QCOMPARE(shell.currentIndex(), index);
        QCOMPARE(counters(shell), expected);
        QCOMPARE(shell.counter(4), -1);
    }

    // Setting the intent while on Events switches to Files without bumping its counter. The intent
    // stays pending for the files tab to read.
    void filesRequestSelectsFilesWithoutConsumingIt()
    {
        MainShellState shell;
        shell.go(MainShellState::Events);
        services().filesIntent().set(QStringLiteral("report.pdf"), QStringLiteral("shared"));
        QCOMPARE(shell.currentIndex(), int(MainShellState::Files));
        QCOMPARE(counters(shell), (QList<int>{0, 1, 0, 0}));
        QVERIFY(services().filesIntent().pending());
        QCOMPARE(services().filesIntent().q(), QStringLiteral("report.pdf"));

        // The files tab clears it; the shell stays and ignores the empty value.
        shell.go(MainShellState::Home);
        // Clearing the intent while on Home must not move the shell back to Files.
        services().filesIntent().clear();
        QCOMPARE(shell.currentIndex(), int(MainShellState::Home));
    }

    // Registration runs on the first shown of each shell instance: a second shown on the same
    // shell does not call again, but a new shell calls once more, giving a total of 2.
    void pushRegisteredOnceWhenFirstShown()
    {
        int calls = 0;
        MainShellState::setPushRegistrar([&] { ++calls; });
        MainShellState shell;
        QCOMPARE(calls, 0);
        shell.shown();
        shell.shown();
        QCOMPARE(calls, 1);
        MainShellState another;
        another.shown();
        QCOMPARE(calls, 2);
    }

    void chosenTabIsBuiltAtOnce()
    {
        ShellView view;
        QVERIFY2(view.root, qPrintable(view.error));
        // Choosing Files builds tab 3 right away, and the tap shows up as refresh 1 on the item.
        view.state()->go(MainShellState::Files);
        QQuickItem *files = view.tabs().value(3);
        QVERIFY(files);
        QCOMPARE(files->objectName(), QStringLiteral("FilesTab"));
        QCOMPARE(files->property("refresh").toInt(), 1);
    }

    // A notification's files request that comes before the files tab was
    // ever built: the shell shows the tab, and the tab, built now, applies
    // the request instead of losing it.
    void filesRequestBeforeTheTabExistsIsApplied()
    {
        // A document named report.pdf exists for the tab to find. clearLog drops earlier requests,
        // so the checks below only see what the tab sends.
        quillory::test::EventsFixture fx;
        fx.service.addDoc({{"name", "report.pdf"}, {"creatorId", fx.userId}});
        fx.service.clearLog();
        // A real window that is shown and exposed is used, so tabs are built the way they are in
        // the app.
        QQuickView view;
        initAppLibrary(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(480, 860);
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/shell/MainShell.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto tabs = [&] { return view.rootObject()->property("tabs").toList(); };
        // Right after showing, the files tab has not been built yet; this is the case the test is
        // about.
        QVERIFY(!tabs().value(3).value<QObject *>());

        services().filesIntent().set(QStringLiteral("report.pdf"), QStringLiteral("shared"));
        QQuickItem *files = nullptr;
        // Polls until setting the intent causes tab 3 to be created.
        QTRY_VERIFY((files = qobject_cast<QQuickItem *>(tabs().value(3).value<QObject *>())) != nullptr);
        QTRY_VERIFY(files->isVisible());
        // The newly built tab consumes the intent, so it is no longer pending.
        QTRY_VERIFY(!services().filesIntent().pending());
        QQuickItem *field = quillory::test::findItem(files, QStringLiteral("filesSearch"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("report.pdf"));
        QTRY_VERIFY(!fx.service.requests("GET", "/api/docs/files").isEmpty());
        const auto sent = fx.service.requests("GET", "/api/docs/files").first();
        // Both scope and q from the intent reach the files request.
        QCOMPARE(sent.queryValue("scope"), QStringLiteral("shared"));
        QCOMPARE(sent.queryValue("q"), QStringLiteral("report.pdf"));
    }

    void viewKeepsAllFiveTabsAlive()
    {
        ShellView view;
        QVERIFY2(view.root, qPrintable(view.error));
        MainShellState *shell = view.state();
        QVERIFY(shell);
        // The tabs after the first are built after the shell.
        QCOMPARE(view.tabs().size(), 5);
        QTRY_VERIFY(!view.tabs().contains(nullptr));
        const auto tabs = view.tabs();
        // The QPointer turns null if the home tab is destroyed, which the check after switching
        // tabs relies on.
        QPointer<QQuickItem> home = tabs[0];
        shell->go(MainShellState::Tasks);
        shell->go(MainShellState::Home);
        QVERIFY(home); // not rebuilt
        QCOMPARE(view.tabs()[0], home.data());
        // Home was tapped once, after Tasks, so its refresh is 1 and the same item kept that
        // value; Tasks also shows 1.
        QCOMPARE(home->property("refresh").toInt(), 1);
        QCOMPARE(tabs[2]->property("refresh").toInt(), 1);
    }
};

QTEST_MAIN(TestMainShell)
#include "tst_main_shell.moc"
