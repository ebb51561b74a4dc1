// Shared steps of the screenshot harnesses: wait until the window stands
// still, save it, close the open sheets and dialogs.
#pragma once

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace quillory::test {

// The popups shown in the window, the one opened last first.
inline QList<QObject *> shownPopups(QQuickView &view)
{
    QList<QObject *> popups;
    for (QObject *o : view.contentItem()->findChildren<QObject *>())
        if (o->inherits("QQuickPopup") && o->property("visible").toBool())
            popups.prepend(o);
    return popups;
}

// True while a popup opens or closes, or a page stack moves a page.
inline bool inTransition(QQuickView &view)
{
    for (QObject *popup : shownPopups(view))
        if (!popup->property("opened").toBool())
            return true;
    for (QObject *o : view.contentItem()->findChildren<QObject *>())
        if (o->inherits("QQuickStackView") && o->property("busy").toBool())
            return true;
    return false;
}

// Waits at least `minMs` (for work the picture cannot show, such as a
// reply still on its way), then until no transition runs and two frames
// a tenth of a second apart are the same; gives up after `maxMs` (a
// spinner never stands still). Returns the last frame.
inline QImage stillFrame(QQuickView &view, int minMs = 0, int maxMs = 4000)
{
    QElapsedTimer clock;
    clock.start();
    if (minMs > 0)
        QTest::qWait(minMs);
    (void)QTest::qWaitFor([&] { return !inTransition(view); }, maxMs);
    QImage last = view.grabWindow();
    while (clock.elapsed() < maxMs) {
        QTest::qWait(100);
        QImage next = view.grabWindow();
        const bool still = next == last;
        last = std::move(next);
        if (still)
            break;
    }
    return last;
}

// Loads a picture harness's QML into `view` at `size`, or at the height
// SHOT_HEIGHT names when set (scripts/screenshot-screens.sh renders every
// harness at the heights the window takes on the screens it documents);
// false (with the errors logged) when it does not load.
inline bool loadHarness(QQuickView &view, const QString &qmlFile, QSize size)
{
    if (const int height = qEnvironmentVariableIntValue("SHOT_HEIGHT"); height > 0)
        size.setHeight(height);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(size);
    view.setSource(QUrl::fromLocalFile(qmlFile));
    if (view.status() == QQuickView::Ready)
        return true;
    qCritical() << view.errors();
    return false;
}

// Saves the still window as `dir`/`name`.
inline void shot(QQuickView &view, const QString &dir, const QString &name, int minMs = 0)
{
    stillFrame(view, minMs).save(QDir(dir).filePath(name));
    qInfo("saved %s", qPrintable(name));
}

// Closes every open sheet and dialog, topmost first, and waits until each
// has gone.
inline void closePopups(QQuickView &view)
{
    // A popup may delete itself, and those opened from it, once closed.
    QList<QPointer<QObject>> popups;
    for (QObject *shown : shownPopups(view))
        popups << shown;
    for (const QPointer<QObject> &popup : popups) {
        if (!popup)
            continue;
        QMetaObject::invokeMethod(popup, "close");
        (void)QTest::qWaitFor([popup] { return !popup || !popup->property("visible").toBool(); }, 3000);
    }
}

} // namespace quillory::test
