/*
 * Checks the theme service: icon fonts registered on first use, the exact colour of each role in
 * light and dark, the match between roles and the scheme buildTheme produces, and a QML subtree
 * that overrides the mode through C's attached theme property. init sets light mode before each
 * test function, because the mode is shared service state that a test may leave dark. The icon
 * font test must run first, since it checks that no font is registered before it asks for one.
 */
#include "app_main.h"
#include "app_services.h"
#include "color_roles.h"
#include "theme.h"

#include <QFile>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

using namespace quillory::app;

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void init() { services().theme().setMode(QStringLiteral("light")); }

    // First: no earlier test may have drawn an icon yet.
    void iconFontsRegisterOnFirstUse()
    {
        // Builds without the bundled font file skip the test rather than fail it.
        if (!QFile::exists(QStringLiteral(":/assets/fonts/material-icons.woff2")))
            QSKIP("icon fonts not bundled in this build");
        const auto registered
            = [](const QString &family) { return !family.isEmpty() && QFontDatabase::families().contains(family); };
        // The filled family is not registered until iconFamily is asked for it, and the outlined
        // family stays unregistered until iconOutlinedFamily is called.
        QVERIFY(!registered(QStringLiteral("Material Icons")));
        const QString filled = services().theme().iconFamily();
        QVERIFY(registered(filled));
        QVERIFY(!registered(QStringLiteral("Material Icons Outlined")));
        QVERIFY(services().theme().iconsAvailable());
        // A known icon name maps to one character; an unknown name gives an empty string.
        QCOMPARE(services().theme().glyph(QStringLiteral("check_circle")).size(), 1);
        QVERIFY(services().theme().glyph(QStringLiteral("no_such_icon")).isEmpty());
        const QString outlined = services().theme().iconOutlinedFamily();
        QVERIFY(registered(outlined));
        QVERIFY(outlined != filled);
    }

    void roles_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");
        // Each row gives a role's exact ARGB value in light and in dark; roles() compares rgba(),
        // so the alpha byte must match as well.
        QTest::newRow("accent") << int(Role::Accent) << 0xFF0E6B5Cu << 0xFF4FC2A9u;
        QTest::newRow("accentSoft") << int(Role::AccentSoft) << 0xFFDCEFE9u << 0xFF16332Cu;
        QTest::newRow("surface") << int(Role::Surface) << 0xFFFFFFFFu << 0xFF161E1Bu;
        QTest::newRow("sunk") << int(Role::Sunk) << 0xFFEAEEECu << 0xFF1D2723u;
        QTest::newRow("muted") << int(Role::Muted) << 0xFF5D6B66u << 0xFF95A39Eu;
        QTest::newRow("info") << int(Role::Info) << 0xFF2F56B5u << 0xFF8AA9F5u;
        QTest::newRow("infoSoft") << int(Role::InfoSoft) << 0xFFE2E9FBu << 0xFF1C2744u;
        QTest::newRow("warn") << int(Role::Warn) << 0xFFA86A00u << 0xFFE3A93Cu;
        QTest::newRow("warnSoft") << int(Role::WarnSoft) << 0xFFFBEFD6u << 0xFF3A2C10u;
        QTest::newRow("live") << int(Role::Live) << 0xFFC8412Fu << 0xFFF07A66u;
        QTest::newRow("liveSoft") << int(Role::LiveSoft) << 0xFFFBE3DFu << 0xFF3A1D18u;
        QTest::newRow("line") << int(Role::Line) << 0xFFD9DFDCu << 0xFF2A3632u;
    }
    void roles()
    {
        QFETCH(int, role);
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);
        // A bare QObject outside any QML scope, so C::dark can follow only the service-wide mode.
        QObject context;
        services().theme().setMode(QStringLiteral("light"));
        QVERIFY(!C::dark(services().theme(), &context));
        QCOMPARE(roleColor(Role(role), C::dark(services().theme(), &context)).rgba(), light);
        services().theme().setMode(QStringLiteral("dark"));
        QVERIFY(C::dark(services().theme(), &context));
        QCOMPARE(roleColor(Role(role), C::dark(services().theme(), &context)).rgba(), dark);
    }

    void rolesEqualTheirThemeSlots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rolesEqualTheirThemeSlots()
    {
        QFETCH(bool, dark);
        const SchemeColors s = buildTheme(dark);
        QCOMPARE(roleColor(Role::Accent, dark), s.primary);
        QCOMPARE(roleColor(Role::Surface, dark), s.surface);
        QCOMPARE(roleColor(Role::Live, dark), s.error);
        QCOMPARE(roleColor(Role::Line, dark), s.hairline);
        // The accent is the scheme's primary, and primary must equal the seed the scheme was built
        // from.
        QCOMPARE(s.primary, s.seed);
        // The generated roles follow Material's tone ladder.
        QVERIFY(dark ? s.surfaceContainerLow.lightness() < 60 : s.surfaceContainerLow.lightness() > 220);
        QVERIFY(dark ? s.onPrimaryContainer.lightness() > s.primaryContainer.lightness()
                     : s.onPrimaryContainer.lightness() < s.primaryContainer.lightness());
        QVERIFY(s.outline != s.hairline);
    }

    void subtreeOverride()
    {
        QQmlEngine engine;
        initAppLibrary(&engine);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Quillory
            Item {
                property alias scope: scope
                                Item {
                    id: scope
                    C.theme: "dark"
                    Item { id: child; property color a: C.accent; property bool d: C.dark }
                }
                property color outer: C.accent
                property color childAccent: child.a
                property bool childDark: child.d
            })",
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("childDark").toBool(), true);
        QCOMPARE(root->property("childAccent").value<QColor>(), roleColor(Role::Accent, true));
        QCOMPARE(root->property("outer").value<QColor>(), roleColor(Role::Accent, false));
        QObject *scope = root->property("scope").value<QObject *>();
        // Setting an empty theme on scope's attached object drops the override, so the child
        // follows the service mode again: light at first, then dark after setMode.
        qobject_cast<CAttached *>(qmlAttachedPropertiesObject<C>(scope))->setTheme(QString());
        QCOMPARE(root->property("childDark").toBool(), false);
        services().theme().setMode(QStringLiteral("dark"));
        QCOMPARE(root->property("childDark").toBool(), true);
        QCOMPARE(root->property("outer").value<QColor>(), roleColor(Role::Accent, true));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
