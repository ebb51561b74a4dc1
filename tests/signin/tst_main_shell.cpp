// The five-tab shell: counters, the files request, the push call and the
// views kept alive.
#include "app_main.h"
#include "app_services.h"
#include "files_intent.h"
#include "main_shell.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;

class TestMainShell : public QObject {
    Q_OBJECT

    static QList<int> counters(const MainShellState &shell)
    {
        return {shell.homeRefresh(), shell.eventsRefresh(), shell.tasksRefresh(), shell.filesRefresh()};
    }

private slots:
    void init()
    {
        services().filesIntent().clear();
        MainShellState::setPushRegistrar({});
    }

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
        services().filesIntent().clear();
        QCOMPARE(shell.currentIndex(), int(MainShellState::Home));
    }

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

    void viewKeepsAllFiveTabsAlive()
    {
        QQmlEngine engine;
        initAppLibrary(&engine);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/shell/MainShell.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *shell = qobject_cast<MainShellState *>(root->property("screenState").value<QObject *>());
        QVERIFY(shell);
        const auto tabsOf = [&] {
            QList<QQuickItem *> items;
            for (const QVariant &tab : root->property("tabs").toList())
                items << qobject_cast<QQuickItem *>(tab.value<QObject *>());
            return items;
        };
        const auto tabs = tabsOf();
        QCOMPARE(tabs.size(), 5);
        QVERIFY(!tabs.contains(nullptr));
        QPointer<QQuickItem> home = tabs[0];
        shell->go(MainShellState::Tasks);
        shell->go(MainShellState::Home);
        QVERIFY(home); // not rebuilt
        QCOMPARE(tabsOf()[0], home.data());
        QCOMPARE(home->property("refresh").toInt(), 1);
        QCOMPARE(tabs[2]->property("refresh").toInt(), 1);
    }
};

QTEST_MAIN(TestMainShell)
#include "tst_main_shell.moc"
