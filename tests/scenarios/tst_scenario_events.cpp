// The events tab and the event page with each of its tabs, in Thai and
// English, on the demo account: what a user opens and presses, and what the
// window then shows.
#include "app_world.h"

#include "event_detail_screen_state.h"
#include "events_screen_state.h"
#include "i18n.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace quillory::app;
using namespace quillory::test;

class TestScenarioEvents : public QObject {
    Q_OBJECT

    // Shows tab `index` of the event page by pressing its label.
    static bool showTab(AppWorld &w, EventDetailScreenState *state, int index)
    {
        // The label is found by the text it shows, so it must be visible in the tab strip. The
        // wait then checks that the state really switched tabs, not just that something was
        // pressed.
        if (!w.clickText(state->tabLabels().value(index)))
            return false;
        return QTest::qWaitFor([state, index] { return state->currentTab() == index; }) && w.settle();
    }

private slots:
    void eventsTab_data() { addLanguageRows(); }
    void eventsTab()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(1));
        // The meeting's title comes from the seeded data, so it is the same Thai text in both
        // languages.
        QVERIFY(w.waitForText(QStringLiteral("ประชุมทีมผลิตภัณฑ์ประจำสัปดาห์")));
        w.snap(QStringLiteral("events-") + lang);
        QVERIFY_LAYOUT(w.window());
        // The new-event button opens the form sheet.
        QVERIFY(w.click(QStringLiteral("newEvent")));
        QVERIFY(w.settle());
        // The sheet counts as open as soon as any popup shows. It is closed again before the world
        // is torn down.
        QVERIFY(!shownPopups(*w.view).isEmpty());
        QVERIFY_LAYOUT(w.window());
        closePopups(*w.view);
    }

    // Every tab of an event with sessions and of a single meeting.
    void eventPageTabs_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("past");
        QTest::addColumn<int>("tabs");
        for (const QString lang : {QStringLiteral("th"), QStringLiteral("en")}) {
            // The quarterly review is reached through the events history, where it has four tabs.
            // The weekly meeting is upcoming and has three.
            QTest::addRow("event %s", qPrintable(lang))
                << lang << QStringLiteral("Quarterly Business Review Q4") << true << 4;
            QTest::addRow("meeting %s", qPrintable(lang))
                << lang << QStringLiteral("ประชุมทีมผลิตภัณฑ์ประจำสัปดาห์") << false << 3;
        }
    }
    void eventPageTabs()
    {
        QFETCH(QString, lang);
        QFETCH(QString, event);
        QFETCH(bool, past);
        QFETCH(int, tabs);
        AppWorld w(lang);
        QVERIFY(w.started);
        EventDetailScreenState *state = w.openEvent(event, past);
        QVERIFY(state);
        QCOMPARE(state->tabCount(), tabs);
        // For example, the meeting in English gives "event-3-en-", followed by the tab number. The
        // tab count in the name keeps the event's shots apart from the meeting's.
        const QString shot = QStringLiteral("event-%1-%2-").arg(tabs).arg(lang);
        w.snap(shot + QLatin1Char('0'));
        QVERIFY_LAYOUT(w.window());
        // Tab 0 is already shown when the page opens, so the loop starts at tab 1.
        for (int tab = 1; tab < tabs; ++tab) {
            QVERIFY(showTab(w, state, tab));
            w.snap(shot + QString::number(tab));
            QVERIFY_LAYOUT(w.window());
        }
    }

    // The documents tab lists the event's documents with the actions, and a
    // card opens its preview.
    void documentsTab_data() { addLanguageRows(); }
    void documentsTab()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        EventDetailScreenState *state = w.openEvent(QStringLiteral("Quarterly Business Review Q4"), true);
        QVERIFY(state);
        QVERIFY(showTab(w, state, 3));
        QVERIFY(w.waitForText(QStringLiteral("QBR-Q4-slides.pdf")));
        QVERIFY(w.find(QStringLiteral("tileUpload")));
        QVERIFY(w.find(QStringLiteral("tileLink")));
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
        w.snap(QStringLiteral("docs-") + lang);

        // Upload a picked file.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("agenda.pdf"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.4\n");
        out.close();
        // Pressing the upload tile hands the app this file from the fake picker, with no dialog.
        w.picker.pick = FakeFilePicker::picked({QUrl::fromLocalFile(file)});
        QVERIFY(w.click(QStringLiteral("tileUpload")));
        QVERIFY(w.svc.waitForRequestsOnLoop("POST", QStringLiteral("/api/docs/upload"), 1));
        QVERIFY(w.waitForText(QStringLiteral("agenda.pdf")));

        // Import a link.
        QVERIFY(w.click(QStringLiteral("tileLink")));
        QQuickItem *field = w.waitFor(QStringLiteral("linkField"));
        QVERIFY(field);
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
        QVERIFY(w.click(field));
        for (const QChar c : QStringLiteral("https://example.org/brief.pdf"))
            QTest::keyClick(w.window(), c.toLatin1());
        QVERIFY(w.click(QStringLiteral("confirmButton")));
        QVERIFY(w.svc.waitForRequestsOnLoop("POST", QStringLiteral("/api/docs/import"), 1));
        QVERIFY(w.waitForText(QStringLiteral("brief.pdf")));
        // Only the first recorded import is checked; its JSON body must carry the URL exactly as
        // typed.
        const auto import = w.svc.requests("POST", QStringLiteral("/api/docs/import")).constFirst();
        QCOMPARE(import.json().value("url").toString(), QStringLiteral("https://example.org/brief.pdf"));

        // Delete the first document, once confirmed.
        QVERIFY(w.settle());
        // From here, "confirmButton" is looked up among the visible items, newest popup first, so
        // it reaches the delete confirmation and not an earlier sheet.
        QVERIFY(w.click(QStringLiteral("deleteDoc")));
        QTRY_VERIFY(!shownPopups(*w.view).isEmpty());
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
        QVERIFY(w.click(QStringLiteral("confirmButton")));
        // The document's id is not known here, so the path is matched with * in its place.
        QVERIFY(w.svc.waitForRequestsOnLoop("DELETE", QStringLiteral("/api/docs/*"), 1));
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());

        // The preview of a PDF.
        QVERIFY(w.clickText(QStringLiteral("QBR-Q4-slides.pdf")));
        QTRY_VERIFY(AppWorld::topIs("DocPreviewScreen"));
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
    }
};

QTEST_MAIN(TestScenarioEvents)
#include "tst_scenario_events.moc"
