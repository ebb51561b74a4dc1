#include "app_main.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <cmath>

using namespace quillory::app;

namespace {
// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QQuickItem *labelOf(QQuickItem *button)
{
    const QString text = button->property("text").toString();
    for (QQuickItem *item : button->findChildren<QQuickItem *>())
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return item;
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
        };
        for (const char *theme : {"light", "dark"})
            for (const auto &[name, qml] : variants)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(theme), QLatin1String(name))))
                    << QString::fromLatin1(theme) << qml;
    }
    void labelsReadOnTheirBackground()
    {
        QFETCH(QString, theme);
        QFETCH(QByteArray, button);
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
        if (QByteArray(QTest::currentDataTag()).endsWith("busy"))
            QMetaObject::invokeMethod(b, "clicked");
        QVERIFY(b->property("enabled").toBool() || b->property("busy").toBool());

        QQuickItem *label = labelOf(b);
        QVERIFY(label);
        const QColor fg = label->property("color").value<QColor>();
        QColor bg = b->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        if (bg.alpha() == 0) // outlined and text buttons sit on the page
            bg = scope->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        QCOMPARE(fg.alpha(), 255);
        QVERIFY2(contrast(fg, bg) >= 4.5,
            qPrintable(QStringLiteral("%1 on %2: %3").arg(fg.name(), bg.name()).arg(contrast(fg, bg), 0, 'f', 2)));
    }
};

QTEST_MAIN(TestButtonContrast)
#include "tst_button_contrast.moc"
