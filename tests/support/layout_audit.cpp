/*
 * Checks a laid-out Qt Quick window for visible layout faults and returns them as readable
 * messages. auditLayout runs Walk::visit once down the visual tree, carrying the clip rectangle,
 * the combined opacity, the nearest pane ("card") and whether an ancestor scrolls sideways. On the
 * way it records faults it can judge at once, and it collects three things: text and chip marks
 * grouped by card, interactive lists on screen, and enabled buttons on screen. Afterwards
 * overlaps() compares the marks within each card. floatingButtons() scrolls each list to its end
 * to test the buttons floating over it, then puts the scroll position back. Types are recognised
 * by meta-object class names, not by QML type objects.
 */
#include "support/layout_audit.h"

#include <QCoreApplication>

#include "app_services.h"
#include "i18n.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>

namespace quillory::test {
namespace {

// Tolerance in pixels, applied to every edge and size comparison below.
constexpr qreal kSlack = 1.5; // anti-aliased edges and rounding may touch

// Searches the whole meta-object chain by substring, so a QML type matches through any base whose
// class name contains `part`.
bool inheritsName(const QObject *o, const char *part)
{
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).contains(part))
            return true;
    return false;
}

// Matches an Icon QML type, or any type built on it, through its generated class-name prefix.
bool isIcon(const QObject *o)
{
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass())
        if (QByteArray(m->className()).startsWith("Icon_QML"))
            return true;
    return false;
}

// Icons are glyphs of a font, not texts a user reads.
bool isText(const QQuickItem *item)
{
    if (isIcon(item))
        return false;
    // Text, TextEdit and TextInput are the only item kinds that count as text.
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}
bool isChip(const QQuickItem *item)
{
    return inheritsName(item, "Chip");
}
bool isPanel(const QQuickItem *item)
{
    // Flickables (lists too) and panes are the panels that get the size and window-edge checks.
    return item->inherits("QQuickFlickable") || item->inherits("QQuickPane");
}

// True when a panel has anything to show: an empty list at no size is
// no fault, one with rows, a header or a footer is.
bool holdsSomething(const QQuickItem *panel)
{
    // A panel with no contentItem property is judged by its own children instead.
    auto *content = panel->property("contentItem").value<QQuickItem *>();
    if (!content)
        return !panel->childItems().isEmpty();
    const QList<QQuickItem *> children = content->childItems();
    // Only a visible child of at least 1×1 counts as something to show.
    return std::any_of(children.cbegin(), children.cend(),
        [](const QQuickItem *c) { return c->isVisible() && c->width() >= 1 && c->height() >= 1; });
}

// The part of a text item its glyphs take, in scene coordinates.
QRectF textRect(const QQuickItem *item)
{
    // Computes where the glyphs sit from padding, content size and alignment. For example, width
    // 100, padding 10 on each side, contentWidth 50 and right alignment give room 80 and x = 10 +
    // 30 = 40, so the glyphs span 40..90 locally.
    const qreal left = item->property("leftPadding").toReal();
    const qreal right = item->property("rightPadding").toReal();
    const qreal top = item->property("topPadding").toReal();
    const qreal bottom = item->property("bottomPadding").toReal();
    const qreal cw = item->property("contentWidth").toReal();
    const qreal ch = item->property("contentHeight").toReal();
    const qreal roomW = item->width() - left - right;
    const qreal roomH = item->height() - top - bottom;
    // The effective alignment is used so that mirrored right-to-left layouts place the glyphs
    // correctly.
    const int h = item->property("effectiveHorizontalAlignment").toInt();
    const int v = item->property("verticalAlignment").toInt();
    qreal x = left;
    if (h & Qt::AlignRight)
        x += roomW - cw;
    else if (h & Qt::AlignHCenter)
        x += (roomW - cw) / 2;
    qreal y = top;
    if (v & Qt::AlignBottom)
        y += roomH - ch;
    else if (v & Qt::AlignVCenter)
        y += (roomH - ch) / 2;
    return item->mapRectToScene(QRectF(x, y, cw, ch));
}

QString describe(const QQuickItem *item)
{
    // Keeps only the class name before its first underscore, which drops the suffix of generated
    // QML class names.
    QString type = QString::fromLatin1(item->metaObject()->className());
    type = type.section(QLatin1Char('_'), 0, 0);
    QString name = type;
    if (!item->objectName().isEmpty())
        name += QLatin1Char('#') + item->objectName();
    if (isText(item))
        name += QStringLiteral(" \"") + item->property("text").toString().left(40) + QLatin1Char('"');
    return name;
}

