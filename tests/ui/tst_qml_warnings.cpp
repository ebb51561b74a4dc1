// The check that every app test carries: a warning that the app's own QML
// prints fails the running test function; other warnings do not.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

class TestQmlWarnings : public QObject {
    Q_OBJECT

    // Creates a component at `url` that warns once it is complete.
    static void warnFrom(const QUrl &url)
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { Component.onCompleted: console.warn(\"probe\") }", url);
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
    }

private slots:
    void appQmlWarningFails()
    {
        QEXPECT_FAIL("", "the app's own QML warned", Continue);
        warnFrom(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/ui/Probe.qml")));
    }
    void otherQmlWarningPasses() { warnFrom(QUrl(QStringLiteral("qrc:/elsewhere/Probe.qml"))); }
    void appQmlBindingErrorFails()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property int n: undefinedName }",
            QUrl(QStringLiteral("qrc:/qt/qml/Quillory/ui/Broken.qml")));
        QEXPECT_FAIL("", "the app's own QML warned", Continue);
        std::unique_ptr<QObject> made(component.create());
    }
};

QTEST_MAIN(TestQmlWarnings)
#include "tst_qml_warnings.moc"
