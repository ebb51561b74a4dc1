#include "app_main.h"
#include "app_services.h"
#include "event_form_state.h"
#include "events_fixture.h"
#include "i18n.h"
#include "navigation.h"
#include "support/find_item.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;

// Every overlay of the event form takes the press and the release it gets:
// a click on it at the place of a control below leaves that control alone.
class TestOverlayClicks : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<QQuickView> view;

    // The overlays open over the window, named by their QML type.
    QStringList openOverlays() const
    {
        QStringList names;
        for (QObject *child : view->contentItem()->children())
            if (child->inherits("QQuickPopup") && child->property("visible").toBool())
                names << QString::fromLatin1(child->metaObject()->className()).section(QLatin1Char('_'), 0, 0);
        return names;
    }
    QObject *overlay(const QString &type) const
    {
        for (QObject *child : view->contentItem()->children())
            if (child->inherits("QQuickPopup") && child->property("visible").toBool()
                && QString::fromLatin1(child->metaObject()->className()).startsWith(type))
                return child;
        return nullptr;
    }
    // Waits until `type` is open and its opening transition is over.
    QQuickItem *awaitOpen(const QString &type) const
    {
        QObject *popup = nullptr;
        if (!QTest::qWaitFor([&] { return (popup = overlay(type)) && popup->property("opened").toBool(); }))
            return nullptr;
        return popup->property("contentItem").value<QQuickItem *>();
    }
    // The first item below `in` (in the visual tree) that `match` accepts.
    template <typename Match> static QQuickItem *find(QQuickItem *in, Match match)
    {
        if (!in)
            return nullptr;
        if (match(in))
            return in;
        for (QQuickItem *child : in->childItems())
            if (QQuickItem *found = find(child, match))
                return found;
        return nullptr;
    }
    static QQuickItem *named(QQuickItem *in, const char *name)
    {
        return find(in, [&](QQuickItem *item) { return item->objectName() == QLatin1String(name); });
    }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    bool inside(const QString &type, QPoint p) const
    {
        auto *item = overlay(type)->property("contentItem").value<QQuickItem *>();
        return QRectF(item->mapToScene(QPointF(0, 0)), item->size()).contains(p);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(awaitTask(services().i18n().setLang(QStringLiteral("en"))) || services().i18n().lang() == "en");
    }
    void init()
    {
        fx = std::make_unique<EventsFixture>();
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->resize(480, 860);
        view->setSource(QUrl::fromLocalFile(QStringLiteral(EVENTS_HARNESS_QML)));
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().value(0).toString()));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(!view->rootObject()->property("screen").isNull());
    }
    void cleanup()
    {
        view.reset();
        fx.reset();
    }

    // The overlay opened from the form's field `opener`, then a click on it
    // where the form's `below` lies (`outside` when that place is off the
    // overlay: the press closes it and goes no further).
    void clickStaysOnTheOverlay_data()
    {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QByteArray>("below");
        QTest::addColumn<bool>("outside");
        QTest::newRow("date picker over the kind field")
            << QByteArray("dateField") << "EventDatePicker" << QByteArray("kindField") << false;
        QTest::newRow("date picker over the date field")
            << QByteArray("dateField") << "EventDatePicker" << QByteArray("dateField") << false;
        QTest::newRow("beside the date picker, on the form's close button")
            << QByteArray("dateField") << "EventDatePicker" << QByteArray("closeButton") << true;
        QTest::newRow("kind picker over the date field")
            << QByteArray("kindField") << "EventKindPicker" << QByteArray("dateField") << false;
        QTest::newRow("kind picker over the kind field")
            << QByteArray("kindField") << "EventKindPicker" << QByteArray("kindField") << false;
    }
    void clickStaysOnTheOverlay()
    {
        QFETCH(QByteArray, opener);
        QFETCH(QString, opened);
        QFETCH(QByteArray, below);
        QFETCH(bool, outside);
        QMetaObject::invokeMethod(view->rootObject(), "openForm", Q_ARG(QVariant, QVariantMap{}));
        QQuickItem *form = awaitOpen(QStringLiteral("EventFormSheet"));
        QVERIFY(form);
        QQuickItem *field = named(form, opener.constData());
        QQuickItem *target = named(form, below.constData());
        QVERIFY(field && target);
        const QPoint spot = centreOf(target);

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(field));
        QVERIFY(awaitOpen(opened));
        QCOMPARE(inside(opened, spot), !outside);
        const QStringList before = openOverlays();
        // A press beside a popup that just opened is held back a moment.
        if (outside)
            QTRY_VERIFY_WITH_TIMEOUT(quillory::test::scrimsQuiet(view.get()), 3000);

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, spot);
        // A reaction below would open its overlay within the click itself.
        QCoreApplication::processEvents();
        const QStringList after = openOverlays();
        QVERIFY2(after.size() <= before.size(),
            qPrintable(QStringLiteral("%1 -> %2").arg(before.join(QLatin1Char(',')), after.join(QLatin1Char(',')))));
        QVERIFY(overlay(QStringLiteral("EventFormSheet"))); // the form stays open
        if (outside)
            QTRY_VERIFY(!overlay(opened));
    }

    // The guard behind an overlay's controls leaves the controls working.
    void aDayTapStillPicksTheDay()
    {
        QMetaObject::invokeMethod(view->rootObject(), "openDatePicker", Q_ARG(QVariant, QStringLiteral("2025-03-15")));
        QQuickItem *picker = awaitOpen(QStringLiteral("EventDatePicker"));
        QVERIFY(picker);
        QObject *popup = overlay(QStringLiteral("EventDatePicker"));
        QQuickItem *day = find(picker,
            [](QQuickItem *item) { return item->property("day").toInt() == 20 && item->property("inMonth").toBool(); });
        QVERIFY(day);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(day));
        QCOMPARE(popup->property("selDay").toInt(), 20);
        QVERIFY(popup->property("visible").toBool());
    }
};

QTEST_MAIN(TestOverlayClicks)
#include "tst_overlay_clicks.moc"
