/*
 * Checks every button style and tinted status piece, in light and dark themes. Each label must be
 * drawn in an opaque colour with a contrast ratio of at least 4.5 against what lies behind it.
 * Each row wraps one piece in a ThemeScope set to the row's theme and finds the label item. It
 * then takes the colour behind the label and measures with the shared contrast helper.
 */
#include "app_main.h"
#include "contrast.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace quillory::app;
using quillory::test::contrast;

namespace {
// The text of a button or tinted piece (its `text`, else its one text that
// is not an icon).
QQuickItem *labelOf(QQuickItem *piece)
{
    const QString text = piece->property("text").toString();
    // Returns the first match in findChildren order. When `text` is empty, any item showing text
    // qualifies, e.g. a StatusBadge whose label comes from its status.
    for (QQuickItem *item : piece->findChildren<QQuickItem *>()) {
        const QString shown = item->property("text").toString();
        // Icon glyphs are text items too, so class names starting with "Icon" are skipped.
        if (item->inherits("QQuickText") && (text.isEmpty() ? !shown.isEmpty() : shown == text)
            && !QByteArray(item->metaObject()->className()).startsWith("Icon"))
            return item;
    }
    return nullptr;
}
} // namespace

class TestButtonContrast : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QQuickView> view;

private slots:
    void init()
    {
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->resize(400, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup() { view.reset(); }

    void labelsReadOnTheirBackground_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QByteArray>("button");
        const QList<std::pair<const char *, QByteArray>> variants = {
            {"filled", "AppButton { text: \"Sign in\" }"},
            {"filled icon", "AppButton { text: \"Sign in\"; iconName: \"login\" }"},
            {"outlined", "AppButton { text: \"Sign in\"; outlined: true }"},
            {"text", "AppButton { text: \"Sign in\"; flat: true }"},
            {"async filled", "AsyncButton { text: \"Send\"; task: function() {} }"},
            {"async busy", "AsyncButton { text: \"Send\"; task: function() { return new Promise(function() {}) } }"},
            {"async danger", "AsyncButton { text: \"Delete\"; color: C.live; task: function() {} }"},
            {"async outlined", "AsyncButton { text: \"Send\"; outlined: true; task: function() {} }"},
            // The tinted pieces with text on their own soft background.
            {"error banner", "Banner2 { text: \"Wrong\" }"},
            {"warning banner", "Banner2 { text: \"Wrong\"; warn: true }"},
            {"recording pill", "StatusBadge { status: \"RECORDING\" }"},
            {"failed pill", "StatusBadge { status: \"FAILED\" }"},
            {"done pill", "StatusBadge { status: \"DONE\" }"},
            {"queued pill", "StatusBadge { status: \"QUEUED\" }"},
            {"new pill", "StatusBadge { status: \"NEW\" }"},
            {"working pill", "StatusBadge { status: \"TRANSCRIBING\" }"},
        };
        // Every variant is run in both themes. Data tags read like "dark async busy".
        for (const char *theme : {"light", "dark"})
            for (const auto &[name, qml] : variants)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(theme), QLatin1String(name))))
                    << QString::fromLatin1(theme) << qml;
    }
    void labelsReadOnTheirBackground()
    {
        QFETCH(QString, theme);
        QFETCH(QByteArray, button);
        // An id is inserted just after the first brace so the scope can alias the piece. E.g.
        // "AppButton { text: ..." becomes "AppButton { id: b; text: ...".
        button.insert(button.indexOf('{') + 1, " id: b;");
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Quillory\nThemeScope { width: 400; height: 300; theme: \""
                + theme.toLatin1() + "\"\n property alias button: b\n" + button + "\n}",
            QUrl());
        auto *scope = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(scope, qPrintable(component.errorString()));
        scope->setParentItem(view->contentItem());
        auto *b = scope->property("button").value<QQuickItem *>();
        QVERIFY(b);
        // In the busy row, the click starts a promise that never settles, so the label is measured
        // while running.
        if (QByteArray(QTest::currentDataTag()).endsWith("busy"))
            QMetaObject::invokeMethod(b, "clicked");
        // A running button is not enabled, so either state lets the row go on.
        QVERIFY(b->property("enabled").toBool() || b->property("busy").toBool());

        // A piece whose label cannot be found fails here rather than passing unmeasured.
        QQuickItem *label = labelOf(b);
        QVERIFY(label);
        const QColor fg = label->property("color").value<QColor>();
        auto *box = b->property("background").value<QQuickItem *>();
        QColor bg = (box ? box : b)->property("color").value<QColor>(); // a pill is its own box
        if (bg.alpha() == 0) // outlined and text buttons sit on the page
            bg = scope->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        // A translucent label would blend with whatever is under it, so only fully opaque text
        // counts.
        QCOMPARE(fg.alpha(), 255);
        // The failure message shows both colour names and the ratio with two decimals.
        QVERIFY2(contrast(fg, bg) >= 4.5,
            qPrintable(QStringLiteral("%1 on %2: %3").arg(fg.name(), bg.name()).arg(contrast(fg, bg), 0, 'f', 2)));
    }
};

QTEST_MAIN(TestButtonContrast)
#include "tst_button_contrast.moc"
