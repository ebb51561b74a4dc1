// Toasts raised from C++ as the user sees them: drawn by the window's one
// toast area over the real root view, with their text and background.
#include "color_roles.h"
#include "color_scheme.h"
#include "desktop_window.h"
#include "files_intent.h"
#include "i18n.h"
#include "theme.h"
#include "toast_queue.h"

#include "security/root_fixture.h"
#include "ui/contrast.h"

#include "shorthands.h"
#include <QImage>
#include <QQmlEngine>
#include <QtTest>

using namespace quillory::app;
using quillory::test::contrast;

// Runs the real root view through RootFixture, signed in before each test, so a toast raised from
// C++ can be checked as it is drawn.
class TestWindowToasts : public QObject {
    Q_OBJECT
    quillory::test::RootFixture m_fx;

    // Looked up on every call; null before the view is started.
    QQuickItem *bar() const { return m_fx.find("toastBar"); }
    // The bar's text as laid out (the Label inside it).
    QQuickItem *label() const
    {
        // Returns the first text item among the bar's children; this assumes bar() is not null.
        for (QQuickItem *child : bar()->childItems())
            if (child->inherits("QQuickText"))
                return child;
        return nullptr;
    }
    bool shown() const
    {
        QQuickItem *b = bar();
        // Requires full opacity and a non-empty size, so a toast still fading in or out does not
        // count as shown.
        return b && b->isVisible() && b->opacity() == 1.0 && b->width() > 0 && b->height() > 0;
    }
    // The colour drawn inside the bar's left edge, where no text is.
    QColor drawnBackground() const
    {
        // The grabbed image is in device pixels, so the scene point 6 px in from the left edge is
        // scaled by its pixel ratio.
        const QImage frame = m_fx.view->grabWindow();
        const QPointF at = bar()->mapToScene(QPointF(6, bar()->height() / 2));
        const qreal dpr = frame.devicePixelRatio();
        return frame.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
    }
    static bool near(const QColor &a, const QColor &b)
    {
        // Allows up to 3 per channel for rendering and rounding differences; alpha is not
        // compared.
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
            && std::abs(a.blue() - b.blue()) <= 3;
    }

private slots:
    void init()
    {
        m_fx.setUp();
        m_fx.signIn();
    }
    void cleanup() { m_fx.tearDown(); }

    // QML's singletons are the very objects the services own: a second
    // instance would swallow everything C++ raises.
    void qmlSingletonsAreTheServices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("toasts") << "Toast";
        QTest::newRow("push") << "Push";
        QTest::newRow("theme") << "Theme";
        QTest::newRow("navigator") << "NavKey";
        QTest::newRow("api") << "Api";
        QTest::newRow("files intent") << "FilesIntent";
        QTest::newRow("i18n") << "I18nBackend";
        QTest::newRow("app lock") << "AppLock";
        QTest::newRow("desktop window") << "DesktopWindow";
    }
    void qmlSingletonsAreTheServices()
    {
        QFETCH(QString, name);
        // The view must be started for its engine to hold the QML singletons.
        QVERIFY(m_fx.start());
        // qmlTypeId returns -1 for a name not registered in the module at 1.0.
        const int id = qmlTypeId("Quillory", 1, 0, name.toUtf8().constData());
        QVERIFY(id >= 0);
        QObject *fromQml = m_fx.view->engine()->singletonInstance<QObject *>(id);
        // Any name not matched here falls through to appLock, so each table row needs its own
        // branch unless it is AppLock.
        auto own = [](const QString &type) -> QObject * {
            if (type == QLatin1String("Toast"))
                return &services().toasts();
            if (type == QLatin1String("Push"))
                return &services().push();
            if (type == QLatin1String("Theme"))
                return &services().theme();
            if (type == QLatin1String("NavKey"))
                return &services().navigator();
            if (type == QLatin1String("Api"))
                return &services().api();
            if (type == QLatin1String("FilesIntent"))
                return &services().filesIntent();
            if (type == QLatin1String("I18nBackend"))
                return &services().i18n();
            if (type == QLatin1String("DesktopWindow"))
                return &services().desktopWindow();
            return &services().appLock();
        };
        // A pointer comparison: the QML singleton must be the same object the services own.
        QCOMPARE(fromQml, own(name));
    }

    void drawnWithTextAndColour_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("error");
        QTest::newRow("light") << "light" << false;
        QTest::newRow("light error") << "light" << true;
        QTest::newRow("dark") << "dark" << false;
        QTest::newRow("dark error") << "dark" << true;
    }
    void drawnWithTextAndColour()
    {
        QFETCH(QString, mode);
        QFETCH(bool, error);
        // The mode is set before start, so the root view is built in that mode.
        services().theme().setMode(mode);
        QVERIFY(m_fx.start());
        QVERIFY(bar());
        // The bar exists before any toast is raised but stays hidden.
        QVERIFY(!bar()->isVisible());

        const QString message = services().i18n().t(error ? QStringLiteral("err_generic") : QStringLiteral("saved"));
        toast(message, error);
        QTRY_VERIFY(shown());
        QCOMPARE(label()->property("text").toString(), message);
        QVERIFY(label()->width() > 0 && label()->height() > 0);
        // Inside the window, above its bottom edge.
        const QRectF r = bar()->mapRectToScene(QRectF(0, 0, bar()->width(), bar()->height()));
        QVERIFY(QRectF(0, 0, m_fx.view->width(), m_fx.view->height()).contains(r));

        const bool dark = mode == QLatin1String("dark");
        // Errors draw with the theme's live colour; other toasts use the scheme's snackBar colour
        // for the mode.
        const QColor expected = error ? C::live(services().theme(), bar())
                                      : services().theme().schemeFor(dark)->property("snackBar").value<QColor>();
        // QTRY retries until the frame shows the colour; the failure message reports the colour
        // actually drawn.
        QTRY_VERIFY2(near(drawnBackground(), expected), qPrintable(drawnBackground().name()));
        const QColor text = label()->property("color").value<QColor>();
        // 4.5:1 is the WCAG AA contrast minimum for normal text.
        QVERIFY2(contrast(text, expected) >= 4.5, qPrintable(QString::number(contrast(text, expected))));

        // Gone by itself after its 4 s.
        m_fx.clock->advance(ToastQueue::kEnterMs + ToastQueue::kHoldMs + ToastQueue::kExitMs);
        // The bar is hidden again once the fake clock has run the full enter, hold and exit.
        QTRY_VERIFY(!bar()->isVisible());
    }

    // A newer toast takes the place of the one showing.
    void theNewestOfTwoIsShown()
    {
        QVERIFY(m_fx.start());
        toast(QStringLiteral("first"));
        QTRY_VERIFY(shown());
        // Lets the first toast finish entering, so the second one replaces a shown toast.
        m_fx.clock->advance(ToastQueue::kEnterMs);
        toast(QStringLiteral("second"), true);
        // The first toast's exit and then the second's entrance must elapse before its text is
        // checked.
        m_fx.clock->advance(ToastQueue::kExitMs);
        m_fx.clock->advance(ToastQueue::kEnterMs);
        QTRY_COMPARE(label()->property("text").toString(), QStringLiteral("second"));
        QTRY_VERIFY(shown());
        // The background switches to the live colour, because the second toast is an error.
        QTRY_VERIFY(near(drawnBackground(), C::live(services().theme(), bar())));
    }
};

int main(int argc, char **argv)
{
    // The application is created before the test object, so m_fx is constructed while a
    // QGuiApplication exists.
    QGuiApplication app(argc, argv);
    TestWindowToasts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_toasts.moc"
