// The files tab and the share sheet as the user sees and presses them.
#include "app_services.h"
#include "files_intent.h"
#include "files_tab_state.h"
#include "share_sheet_state.h"

#include "docs_view_fixture.h"
#include "shorthands.h"
#include "support/find_item.h"

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::DocsView;

class TestFilesView : public QObject {
    Q_OBJECT

    std::unique_ptr<DocsView> fx;

    QString t(const char *key) { return quillory::app::tr(QString::fromLatin1(key)); }
    QQuickItem *filesTab() const { return navKey().pages().value(0); }
    FilesTabState *tabState() const { return filesTab()->property("filesState").value<FilesTabState *>(); }
    QList<QQuickItem *> cards() const { return fx->allOfType("FileCard", filesTab()); }
    QString addEvent(const QString &name) { return fx->service.addEvent({{"name", name}}).value("id").toString(); }
    void addFile(const QString &name, const QJsonObject &more = {})
    {
        QJsonObject doc{{"name", name}, {"mime", "text/plain"}, {"creatorId", fx->userId}};
        for (auto it = more.begin(); it != more.end(); ++it)
            doc.insert(it.key(), it.value());
        fx->service.addDoc(doc);
    }
    QObject *openShareSheet(const QString &eventId)
    {
        fx->shareEvent(eventId, QStringLiteral("Weekly"));
        QObject *sheet = fx->openPopup("shareSheet");
        if (sheet)
            (void)QTest::qWaitFor([&] { return sheet->property("sheetState").value<ShareSheetState *>()->loaded(); });
        return sheet;
    }

