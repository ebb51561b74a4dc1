/*
 * Checks the app's DesktopWindow service on a real QWindow shown on named virtual screens. After
 * init and exitMini the window must have the fixed 480 width and the expected height, be locked to
 * that size, sit inside the work area and be centred horizontally. After enterMini it must be
 * kMini pinned to the work area's top-right corner. The service is reset after each row, so the
 * next row starts with no window attached.
 */
#include "app_services.h"
#include "desktop_window.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace quillory::app;

// The real window on virtual screens (tests/ui/screens.json): the fixed
// size where it fits, else the work area less the frame; always placed
// inside the work area.
class TestWindowFit : public QObject {
    Q_OBJECT

    static QScreen *screenNamed(const QString &name)
    {
        // Returns null when no screen has that name; the test turns that into a failure.
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        return nullptr;
    }

    static QString describe(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

private slots:
    // services() is shared by every row, so the window attached in one row must not leak into the
    // next.
    void cleanup() { services().desktopWindow().reset(); }

    void staysInsideTheWorkArea_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("height");
        // A non-zero height is the exact expected height; 0 means the work area's height less the
        // frame's top and bottom.
        QTest::newRow("1920x1080: the whole window") << "desk" << 892;
        QTest::newRow("1366x768") << "laptop" << 0;
        QTest::newRow("1280x720") << "small" << 0;
    }
    void staysInsideTheWorkArea()
    {
        QFETCH(QString, screen);
        QFETCH(int, height);
        QScreen *target = screenNamed(screen);
        QVERIFY2(target, "virtual screens missing: run through ctest");
        QWindow window;
        window.setScreen(target);
        window.resize(480, 860);
        // Subtracting half of 480x860 places the window's centre at the work area's centre.
        window.setPosition(target->availableGeometry().center() - QPoint(240, 430));
        window.show();
        // Frame margins and frame geometry are read only after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        services().desktopWindow().setWindow(&window);
        const QRect area = target->availableGeometry();
        const QMargins frame = window.frameMargins();
        const int expected = height ? height : area.height() - frame.top() - frame.bottom();

        auto checkNormal = [&](const char *when) {
            QCOMPARE(window.size(), QSize(480, expected));
            // Equal minimum and maximum sizes mean the size is fixed.
            QCOMPARE(window.minimumSize(), window.maximumSize());
            QVERIFY2(area.contains(window.frameGeometry()),
                qPrintable(QStringLiteral("%1: frame %2 outside %3")
                               .arg(QLatin1String(when), describe(window.frameGeometry()), describe(area))));
            // One pixel of slack allows for rounding when the widths differ by an odd amount.
            QVERIFY(qAbs(window.frameGeometry().center().x() - area.center().x()) <= 1);
        };
        // waitFor runs the event loop until the coroutine completes.
        QCoro::waitFor(services().desktopWindow().init());
        checkNormal("after start");

        QCoro::waitFor(services().desktopWindow().enterMini());
        QCOMPARE(window.size(), DesktopWindow::kMini);
        QVERIFY2(area.contains(window.frameGeometry()), qPrintable(describe(window.frameGeometry())));
        // The mini bar's frame sits exactly in the work area's top-right corner.
        QCOMPARE(window.frameGeometry().topRight(), area.topRight());

        QCoro::waitFor(services().desktopWindow().exitMini());
        checkNormal("after the mini bar");
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
