// The file dialogs as drawn in a real window (Qt Quick's own dialog: the
// offscreen platform offers no other): in the interface language, Qt's own
// texts included; a save dialog that says so, starting in the documents
// folder with the name filled in; opening where the last pick ended, else
// in the music folder; the app's colours in light and dark; and an error
// when the typed place cannot be written.
#include "app_main.h"
#include "app_services.h"
#include "color_roles.h"
#include "color_scheme.h"
#include "desktop_dialogs.h"
#include "i18n.h"
#include "quick_file_picker.h"
#include "share_sheet.h"
#include "support/await_task.h"
#include "support/fake_clock.h"
#include "support/find_item.h"
#include "support/test_services.h"
#include "theme.h"
#include "toast_queue.h"
#include "ui/contrast.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillory::app;
using namespace quillory::test;

namespace {
// HOME for the whole run, set before the application reads it.
QTemporaryDir &home()
{
    static QTemporaryDir dir;
    return dir;
}

QQuickItem *itemWithText(QQuickItem *in, const QString &text)
{
    if (!in)
        return nullptr;
    if (in->inherits("QQuickText") && in->property("text").toString() == text && in->isVisible())
        return in;
    for (QQuickItem *child : in->childItems())
        if (QQuickItem *hit = itemWithText(child, text))
            return hit;
    return nullptr;
}
QList<QQuickItem *> buttonsIn(QQuickItem *in)
{
    QList<QQuickItem *> out;
    if (!in)
        return out;
    if (in->inherits("QQuickAbstractButton") && in->parentItem() && in->parentItem()->parentItem() && in->isVisible())
        out << in;
    for (QQuickItem *child : in->childItems())
        out += buttonsIn(child);
    return out;
}
} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
    std::optional<TestServices> m_services;
    std::unique_ptr<QQuickView> view;
    QQuickItem *page = nullptr;

    // Qt Quick's own dialog, once open.
    QObject *drawnDialog() const
    {
        QList<QObject *> all = view->findChildren<QObject *>();
        all += view->contentItem()->findChildren<QObject *>();
        for (QObject *o : all)
            if (o->inherits("QQuickFileDialogImpl") && o->property("opened").toBool())
                return o;
        return nullptr;
    }
    QObject *fileDialog() const
    {
        for (QObject *o : view->findChildren<QObject *>())
            if (o->inherits("QQuickFileDialog"))
                return o;
        return nullptr;
    }
    static QQuickItem *popupItem(QObject *popup)
    {
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        return content ? content->parentItem() : nullptr;
    }
    // The button box's buttons of the drawn dialog, by their text.
    static QStringList buttonTexts(QObject *dialog)
    {
        QStringList out;
        auto *footer = dialog->property("footer").value<QQuickItem *>();
        for (QQuickItem *b : buttonsIn(footer))
            if (b->inherits("QQuickButton"))
                out << b->property("text").toString();
        return out;
    }
    void showPage()
    {
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->resize(1000, 700);
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Quillory\nThemeScope { anchors.fill: parent }", QUrl());
        page = qobject_cast<QQuickItem *>(component.create());
        QVERIFY(page);
        page->setParentItem(view->contentItem());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    QString documents() const { return home().filePath(QStringLiteral("Documents")); }
    QString music() const { return home().filePath(QStringLiteral("Music")); }

private slots:
    void init()
    {
        m_services.emplace();
        QDir(home().path()).mkpath(QStringLiteral("Documents"));
        QDir(home().path()).mkpath(QStringLiteral("Music"));
    }
    void cleanup()
    {
        delete page;
        page = nullptr;
        view.reset();
        m_services.reset();
    }

    // Qt's own texts follow the interface language and switch with it:
    // Qt's catalogues where the system has them, the string tables for Thai.
    void toolkitTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("th") << "th" << QStringLiteral("ยกเลิก") << QStringLiteral("ชื่อไฟล์");
        QTest::newRow("en") << "en" << QStringLiteral("Cancel") << QStringLiteral("File name");
        QTest::newRow("de") << "de" << QStringLiteral("Abbrechen") << QStringLiteral("Dateiname");
        QTest::newRow("ja") << "ja" << QStringLiteral("キャンセル") << QStringLiteral("ファイル名");
        QTest::newRow("zh") << "zh" << QStringLiteral("取消") << QStringLiteral("文件名");
    }
    void toolkitTextsFollowTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, cancel);
        QFETCH(QString, fileName);
        QVERIFY(services().i18n().load(lang));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QCOMPARE(QCoreApplication::translate("FileDialog", "File name"), fileName);
        QVERIFY(services().i18n().load(lang == QLatin1String("en") ? QStringLiteral("th") : QStringLiteral("en")));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != cancel);
    }

    // "Save as…": a save dialog in the language and the theme, in the
    // documents folder with the name filled in.
    void saveDialogAsDrawn_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("mode");
        for (const char *lang : {"th", "en", "de"})
            for (const char *mode : {"light", "dark"})
                QTest::addRow("%s %s", lang, mode) << QString::fromLatin1(lang) << QString::fromLatin1(mode);
    }
    void saveDialogAsDrawn()
    {
        QFETCH(QString, lang);
        QFETCH(QString, mode);
        QVERIFY(services().i18n().load(lang));
        services().theme().setMode(mode);
        showPage();
        QCOMPARE(saveFolder(), documents());
        QFile old(QDir(documents()).filePath(QStringLiteral("old.pdf")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QuickFilePicker picker;
        SaveRequest request{services().i18n().t(QStringLiteral("save_as_title")), saveFolder(),
            QStringLiteral("minutes.pdf"), {QStringLiteral("PDF (*.pdf)")}};
        QCoro::Task<SaveTarget> task = picker.saveAs(page, request);
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = drawnDialog()));
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(documents()));
        QQuickItem *box = popupItem(dialog);
        QVERIFY(box);
        QVERIFY(QRectF(0, 0, view->width(), view->height())
                    .contains(box->mapRectToScene(QRectF(0, 0, box->width(), box->height()))));

        const QStringList buttons = buttonTexts(dialog);
        QVERIFY2(buttons.contains(services().i18n().t(QStringLiteral("save"))), qPrintable(buttons.join('|')));
        QVERIFY2(
            buttons.contains(QCoreApplication::translate("QPlatformTheme", "Cancel")), qPrintable(buttons.join('|')));
        QVERIFY(!buttons.contains(QCoreApplication::translate("QPlatformTheme", "Open")));
        QVERIFY(itemWithText(box, QCoreApplication::translate("FileDialog", "File name")));
        QQuickItem *nameField = findItem(box, QStringLiteral("fileNameTextField"));
        QVERIFY(nameField && nameField->isVisible());
        QCOMPARE(nameField->property("text").toString(), QStringLiteral("minutes.pdf"));

        // The app's colours: its surface behind the theme's text.
        const ColorScheme *scheme = C::scheme(services().theme(), page);
        const QColor surface = scheme->property("surface").value<QColor>();
        const QColor text = nameField->property("color").value<QColor>();
        QVERIFY2(contrast(text, surface) >= 4.5, qPrintable(text.name() + QLatin1Char(' ') + surface.name()));
        const QImage frame = view->grabWindow();
        const QPointF inside = box->mapToScene(QPointF(box->width() - 6, box->height() / 2));
        const QColor drawn = frame.pixelColor(inside.toPoint() * frame.devicePixelRatio());
        QVERIFY2(std::abs(drawn.lightness() - surface.lightness()) <= 6,
            qPrintable(drawn.name() + QLatin1Char(' ') + surface.name()));
        // The folder bar too (Qt draws it white of its own).
        QQuickItem *bar = nullptr;
        for (QQuickItem *item : view->findChildren<QQuickItem *>())
            if (QByteArray(item->metaObject()->className()).startsWith("FolderBreadcrumbBar"))
                bar = item;
        QVERIFY(bar);
        const QPointF inBar = bar->mapToScene(QPointF(bar->width() - 6, bar->height() / 2));
        const QColor barDrawn = frame.pixelColor(inBar.toPoint() * frame.devicePixelRatio());
        QVERIFY2(std::abs(barDrawn.lightness() - surface.lightness()) <= 6, qPrintable(barDrawn.name()));

        // The selected file's row reads on its background.
        QQuickItem *list = findItem(box, QStringLiteral("fileDialogListView"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 1);
        list->setProperty("currentIndex", 0);
        QQuickItem *row = findItem(list, QStringLiteral("fileDialogDelegate0"));
        QVERIFY(row);
        QTRY_VERIFY(row->property("highlighted").toBool());
        const QColor rowBack = row->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        QQuickItem *rowText = itemWithText(row, QStringLiteral("old.pdf"));
        QVERIFY(rowText);
        const QColor rowInk = rowText->property("color").value<QColor>();
        QVERIFY2(contrast(rowInk, rowBack) >= 4.5, qPrintable(rowInk.name() + QLatin1Char(' ') + rowBack.name()));

        QMetaObject::invokeMethod(fileDialog(), "reject");
        QCOMPARE(awaitTask(std::move(task)).outcome, SaveTarget::Outcome::Cancelled);
        services().theme().setMode(QStringLiteral("light"));
    }

    // Opening starts in the music folder, then where the last pick ended.
    void openStartsInTheLastFolder()
    {
        QVERIFY(services().i18n().load(QStringLiteral("th")));
        showPage();
        QuickFilePicker picker;
        QCoro::Task<FilePick> first = picker.openFiles(page);
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = drawnDialog()));
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(music()));
        const QStringList buttons = buttonTexts(dialog);
        QVERIFY2(buttons.contains(services().i18n().t(QStringLiteral("qt_open"))), qPrintable(buttons.join('|')));

        const QString folder = home().filePath(QStringLiteral("talks"));
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(QStringLiteral("a.m4a")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        file.close();
        QVERIFY(dialog->setProperty("selectedFile", QUrl::fromLocalFile(file.fileName())));
        QMetaObject::invokeMethod(fileDialog(), "accept");
        QCOMPARE(awaitTask(std::move(first)).outcome, FilePick::Outcome::Picked);
        QTRY_VERIFY(!fileDialog());

        QCoro::Task<FilePick> second = picker.openFiles(page);
        QTRY_VERIFY((dialog = drawnDialog()));
        QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(folder));
        QMetaObject::invokeMethod(fileDialog(), "reject");
        QCOMPARE(awaitTask(std::move(second)).outcome, FilePick::Outcome::Cancelled);
        QCOMPARE(picker.openFolder(), folder);
    }

    // A typed absolute path where nothing can be written: reported as such,
    // naming it, not as cancelled and not as saved.
    void unwritablePlaceIsAnError()
    {
        QVERIFY(services().i18n().load(QStringLiteral("en")));
        showPage();
        QTemporaryDir source;
        QFile pdf(source.filePath(QStringLiteral("minutes.pdf")));
        QVERIFY(pdf.open(QIODevice::WriteOnly) && pdf.write("%PDF") == 4);
        pdf.close();
        // The app's own sheet, over the app's own file picker.
        QCoro::Task<ShareResult> sharing = services().shareSheet().shareFile(
            pdf.fileName(), QStringLiteral("application/pdf"), QString(), QPointer<QQuickItem>(page));
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = drawnDialog()));
        const QString target = QStringLiteral("/proc/quillory-none/minutes.pdf");
        QVERIFY(dialog->setProperty("selectedFile", QUrl::fromLocalFile(target)));
        QMetaObject::invokeMethod(fileDialog(), "accept");
        const ShareResult result = awaitTask(std::move(sharing));
        QCOMPARE(result.outcome, ShareResult::Outcome::Unwritable);
        QCOMPARE(result.path, target);
        QVERIFY(!QFile::exists(target));
    }

    void portalThemeWhereTheDesktopOffersIt_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("portal");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<QString>("theme");
        QTest::newRow("desktop with the portal") << ""
                                                 << "GNOME" << true << true << "xdgdesktopportal";
        QTest::newRow("user's own theme") << "kde"
                                          << "KDE" << true << true << "";
        QTest::newRow("no desktop session") << ""
                                            << "" << true << true << "";
        QTest::newRow("no portal") << ""
                                   << "XFCE" << false << true << "";
        QTest::newRow("no Qt portal theme") << ""
                                            << "GNOME" << true << false << "";
    }
    void portalThemeWhereTheDesktopOffersIt()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, desktop);
        QFETCH(bool, portal);
        QFETCH(bool, plugin);
        QFETCH(QString, theme);
        QTemporaryDir root;
        const QDir dir(root.path());
        if (portal) {
            dir.mkpath(QStringLiteral("share/dbus-1/services"));
            QFile f(dir.filePath(QStringLiteral("share/dbus-1/services/org.freedesktop.portal.Desktop.service")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (plugin) {
            dir.mkpath(QStringLiteral("plugins/platformthemes"));
            QFile f(dir.filePath(QStringLiteral("plugins/platformthemes/libqxdgdesktopportal.so")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env;
        if (!chosen.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), chosen);
        if (!desktop.isEmpty())
            env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        QCOMPARE(desktopDialogTheme(env, {dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("share"))},
                     dir.filePath(QStringLiteral("plugins"))),
            theme);
    }
};

int main(int argc, char **argv)
{
    if (!home().isValid())
        return 1;
    qputenv("HOME", home().path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home().path() + QStringLiteral("/.config")).toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_MUSIC_DIR");
    QGuiApplication app(argc, argv);
    TestFileDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_file_dialogs.moc"