QString where(const QQuickItem *item)
{
    QStringList chain;
    // Collects at most three entries, outermost first: the item itself, then its nearest ancestors
    // that have an object name.
    for (const QQuickItem *p = item; p && chain.size() < 3; p = p->parentItem())
        if (!p->objectName().isEmpty() || p == item)
            chain.prepend(describe(p));
    return chain.join(QStringLiteral(" > "));
}

QString rectText(const QRectF &r)
{
    // Rounds to whole pixels.
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x(), 0, 'f', 0)
        .arg(r.y(), 0, 'f', 0)
        .arg(r.width(), 0, 'f', 0)
        .arg(r.height(), 0, 'f', 0);
}

struct Mark {
    const QQuickItem *item;
    QRectF rect; // what is drawn, clipped to what shows
};

// The popup (sheet, dialog, menu) that holds `item`; null on a page.
const QQuickItem *popupOf(const QQuickItem *item)
{
    // Walks up the parents until it reaches a popup's root item.
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (p->inherits("QQuickPopupItem"))
            return p;
    return nullptr;
}

struct Walk {
    QQuickWindow *win = nullptr;
    QRectF window;
    QStringList faults;
    // Keyed by the nearest pane above the mark, or by null when there is none (the window itself).
    QHash<const QQuickItem *, QList<Mark>> groups; // by card
    QList<QQuickItem *> lists; // vertical flickables on screen
    QList<QQuickItem *> buttons; // buttons on screen

    void visit(QQuickItem *item, QRectF clip, qreal opacity, const QQuickItem *card, bool sideScroll)
    {
        if (!item->isVisible())
            return;
        // Opacity multiplies down the tree. A subtree that ends up below 0.01 is skipped as
        // unseen.
        opacity *= item->opacity();
        if (opacity < 0.01)
            return;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // A panel laid out at no size still has its place on screen.
        if (isPanel(item) && clip.contains(rect.topLeft()) && (item->width() < 1 || item->height() < 1)
            && holdsSomething(item))
            faults << QStringLiteral("empty panel %1 %2").arg(where(item), rectText(rect));
        // Inside a sideways scroller, panels are meant to run past the window edge, so they are
        // not reported there.
        if (isPanel(item) && rect.intersects(clip) && !sideScroll
            && (rect.left() < window.left() - kSlack || rect.right() > window.right() + kSlack))
            faults << QStringLiteral("panel outside the window %1 %2").arg(where(item), rectText(rect));
        if (isText(item) && rect.intersects(clip)) {
            const QString text = item->property("text").toString();
            if (!text.trimmed().isEmpty()) {
                const QRectF drawn = textRect(item);
                // A TextInput is skipped because what the user types may look like a key.
                if (!item->inherits("QQuickTextInput") && looksLikeKey(text))
                    faults << QStringLiteral("raw key %1").arg(where(item));
                // The glyphs are compared with the inherited clip rather than the item's own box,
                // so text that spills outside its box is still accepted while it stays visible.
                if (!sideScroll && (drawn.right() > clip.right() + kSlack || drawn.left() < clip.left() - kSlack))
                    faults << QStringLiteral("text cut at the side %1 %2 in %3")
                                  .arg(where(item), rectText(drawn), rectText(clip));
                const QRectF seen = drawn.intersected(clip);
                // A mark must show more than the slack in both directions to take part in the
                // overlap checks.
                if (seen.width() > kSlack && seen.height() > kSlack)
                    groups[card].append({item, seen});
            }
        } else if (isChip(item) && rect.intersects(clip)) {
            // A chip is marked by its whole box, clipped.
            groups[card].append({item, rect.intersected(clip)});
        }
        // Every flickable on screen is checked for its resting position, including sideways ones.
        if (item->inherits("QQuickFlickable") && rect.intersects(clip))
            checkRest(item);
        if (inheritsName(item, "SegTrack") && rect.intersects(clip))
            checkChosenSegment(item);
        // Collected for floatingButtons(); disabled buttons are left out.
        if (item->inherits("QQuickAbstractButton") && rect.intersects(clip) && item->isEnabled())
            buttons << item;
        // A disabled list lies under an overlay (the lock screen) that covers it;
        // a list that does not scroll by itself follows the page that holds it.
        if (item->inherits("QQuickFlickable") && !sideScroll && item->width() >= 1 && item->height() >= 1
            && rect.intersects(clip) && item->isEnabled() && item->property("interactive").toBool())
            lists << item;
        // The item's own clip is applied after its checks, because a clip bounds only its
        // children.
        if (item->clip())
            clip = clip.intersected(rect);
        // A pane becomes the card of everything below it, so overlaps are compared within one
        // pane.
        if (item->inherits("QQuickPane"))
            card = item;
        if (item->inherits("QQuickFlickable")) {
            // Content wider than the flickable marks its whole subtree as scrolling sideways,
            // which turns off the side-cut and outside-window checks there.
            const qreal contentWidth = item->property("contentWidth").toReal();
            if (contentWidth > item->width() + kSlack)
                sideScroll = true;
        }
        for (QQuickItem *child : item->childItems())
            visit(child, clip, opacity, card, sideScroll);
    }

