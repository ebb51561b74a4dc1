#pragma once

// What an open menu draws: its background and each row's text and icon
// against it, in the theme it was opened in.
#include "color_roles.h"
#include "support/find_item.h"
#include "ui/contrast.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace quillory::test {

struct MenuRow {
    QString name;
    QString text;
    QColor textColour;
    bool iconShown = false;
    QColor iconColour;
};

// The open menu `menu` (a QQuickMenu) as drawn in `window`.
struct MenuProbe {
    QColor background; // sampled from the frame, inside the border
    QList<MenuRow> rows;
    QRectF area;

    static QQuickItem *named(QQuickItem *in, const QString &name) { return findItem(in, name); }

    static MenuProbe of(QQuickWindow *window, QObject *menu)
    {
        MenuProbe probe;
        auto *body = menu->property("background").value<QQuickItem *>();
        probe.area = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
        const QImage frame = window->grabWindow();
        const qreal dpr = frame.devicePixelRatio();
        // Beside the rows' text, inside the 1-point border.
        const QPointF at(probe.area.left() + 4, probe.area.center().y());
        probe.background = frame.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
        auto *list = menu->property("contentItem").value<QQuickItem *>();
        QQuickItem *rowsParent = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!rowsParent)
            return probe;
        for (QQuickItem *row : rowsParent->childItems()) {
            if (!row->objectName().startsWith(QLatin1String("menu_")) || !row->isVisible())
                continue;
            MenuRow r;
            r.name = row->objectName();
            if (QQuickItem *text = named(row, QStringLiteral("menuText"))) {
                r.text = text->property("text").toString();
                r.textColour = text->property("color").value<QColor>();
            }
            if (QQuickItem *icon = named(row, QStringLiteral("menuIcon"))) {
                r.iconShown = icon->isVisible() && !icon->property("name").toString().isEmpty();
                r.iconColour = icon->property("color").value<QColor>();
            }
            probe.rows << r;
        }
        return probe;
    }
};

inline bool nearColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
        && std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace quillory::test
