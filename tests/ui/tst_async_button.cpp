/*
 * Presses an AsyncButton with a real mouse click and checks that it emits clicked exactly once.
 * The button must also come back idle and enabled, whatever its task returns: a QCoro QmlTask from
 * a C++ object, a JavaScript Promise, or a plain value. Each row compiles its button from inline
 * QML into a fresh view. That view's context exposes the one `worker` shared by all rows.
 */
#include "app_main.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotimer.h>

using namespace quillory::app;

namespace {
// An action as screen states offer it: a coroutine handed to QML as a QmlTask.
class Worker : public QObject {
    Q_OBJECT
public:
    // Counts finished runs across rows, because one Worker serves the whole test object.
    int done = 0;
    Q_INVOKABLE QCoro::QmlTask work() { return workTask(); }
    // The 10 ms timer makes the task settle after the click returns, not inside it.
    QCoro::Task<int> workTask()
    {
        QTimer timer;
        timer.start(10);
        co_await timer;
        co_return ++done;
    }
};
} // namespace

class TestAsyncButton : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QQuickView> view;
    Worker worker;

private slots:
    void init()
    {
        // The press and the settlement print nothing.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        // Exposed as `worker` so the QML expression in the QmlTask row can reach it.
        view->rootContext()->setContextProperty(QStringLiteral("worker"), &worker);
        view->resize(300, 200);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup() { view.reset(); }

    void settlesOnWhatTheActionReturns_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::newRow("QmlTask") << QByteArray("() => worker.work()");
        // Qt.callLater resolves on a later turn of the event loop, so the button has to stay
        // running across it.
        QTest::newRow("Promise") << QByteArray("() => new Promise(resolve => Qt.callLater(resolve))");
        QTest::newRow("plain") << QByteArray("() => 1");
    }
    void settlesOnWhatTheActionReturns()
    {
        QFETCH(QByteArray, task);
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Quillory\nAsyncButton { text: \"Go\"; task: " + task + " }", QUrl());
        auto *button = qobject_cast<QQuickItem *>(component.create(view->rootContext()));
        QVERIFY2(button, qPrintable(component.errorString()));
        button->setParentItem(view->contentItem());
        QSignalSpy clicked(button, SIGNAL(clicked()));
        // The click lands 10 px inside the button's corner, in scene coordinates.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, button->mapToScene({10, 10}).toPoint());
        QCOMPARE(clicked.size(), 1);
        // Polls until whatever the task returned has settled.
        QTRY_VERIFY(!button->property("running").toBool());
        QVERIFY(button->property("enabled").toBool());
        delete button;
    }
};

QTEST_MAIN(TestAsyncButton)
#include "tst_async_button.moc"
