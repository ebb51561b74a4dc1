#pragma once

// The documents screens in a real window: a signed-in Api against a fresh
// fake service and the harness (the app's navigator with the files tab as
// its first page, and the one toast area), with finders over what the user
// sees.

#include "app_main.h"
#include "i18n.h"
#include "navigation.h"

#include "events/events_fixture.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace quillory::test {

// The first visible item below `in` (delegates and overlays included) that
// `match` accepts.
template <typename Match> QQuickItem *findItem(QQuickItem *in, Match match)
{
    if (!in || !in->isVisible())
        return nullptr;
    if (match(in))
        return in;
    for (QQuickItem *child : in->childItems())
        if (QQuickItem *found = findItem(child, match))
            return found;
    return nullptr;
}

// Every visible item below `in` that `match` accepts.
template <typename Match> void collectItems(QQuickItem *in, Match match, QList<QQuickItem *> &found)
{
    if (!in || !in->isVisible())
        return;
    if (match(in))
        found << in;
    for (QQuickItem *child : in->childItems())
        collectItems(child, match, found);
}

inline bool isQmlType(const QObject *o, const char *type)
{
    return QByteArray(o->metaObject()->className()).startsWith(type);
}

struct DocsView : EventsFixture {
    std::unique_ptr<QQuickView> view;

    explicit DocsView(QSize size = {480, 860})
    {
        view = std::make_unique<QQuickView>();
        app::initAppLibrary(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
    }
    ~DocsView() { view.reset(); }

    void load()
    {
        view->setSource(QUrl::fromLocalFile(QStringLiteral(DOCS_HARNESS_QML)));
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().value(0).toString()));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(app::navKey().depth() == 1);
    }

    QQuickItem *top() const { return app::navKey().current(); }
    // The top page once the navigator's transitions are over (pages slide
    // in and out, and a press during the slide lands beside its target).
    QQuickItem *settledTop() const
    {
        QQuickItem *stack
            = findItem(view->contentItem(), [](QQuickItem *item) { return item->inherits("QQuickStackView"); });
        if (!stack || !QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }))
            return nullptr;
        return top();
    }
    // Waits until `name` is the settled top page.
    QQuickItem *awaitTop(const char *name) const
    {
        QQuickItem *page = nullptr;
        (void)QTest::qWaitFor([&] {
            page = settledTop();
            return page && page->objectName() == QLatin1String(name);
        });
        return page && page->objectName() == QLatin1String(name) ? page : nullptr;
    }
    QQuickItem *named(const char *name, QQuickItem *in = nullptr) const
    {
        return findItem(
            in ? in : view->contentItem(), [&](QQuickItem *item) { return item->objectName() == QLatin1String(name); });
    }
    QList<QQuickItem *> allNamed(const char *name, QQuickItem *in = nullptr) const
    {
        QList<QQuickItem *> found;
        collectItems(
            in ? in : view->contentItem(), [&](QQuickItem *item) { return item->objectName() == QLatin1String(name); },
            found);
        return found;
    }
    QList<QQuickItem *> allOfType(const char *type, QQuickItem *in = nullptr) const
    {
        QList<QQuickItem *> found;
        collectItems(
            in ? in : view->contentItem(), [&](QQuickItem *item) { return isQmlType(item, type); }, found);
        return found;
    }
    // The open overlay named `name`, once its opening transition is over.
    QObject *openPopup(const char *name) const
    {
        QObject *found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QObject *o : view->contentItem()->findChildren<QObject *>())
                if (o->inherits("QQuickPopup") && o->objectName() == QLatin1String(name)
                    && o->property("opened").toBool())
                    found = o;
            return found != nullptr;
        });
        return found;
    }
    // Overlays shown right now (tool tips aside), by object name (or class
    // when unnamed).
    QStringList shownPopups() const
    {
        QStringList names;
        for (QObject *o : view->contentItem()->findChildren<QObject *>())
            if (o->inherits("QQuickPopup") && !o->inherits("QQuickToolTip") && o->property("visible").toBool())
                names << (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                    : o->objectName());
        return names;
    }
    static QQuickItem *popupItem(QObject *popup) { return popup->property("contentItem").value<QQuickItem *>(); }

    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem *item) const { QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(item)); }
    void clickAt(QPoint p) const { QTest::mouseClick(view.get(), Qt::LeftButton, {}, p); }

    void open(const QString &file, const QVariantMap &props) const
    {
        QMetaObject::invokeMethod(view->rootObject(), "open", Q_ARG(QVariant, file), Q_ARG(QVariant, props));
    }
    void shareEvent(const QString &eventId, const QString &name) const
    {
        QMetaObject::invokeMethod(view->rootObject(), "share", Q_ARG(QVariant, eventId), Q_ARG(QVariant, name));
    }
};

} // namespace quillory::test