    // Also true when the item is the ancestor itself.
    static bool within(const QQuickItem *item, const QQuickItem *ancestor)
    {
        for (const QQuickItem *p = item; p; p = p->parentItem())
            if (p == ancestor)
                return true;
        return false;
    }

    // A list at rest lies within its bounds: one scrolled past its end shows
    // its rows shifted and cut.
    void checkRest(const QQuickItem *list)
    {
        // A list still moving or being dragged is not at rest yet, so it is left unjudged.
        if (list->property("moving").toBool() || list->property("dragging").toBool())
            return;
        const auto check = [&](const char *pos, const char *origin, const char *size, const char *before,
                               const char *after, qreal extent) {
            // Computes the allowed range from origin, margins and size. For example, originY 0,
            // contentHeight 500, no margins and height 300 allow contentY 0..200, so contentY 250
            // is reported. When the content is shorter than the list, `most` is raised to `least`.
            const qreal least = list->property(origin).toReal() - list->property(before).toReal();
            const qreal most = qMax(least,
                list->property(origin).toReal() + list->property(size).toReal() + list->property(after).toReal()
                    - extent);
            const qreal at = list->property(pos).toReal();
            if (at < least - kSlack || at > most + kSlack)
                faults << QStringLiteral("%1 rests at %2 = %3 outside %4..%5")
                              .arg(where(list), QLatin1String(pos))
                              .arg(at)
                              .arg(least)
                              .arg(most);
        };
        check("contentX", "originX", "contentWidth", "leftMargin", "rightMargin", list->width());
        check("contentY", "originY", "contentHeight", "topMargin", "bottomMargin", list->height());
    }

    // The chosen segment of a segmented strip shows whole.
    void checkChosenSegment(const QQuickItem *track)
    {
        // The track exposes each segment's start and width through its `layout` map, indexed by
        // segment.
        const QVariantMap layout = track->property("layout").toMap();
        const int current = track->property("current").toInt();
        const QVariantList starts = layout.value(QStringLiteral("starts")).toList();
        const QVariantList widths = layout.value(QStringLiteral("widths")).toList();
        const QList<QQuickItem *> children = track->childItems();
        const auto strip = std::find_if(
            children.cbegin(), children.cend(), [](const QQuickItem *c) { return c->inherits("QQuickFlickable"); });
        // Skips the check when there is no strip or the chosen index falls outside either list.
        if (strip == children.cend() || current < 0 || current >= starts.size() || current >= widths.size())
            return;
        // Measures the segment against the strip's visible area. For example, start 120, width 80
        // and contentX 100 give 20..100; in a strip 90 wide, 100 exceeds 91.5 and is reported.
        const qreal left = starts[current].toReal() - (*strip)->property("contentX").toReal();
        const qreal right = left + widths[current].toReal();
        if (left < -kSlack || right > (*strip)->width() + kSlack)
            faults << QStringLiteral("chosen segment %1 of %2 is cut (%3..%4 in 0..%5)")
                          .arg(current)
                          .arg(where(track))
                          .arg(left)
                          .arg(right)
                          .arg((*strip)->width());
    }

    // Texts and chips below `item`, in scene coordinates, clipped to `clip`.
    static void marksIn(QQuickItem *item, QRectF clip, QList<Mark> &out)
    {
        // Uses the same visibility rule as visit(), but on the item's own opacity only.
        if (!item->isVisible() || item->opacity() < 0.01)
            return;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (isText(item) && !item->property("text").toString().trimmed().isEmpty()) {
            const QRectF seen = textRect(item).intersected(clip);
            if (seen.width() > kSlack && seen.height() > kSlack)
                out.append({item, seen});
        } else if (isChip(item) && rect.intersects(clip)) {
            out.append({item, rect.intersected(clip)});
        }
        if (item->clip())
            clip = clip.intersected(rect);
        for (QQuickItem *child : item->childItems())
            marksIn(child, clip, out);
    }