    // Opens the share sheet and clicks it where one of `under` lies below:
    // the sheet stays, nothing opens. Closes the sheet with Escape.
    void clickSheetOver(const QString &eventId, const QList<QQuickItem *> &under)
    {
        QObject *sheet = openShareSheet(eventId);
        QVERIFY(sheet);
        QQuickItem *body = DocsView::popupItem(sheet);
        const QRectF area(body->mapToScene(QPointF(0, 0)), body->size());
        QQuickItem *covered = nullptr;
        for (QQuickItem *item : under)
            if (!covered && area.contains(fx->centreOf(item)))
                covered = item;
        QVERIFY2(covered, "nothing lies under the sheet");
        const int depth = navKey().depth();
        fx->clickAt(fx->centreOf(covered));
        QCoreApplication::processEvents();
        QCOMPARE(fx->shownPopups(), QStringList{"shareSheet"});
        QCOMPARE(navKey().depth(), depth);
        QTest::keyClick(fx->view.get(), Qt::Key_Escape);
        QTRY_COMPARE(fx->shownPopups(), QStringList{});
    }
    // Tab until `item` has the focus, its ring shows, then Enter.
    void tabToAndEnter(QQuickItem *item)
    {
        for (int i = 0; i < 20 && !item->hasActiveFocus(); ++i)
            QTest::keyClick(fx->view.get(), Qt::Key_Tab);
        QVERIFY2(item->hasActiveFocus(), "Tab never reached it");
        QVERIFY(item->property("visualFocus").toBool());
        QTest::keyClick(fx->view.get(), Qt::Key_Return);
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init() { fx = std::make_unique<DocsView>(); }
    void cleanup()
    {
        fx.reset();
        services().filesIntent().clear();
    }

    // A failed load shows its error with "retry"; the error stays while the
    // retry runs, then the list replaces it.
    void failedLoadOffersRetry()
    {
        addFile(QStringLiteral("a.txt"));
        addFile(QStringLiteral("b.txt"));
        fx->service.failNext("GET", "/api/docs/files", 1, 500);
        fx->load();
        QTRY_VERIFY(fx->named("filesError", filesTab()));
        QQuickItem *error = fx->named("filesError", filesTab());
        QVERIFY(!error->property("title").toString().isEmpty());
        QCOMPARE(error->property("title").toString(), tabState()->loadError());
        QCOMPARE(fx->allOfType("Spinner", filesTab()).size(), 0);

        fx->service.script("GET", "/api/docs/files", Step::stall());
        fx->click(fx->named("retry", filesTab()));
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/docs/files", 2));
        QVERIFY(fx->named("filesError", filesTab()));
        fx->service.releaseStalls();
        QTRY_COMPARE(cards().size(), 2);
        QVERIFY(!fx->named("filesError", filesTab()));
    }

    void emptyStates_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << "all"
                             << ""
                             << "files_none"
                             << "files_none_text";
        QTest::newRow("mine") << "mine"
                              << ""
                              << "files_none"
                              << "files_none_text";
        QTest::newRow("shared") << "shared"
                                << ""
                                << "files_none_shared"
                                << "files_none_shared_text";
        QTest::newRow("a search") << "shared"
                                  << "zzz"
                                  << "files_no_match"
                                  << "";
    }
    void emptyStates()
    {
        QFETCH(QString, scope);
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, text);
        fx->load();
        QTRY_VERIFY(fx->named("filesEmpty", filesTab()));
        // What a notification asks for: the scope and the search shown.
        services().filesIntent().set(query, scope);
        QTRY_COMPARE(tabState()->currentScope(), scope);
        QTRY_VERIFY(fx->named("filesEmpty", filesTab()));
        QQuickItem *empty = fx->named("filesEmpty", filesTab());
        QCOMPARE(empty->property("title").toString(), t(title.toLatin1().constData()));
        QCOMPARE(empty->property("text").toString(), text.isEmpty() ? QString() : t(text.toLatin1().constData()));
        QCOMPARE(fx->named("filesSearch", filesTab())->property("text").toString(), query);
        QVERIFY(fx->named("filesAdd", filesTab()));
    }

    // The menu shows only where the user may share; while it is open a
    // click beside it closes it and reaches nothing below.
    void shareMenu()
    {
        const QString eventId = addEvent(QStringLiteral("Weekly"));
        addFile(QStringLiteral("mine.txt"),
            {{"canShare", true}, {"eventId", eventId}, {"event", "Weekly"}, {"createdAt", "2026-02-02T10:00:00Z"}});
        addFile(QStringLiteral("theirs.txt"),
            {{"canShare", false}, {"eventId", eventId}, {"event", "Weekly"}, {"shared", true}, {"sharedBy", "Bo"},
                {"sharedVia", "event"}, {"createdAt", "2026-02-01T10:00:00Z"}});
        fx->load();
        QTRY_COMPARE(cards().size(), 2);
        QList<QQuickItem *> menus = fx->allNamed("shareMenu", filesTab());
        QCOMPARE(menus.size(), 1);
        QVERIFY(fx->named("shareMenu", cards()[0]));
        QVERIFY(fx->named("sharedPill", cards()[1]));
        QList<QQuickItem *> pills = fx->allNamed("sharedPill", filesTab());
        QCOMPARE(pills.size(), 1);

        fx->click(menus[0]);
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = [&]() -> QObject * {
            for (QObject *o : menus[0]->findChildren<QObject *>())
                if (o->inherits("QQuickMenu") && o->property("opened").toBool())
                    return o;
            return nullptr;
        }()));
        QQuickItem *otherEvent = fx->named("eventLink", cards()[1]);
        const int depth = navKey().depth();
        fx->click(otherEvent);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QVERIFY(!QTest::qWaitFor([&] { return navKey().depth() != depth; }, 500));

        // Once closed, the same link opens the event page.
        fx->click(otherEvent);
        QTRY_COMPARE(navKey().depth(), depth + 1);
        QVERIFY(quillory::test::isQmlType(fx->settledTop(), "EventDetailScreen"));
        QCOMPARE(navKey().current()->property("eventId").toString(), eventId);
    }

    // The sheet takes the clicks it gets: one on it where a control of the
    // tab lies below leaves that control alone; one beside it closes it and
    // goes no further.
    void shareSheetTakesItsClicks()
    {
        const QString eventId = addEvent(QStringLiteral("Weekly"));
        for (int i = 0; i < 6; ++i)
            addFile(QStringLiteral("file-%1.txt").arg(i));
        fx->load();
        QTRY_COMPARE(tabState()->model()->count(), 6);
        QObject *sheet = openShareSheet(eventId);
        QVERIFY(sheet);
        QQuickItem *body = DocsView::popupItem(sheet);
        const QRectF area(body->mapToScene(QPointF(0, 0)), body->size());

        QQuickItem *add = fx->named("filesAdd", filesTab());
        QVERIFY(area.contains(fx->centreOf(add)));
        fx->clickAt(fx->centreOf(add));
        QCoreApplication::processEvents();
        QCOMPARE(fx->shownPopups(), QStringList{"shareSheet"});
        QCOMPARE(navKey().depth(), 1);

        QQuickItem *card = cards().first();
        QVERIFY(!area.contains(fx->centreOf(card)));
        // A press beside a sheet just opened is held back a moment.
        QTRY_VERIFY_WITH_TIMEOUT(quillory::test::scrimsQuiet(fx->view.get()), 3000);
        fx->click(card);
        QTRY_COMPARE(fx->shownPopups(), QStringList{});
        QCoreApplication::processEvents();
        QCOMPARE(navKey().depth(), 1);
    }

    // An event link is a control: a click on a sheet that lies over it
    // leaves it alone; Tab reaches it, shows its ring, and Enter opens it.
    void eventLinkUnderASheetAndByKeys()
    {
        const QString eventId = addEvent(QStringLiteral("Weekly"));
        for (int i = 0; i < 6; ++i)
            addFile(QStringLiteral("file-%1.txt").arg(i), {{"eventId", eventId}, {"event", "Weekly"}});
        fx->load();
        QTRY_COMPARE(tabState()->model()->count(), 6);
        clickSheetOver(eventId, fx->allNamed("eventLink", filesTab()));
        if (QTest::currentTestFailed())
            return;
        tabToAndEnter(fx->named("eventLink", cards().first()));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(navKey().depth(), 2);
        QVERIFY(quillory::test::isQmlType(fx->settledTop(), "EventDetailScreen"));
    }

    // A session tile of the event page is a control too: a click on a
    // sheet over it leaves it alone; Tab reaches it and Enter opens it.
    void sessionTileUnderASheetAndByKeys()
    {
        const QString eventId = addEvent(QStringLiteral("Weekly"));
        for (int i = 0; i < 8; ++i)
            fx->service.addSession(eventId, {{"title", QStringLiteral("Session %1").arg(i)}, {"status", "DONE"}});
        fx->load();
        fx->open(QStringLiteral("event_detail/EventDetailScreen.qml"), {{"eventId", eventId}, {"name", "Weekly"}});
        QTRY_VERIFY(quillory::test::isQmlType(fx->settledTop(), "EventDetailScreen"));
        QQuickItem *page = fx->settledTop();
        QTRY_VERIFY(fx->allOfType("EventSessionTile", page).size() >= 3);
        clickSheetOver(eventId, fx->allOfType("EventSessionTile", page));
        if (QTest::currentTestFailed())
            return;
        tabToAndEnter(fx->allOfType("EventSessionTile", page).first());
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(navKey().depth(), 3);
    }

    // Adding from the field: the person shows in the list and the field
    // empties; a second Enter while the first add runs invites nobody more.
    void shareSheetAddsPeople()
    {
        const QString eventId = addEvent(QStringLiteral("Weekly"));
        fx->load();
        QObject *sheet = openShareSheet(eventId);
        QVERIFY(sheet);
        QQuickItem *body = DocsView::popupItem(sheet);
        auto *sheetState = sheet->property("sheetState").value<ShareSheetState *>();
        QCOMPARE(sheetState->heading(), quillory::app::tr("share_people", {{"n", "0"}}));
        QQuickItem *entry = fx->named("shareEntry", body);
        fx->click(entry);
        QTRY_VERIFY(entry->hasActiveFocus());
        fx->service.script("POST", "/api/events/*/members", Step::delay(300));
        for (const char ch : QByteArray("bo@example.com"))
            QTest::keyClick(fx->view.get(), ch);
        QTest::keyClick(fx->view.get(), Qt::Key_Return);
        QTest::keyClick(fx->view.get(), Qt::Key_Return);
        QTRY_COMPARE(sheetState->members().size(), 1);
        QTRY_COMPARE(entry->property("text").toString(), QString());
        QCOMPARE(fx->service.requests("POST", "/api/events/*/members").size(), 1);
        QCOMPARE(fx->allOfType("ShareMemberRow", body).size(), 1);
        QCOMPARE(sheetState->heading(), quillory::app::tr("share_people", {{"n", "1"}}));

        fx->click(fx->named("closeSheet", body));
        QTRY_COMPARE(fx->shownPopups(), QStringList{});
    }
};

QTEST_MAIN(TestFilesView)
#include "tst_files_view.moc"
