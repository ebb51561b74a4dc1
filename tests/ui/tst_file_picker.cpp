/*
 * Tests the app's file picking over a real Qt Quick window. Each test function gets a fresh 480 x
 * 400... wait, 480 x 800 view from init with a plain Item page, destroyed in cleanup, while one
 * temporary folder lives for the whole run and holds the files the tests make. The tests drive Qt
 * Quick's drawn dialog by setting its selectedFile and invoking accept or reject on the
 * QQuickFileDialog, then wait for the picker's coroutine with awaitTask. QuickFilePicker is
 * checked on its own, wrapped in AskingFilePicker for the replace question, and the pure helpers
 * recordingFileOf and isRecordingFileName are checked with table data.
 */
#include "app_main.h"
#include "app_services.h"
#include "asking_file_picker.h"
#include "file_picker.h"
#include "i18n.h"
#include "quick_file_picker.h"
#include "recording_file_chooser.h"
#include "support/await_task.h"

#include <QCoroTask>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using Choice = RecordingFileChoice::Outcome;

Q_DECLARE_METATYPE(FilePick)

class TestFilePicker : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QQuickView> view;
    QQuickItem *page = nullptr;
    QTemporaryDir dir;

    // The file dialogs alive over the window.
    QList<QObject *> dialogs() const
    {
        QList<QObject *> out;
        for (QObject *o : view->findChildren<QObject *>())
            if (o->inherits("QQuickFileDialog"))
                out << o;
        return out;
    }
    // Qt Quick's own dialog drawn for `dialog` (no platform dialog offscreen).
    QObject *drawnDialog() const
    {
        QList<QObject *> all = view->findChildren<QObject *>();
        all += view->contentItem()->findChildren<QObject *>();
        for (QObject *o : all)
            if (o->inherits("QQuickFileDialogImpl"))
                return o;
        return nullptr;
    }
    QObject *confirmPopup() const
    {
        for (QObject *o : view->contentItem()->findChildren<QObject *>(QStringLiteral("confirmDialog")))
            if (o->property("opened").toBool())
                return o;
        return nullptr;
    }
    QString makeFile(const QString &name) const
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write("x") != 1)
            qFatal("cannot write a test file");
        return f.fileName();
    }
    static void clickIn(QObject *popup, const char *button)
    {
        QObject *b = popup->findChild<QObject *>(QString::fromLatin1(button));
        QVERIFY(b);
        QMetaObject::invokeMethod(b, "clicked");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(services().i18n().load(QStringLiteral("en")));
    }
    void init()
    {
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->resize(480, 800);
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl());
        page = qobject_cast<QQuickItem *>(component.create());
        QVERIFY(page);
        page->setParentItem(view->contentItem());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup()
    {
        delete page;
        page = nullptr;
        view.reset();
    }

    void openFilesHandsBackTheChosenFiles()
    {
        const QString file = makeFile(QStringLiteral("talk.m4a"));
        QuickFilePicker picker;
        QCoro::Task<FilePick> task = picker.openFiles(page);
        QTRY_COMPARE(dialogs().size(), 1);
        QObject *dlg = dialogs().first();
        QCOMPARE(dlg->property("fileMode").toInt(), 1); // several files
        QCOMPARE(dlg->property("parentWindow").value<QWindow *>(), view.get());
        // What a click on the file does in the dialog Qt Quick draws.
        QTRY_VERIFY(drawnDialog());
        QVERIFY(drawnDialog()->setProperty("selectedFile", QUrl::fromLocalFile(file)));
        QMetaObject::invokeMethod(dlg, "accept");
        const FilePick pick = awaitTask(std::move(task));
        QCOMPARE(pick.outcome, FilePick::Outcome::Picked);
        QCOMPARE(pick.urls, QList<QUrl>{QUrl::fromLocalFile(file)});
        QTRY_VERIFY(dialogs().isEmpty());
    }

    void openFilesCancelled()
    {
        QuickFilePicker picker;
        QCoro::Task<FilePick> task = picker.openFiles(page);
        QTRY_COMPARE(dialogs().size(), 1);
        QMetaObject::invokeMethod(dialogs().first(), "reject");
        QCOMPARE(awaitTask(std::move(task)).outcome, FilePick::Outcome::Cancelled);
        QTRY_VERIFY(dialogs().isEmpty());
    }

    void openFilesWithoutAWindowFails()
    {
        QuickFilePicker picker;
        QCOMPARE(awaitTask(picker.openFiles(nullptr)).outcome, FilePick::Outcome::Failed);
        QQuickItem loose; // in no window
        QCOMPARE(awaitTask(picker.openFiles(&loose)).outcome, FilePick::Outcome::Failed);
    }

    void saveAsSuggestsFolderNameAndFilter()
    {
        QuickFilePicker picker;
        SaveRequest request{
            QStringLiteral("Save summary"), dir.path(), QStringLiteral("minutes.pdf"), {QStringLiteral("PDF (*.pdf)")}};
        QCoro::Task<SaveTarget> task = picker.saveAs(page, request);
        QTRY_COMPARE(dialogs().size(), 1);
        QObject *dlg = dialogs().first();
        QCOMPARE(dlg->property("fileMode").toInt(), 2);
        QCOMPARE(dlg->property("title").toString(), QStringLiteral("Save summary"));
        QCOMPARE(dlg->property("currentFolder").toUrl(), QUrl::fromLocalFile(dir.path()));
        QCOMPARE(
            dlg->property("selectedFile").toUrl(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("minutes.pdf"))));
        QCOMPARE(dlg->property("nameFilters").toStringList(), QStringList{QStringLiteral("PDF (*.pdf)")});
        QMetaObject::invokeMethod(dlg, "accept");
        const SaveTarget target = awaitTask(std::move(task));
        QCOMPARE(target.outcome, SaveTarget::Outcome::Chosen);
        QCOMPARE(target.path, dir.filePath(QStringLiteral("minutes.pdf")));
        QVERIFY(confirmPopup() == nullptr); // a new file: nothing to ask
    }

    void saveAsAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("keep, then cancel") << false;
    }
    void saveAsAsksBeforeReplacing()
    {
        QFETCH(bool, replace);
        const QString existing = makeFile(QStringLiteral("old.pdf"));
        AskingFilePicker picker(std::make_unique<QuickFilePicker>(), services().i18n());
        QCoro::Task<SaveTarget> task = picker.saveAs(page, {{}, dir.path(), QStringLiteral("old.pdf"), {}});
        QTRY_COMPARE(dialogs().size(), 1);
        QMetaObject::invokeMethod(dialogs().first(), "accept");
        QTRY_VERIFY(confirmPopup());
        clickIn(confirmPopup(), replace ? "confirmButton" : "keepButton");
        if (!replace) {
            // Back in the dialog where the user was; cancelling it ends the save.
            QTRY_COMPARE(dialogs().size(), 1);
            QCOMPARE(dialogs().first()->property("selectedFile").toUrl(), QUrl::fromLocalFile(existing));
            QMetaObject::invokeMethod(dialogs().first(), "reject");
        }
        const SaveTarget target = awaitTask(std::move(task));
        QCOMPARE(target.outcome, replace ? SaveTarget::Outcome::Chosen : SaveTarget::Outcome::Cancelled);
        QCOMPARE(target.path, replace ? existing : QString());
        QFile f(existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("x")); // the picker itself never writes
    }

    // The platform's dialog alone only reports the file that is there.
    void saveAsReportsAnExistingFile()
    {
        const QString existing = makeFile(QStringLiteral("old.pdf"));
        QuickFilePicker picker;
        QCoro::Task<SaveTarget> task = picker.saveAs(page, {{}, dir.path(), QStringLiteral("old.pdf"), {}});
        QTRY_COMPARE(dialogs().size(), 1);
        QMetaObject::invokeMethod(dialogs().first(), "accept");
        const SaveTarget target = awaitTask(std::move(task));
        QCOMPARE(target.outcome, SaveTarget::Outcome::Exists);
        QCOMPARE(target.path, existing);
        QVERIFY(confirmPopup() == nullptr);
    }

    void recordingFileOfAPick_data()
    {
        const QUrl pdf = QUrl::fromLocalFile(QStringLiteral("/home/u/a.pdf"));
        const QUrl talk = QUrl::fromLocalFile(QStringLiteral("/home/u/talk.final.M4A"));
        const QUrl remote(QStringLiteral("https://example.org/remote.mp3"));
        QTest::addColumn<FilePick>("pick");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("cancelled") << FilePick{} << int(Choice::Cancelled) << QString() << QString();
        QTest::newRow("picked nothing") << FilePick{FilePick::Outcome::Picked, {}} << int(Choice::Cancelled)
                                        << QString() << QString();
        QTest::newRow("picker failed") << FilePick{FilePick::Outcome::Failed, {}} << int(Choice::PickerFailed)
                                       << QString() << QString();
        QTest::newRow("only a pdf") << FilePick{FilePick::Outcome::Picked, {pdf}} << int(Choice::NoneKept) << QString()
                                    << QString();
        QTest::newRow("pdf, then a recording in capitals")
            << FilePick{FilePick::Outcome::Picked, {pdf, talk}} << int(Choice::File)
            << QStringLiteral("/home/u/talk.final.M4A") << QStringLiteral("talk.final.M4A");
        QTest::newRow("first recording not local")
            << FilePick{FilePick::Outcome::Picked, {remote, talk}} << int(Choice::NotLocal) << QString()
            << QStringLiteral("remote.mp3");
    }
    void recordingFileOfAPick()
    {
        QFETCH(FilePick, pick);
        QFETCH(int, outcome);
        QFETCH(QString, path);
        QFETCH(QString, name);
        const RecordingFileChoice choice = recordingFileOf(pick);
        QCOMPARE(int(choice.outcome), outcome);
        QCOMPARE(choice.path, path);
        QCOMPARE(choice.name, name);
    }

    void recordingFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        for (const char *ext : {"mp3", "m4a", "wav", "aac", "ogg", "oga", "opus", "flac", "webm", "mp4", "mov", "m4v",
                 "mkv", "3gp", "amr", "caf"})
            QTest::newRow(ext) << QStringLiteral("x.") + QLatin1String(ext) << true;
        QTest::newRow("upper case") << "X.WAV" << true;
        QTest::newRow("no dot") << "mp3" << false;
        QTest::newRow("extension inside") << "a.mp3.txt" << false;
        QTest::newRow("pdf") << "a.pdf" << false;
        QTest::newRow("similar") << "a.mp33" << false;
    }
    void recordingFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QCOMPARE(isRecordingFileName(name), kept);
    }
};

QTEST_MAIN(TestFilePicker)
#include "tst_file_picker.moc"