    // A button that floats over a list must leave the list's last row clear
    // once the list is scrolled to its end.
    void floatingButtons()
    {
        for (QQuickItem *list : std::as_const(lists)) {
            const QRectF area = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
            QList<QQuickItem *> over;
            for (QQuickItem *button : std::as_const(buttons)) {
                const QRectF b = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
                // A button counts as floating over a list when its box lies wholly inside the
                // list's box, neither one contains the other, and both are in the same popup or
                // both on the page.
                if (area.contains(b) && !within(button, list) && !within(list, button)
                    && popupOf(button) == popupOf(list))
                    over << button;
            }
            auto *content = list->property("contentItem").value<QQuickItem *>();
            if (over.isEmpty() || !content)
                continue;
            // Saved so that the list's scroll position can be restored once the check is done.
            const qreal was = list->property("contentY").toReal();
            // The rows that come into view may correct the list's estimated
            // height: scroll on until the end stays where it is, as a user would.
            for (int step = 0; step < 5; ++step) {
                // Computes the end position the same way as checkRest()'s upper bound.
                const qreal originY = list->property("originY").toReal();
                const qreal end = qMax(originY - list->property("topMargin").toReal(),
                    originY + list->property("contentHeight").toReal() + list->property("bottomMargin").toReal()
                        - list->height());
                // Stops once the list already rests at its end. The +1 on each side is needed
                // because qFuzzyCompare cannot compare values near zero.
                if (step > 0 && qFuzzyCompare(list->property("contentY").toReal() + 1, end + 1))
                    break;
                list->setProperty("contentY", end);
                // Forces a render, so that rows that scrolled into view are created and laid out
                // before the marks are gathered.
                win->grabWindow(); // lays out the rows that come into view
                QCoreApplication::processEvents();
            }
            QList<Mark> marks;
            // The marks are gathered afresh at the end position, clipped to the part of the list
            // inside the window.
            marksIn(content, area.intersected(window), marks);
            for (QQuickItem *button : std::as_const(over)) {
                const QRectF b = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
                for (const Mark &m : std::as_const(marks))
                    if (const QRectF both = m.rect.intersected(b); both.width() > kSlack && both.height() > kSlack) {
                        faults << QStringLiteral("%1 covers %2 at the end of %3")
                                      .arg(where(button), where(m.item), where(list));
                        // Reports each button at most once per list.
                        break;
                    }
            }
            list->setProperty("contentY", was);
        }
    }

    void overlaps()
    {
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            const QList<Mark> &marks = it.value();
            for (int i = 0; i < marks.size(); ++i)
                for (int j = i + 1; j < marks.size(); ++j) {
                    const Mark &a = marks[i];
                    const Mark &b = marks[j];
                    // An item nested in the other, such as a chip and its own label, is not
                    // counted as an overlap.
                    if (within(a.item, b.item) || within(b.item, a.item))
                        continue;
                    const QRectF both = a.rect.intersected(b.rect);
                    if (both.width() > kSlack && both.height() > kSlack)
                        faults << QStringLiteral("overlap in %1: %2 %3 and %4 %5")
                                      .arg(it.key() ? where(it.key()) : QStringLiteral("window"), where(a.item),
                                          rectText(a.rect), where(b.item), rectText(b.rect));
                }
        }
    }
};

} // namespace

bool looksLikeKey(const QString &text)
{
    // Matches lowercase words joined by underscores, such as "settings_title", but not "Settings"
    // or "title".
    static const QRegularExpression key(QStringLiteral("^[a-z][a-z0-9]*(_[A-Za-z0-9]+)+$"));
    // A key whose own text is the key ("or" in English) reads as a word.
    const app::I18n &i18n = app::services().i18n();
    // Text that is also a known translation key with a different translation also counts as a raw
    // key.
    return key.match(text).hasMatch() || (i18n.has(text) && i18n.t(text) != text);
}

QStringList auditLayout(QQuickWindow *window, QQuickItem *root)
{
    if (!window)
        return {QStringLiteral("no window")};
    // Without a root, the walk covers the whole window.
    if (!root)
        root = window->contentItem();
    Walk walk;
    walk.win = window;
    walk.window = QRectF(0, 0, window->width(), window->height());
    // The walk starts with the window as its clip, full opacity, no card and no sideways
    // scrolling.
    walk.visit(root, walk.window, 1.0, nullptr, false);
    // Overlaps are judged on the marks recorded at the current scroll. floatingButtons() then
    // moves each list and puts it back.
    walk.overlaps();
    walk.floatingButtons();
    // Removes duplicates, because the same fault message can be produced more than once during the
    // walk.
    walk.faults.removeDuplicates();
    return walk.faults;
}

} // namespace quillory::test
