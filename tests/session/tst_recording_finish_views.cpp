// The real recording screen and session page in a window when chunks wait:
// the stop's drain says how far it got, a finish kept behind the chunks is
// shown on the session page until it went, the mini bar shows the backlog
// and leaves no tooltip behind, and a session this computer recorded before
// a crash is shown as its own and continues after every index it knows.
#include "app_services.h"
#include "i18n.h"
#include "recording/chunk_store.h"
#include "recording_view_rig.h"
#include "session_detail_screen_state.h"

#include <QDir>
#include <QJsonObject>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

#include "shorthands.h"
#include <algorithm>

using namespace quillory;
using namespace quillory::app;
using namespace quillory::test;

namespace {

// Visible, of non-zero size, and inside the window.
bool drawn(QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0 || !item->window())
        return false;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF win(0, 0, item->window()->width(), item->window()->height());
    return win.contains(r);
}

QPoint centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The navigator has no page sliding in or out.
bool settled(QQuickItem *root)
{
    if (!root)
        return false;
    if (QByteArray(root->metaObject()->className()).startsWith("NavStack"))
        return !root->property("busy").toBool();
    const QList<QQuickItem *> children = root->childItems();
    return std::all_of(children.begin(), children.end(), [](QQuickItem *c) { return settled(c); });
}

QString t(const char *key, const QVariantMap &params = {})
{
    return app::tr(QString::fromLatin1(key), params);
}

bool toolTipShown(QQuickItem *item)
{
    return QQmlProperty::read(item, QStringLiteral("ToolTip.visible"), qmlContext(item)).toBool();
}

} // namespace

class TestRecordingFinishViews : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewRig> rig;

    void outage() { rig->fx.svc().failNext("POST", "/api/sessions/*/chunks", 100000, 503); }
    ChunkQueue &queue() { return services().chunkQueue(); }
    QList<fake::RecordedRequest> finishes() { return rig->fx.svc().requests("POST", "/api/sessions/*/finish"); }
    SessionDetailScreenState *pageState() const
    {
        QQuickItem *page = NavHarness::top();
        return page ? page->property("pageState").value<SessionDetailScreenState *>() : nullptr;
    }
    QQuickItem *onPage(const char *name) const
    {
        QQuickItem *page = NavHarness::top();
        return page ? page->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }

private slots:
    void initTestCase()
    {
        services().i18n().load(QStringLiteral("en"));
        QVERIFY(stateDir.isValid());
        qputenv("XDG_STATE_HOME", stateDir.path().toLocal8Bit());
    }
    void init() { rig = std::make_unique<ViewRig>(); }
    void cleanup() { rig.reset(); }

    // Stopped offline: "0 of 3 sent" while the drain runs, then the page says
    // the finish waits, and the finish goes once the chunks are in.
    void stopOfflineKeepsTheFinish()
    {
        outage();
        rig->cue(-1);
        QVERIFY(rig->open());
        QVERIFY(rig->startFull());
        rig->run(61000);
        QTRY_COMPARE(rig->state()->recorderOrNull()->pendingCount(), 2);
        QQuickItem *stop = rig->item("stopButton");
        QVERIFY(drawn(stop));
        QTest::mouseClick(rig->nav.view.get(), Qt::LeftButton, {}, centre(stop));
        rig->run(2000);
        QQuickItem *drain = rig->item("drainText");
        QTRY_VERIFY(drawn(drain));
        QCOMPARE(drain->property("text").toString(), t("rec_draining", {{"i", 0}, {"n", 3}}));
        QVERIFY(!rig->item("stopButton")->isEnabled());

        QVERIFY(rig->untilReplaced());
        QCOMPARE(finishes().size(), 0);
        QCOMPARE(rig->fx.toasts.message(), t("rec_finish_later", {{"n", 3}}));
        QVERIFY(!rig->fx.toasts.error());
        SessionDetailScreenState *state = pageState();
        QVERIFY(state);
        QTRY_VERIFY(state->loaded());
        QCOMPARE(state->liveCard(), QStringLiteral("finishing"));
        QQuickItem *text = onPage("liveText");
        QTRY_VERIFY(drawn(text));
        QCOMPARE(text->property("text").toString(), t("rec_finish_later", {{"n", 3}}));
        QVERIFY(!text->property("text").toString().contains(QLatin1String("another device")));
        // Finishing it again or recording more would break the kept finish.
        QVERIFY(!shown(onPage("continueHere")));
        QVERIFY(!shown(onPage("finishNow")));

        rig->fx.svc().clearScripts();
        for (int i = 0; i < 100 && finishes().isEmpty(); ++i)
            rig->run(500);
        QCOMPARE(finishes().size(), 1);
        QCOMPARE(finishes().first().json().value("durationSec").toInt(), 61);
        QCOMPARE(rig->fx.svc().chunks(rig->sessionId).size(), 3);
        // The page looks again once its finish went.
        QTRY_COMPARE(state->body(), QStringLiteral("working"));
        QTRY_VERIFY(shown(onPage("waitCard")));
    }

    // The mini bar shows the backlog of an outage; stopping from it leaves
    // no tooltip behind once the full view is back.
    void miniBarBacklogAndTooltip()
    {
        outage();
        rig->cue(-1);
        QVERIFY(rig->open());
        rig->step();
        QTRY_VERIFY(rig->state()->mini());
        QQuickItem *pending = rig->item("miniPending");
        QVERIFY(pending);
        QVERIFY(!pending->isVisible());
        rig->run(61000);
        QTRY_VERIFY(drawn(pending));
        QCOMPARE(pending->property("text").toString(), t("rec_pending", {{"n", 2}}));

        QQuickItem *stop = rig->item("miniStop");
        QVERIFY(drawn(stop));
        // The offscreen platform reports no hover effects; a desktop has them.
        stop->setProperty("hoverEnabled", true);
        rig->nav.view->grabWindow();
        QTest::mouseMove(rig->nav.view.get(), centre(stop));
        QTRY_VERIFY(toolTipShown(stop));
        QTest::mouseClick(rig->nav.view.get(), Qt::LeftButton, {}, centre(stop));
        QTRY_VERIFY(!rig->state()->mini());
        QTRY_VERIFY(!toolTipShown(stop));
        QVERIFY(rig->state()->stopping());
        QVERIFY(rig->untilReplaced());
    }

    // Reached with Tab, the mini bar's Stop draws its focus ring; Space stops.
    void miniStopShowsItsFocus()
    {
        rig->cue(-1);
        QVERIFY(rig->open());
        rig->step();
        QTRY_VERIFY(rig->state()->mini());
        QQuickItem *stop = rig->item("miniStop");
        QTRY_VERIFY(drawn(stop));
        QQuickItem *ring = stop->findChild<QQuickItem *>(QStringLiteral("focusRing"));
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());
        const QRect around = stop->mapRectToScene(QRectF(-4, -4, stop->width() + 8, stop->height() + 8)).toRect();
        const QImage before = rig->nav.view->grabWindow().copy(around);
        for (int i = 0; i < 8 && !stop->hasActiveFocus(); ++i)
            QTest::keyClick(rig->nav.view.get(), Qt::Key_Tab);
        QVERIFY(stop->hasActiveFocus());
        QVERIFY(ring->isVisible());
        QTRY_VERIFY(rig->nav.view->grabWindow().copy(around) != before);
        QTest::keyClick(rig->nav.view.get(), Qt::Key_Space);
        QTRY_VERIFY(rig->state()->stopping());
        QVERIFY(rig->untilReplaced());
    }

    // After a crash: the page says the session was recorded here (never "on
    // another device"), how many chunks still go, and "Continue here" starts
    // after every index this computer knows, sent or on disk.
    void crashedSessionIsThisComputers()
    {
        outage();
        rig->fx.svc().setSessionDetail(rig->sessionId,
            segs({{0, 0, 30, "Hello"}, {1, 30, 60, "again"}, {2, 60, 90, "and more"}}), QJsonValue::Null);
        const QString dir = queue().sessionDir(rig->sessionId);
        QVERIFY(!dir.isEmpty());
        chunk_store::mark(dir, rig->sessionId, rig->fx.api.userId, 4);
        QFile audio(chunk_store::chunkPath(dir, 5));
        QVERIFY(audio.open(QIODevice::WriteOnly));
        audio.write(QByteArray(4000, 'a'));
        audio.close();
        QVERIFY(chunk_store::writeJson(chunk_store::recordPath(audio.fileName()),
            {{"session", rig->sessionId}, {"idx", 5}, {"start", 150}, {"user", rig->fx.api.userId}}));
        queue().setUser(rig->fx.api.userId); // a start finds it
        QCOMPARE(queue().pending(rig->sessionId), 1);

        QVERIFY(rig->nav.load());
        navKey().push(sessionPageUrl(), sessionPageArgs(rig->sessionId, QStringLiteral("Weekly")));
        SessionDetailScreenState *state = pageState();
        QVERIFY(state);
        QTRY_VERIFY(state->loaded());
        QCOMPARE(state->liveCard(), QStringLiteral("here"));
        QQuickItem *text = onPage("liveText");
        QTRY_VERIFY(drawn(text));
        QCOMPARE(text->property("text").toString(),
            t("rec_here_text") + QLatin1Char(' ') + t("rec_here_waiting", {{"n", 1}}));
        QQuickItem *go = onPage("continueHere");
        QTRY_VERIFY(settled(rig->nav.view->rootObject()));
        rig->nav.view->grabWindow();
        QVERIFY(drawn(go));
        QVERIFY(drawn(onPage("finishNow")));

        rig->fx.svc().clearScripts();
        QTest::mouseClick(rig->nav.view.get(), Qt::LeftButton, {}, centre(go));
        QTRY_VERIFY(NavHarness::topIs("RecordingScreen"));
        QCOMPARE(NavHarness::top()->property("startIdx").toInt(), 6);
        rig->page = NavHarness::top();
        rig->step();
        QTRY_COMPARE(rig->host.count(QStringLiteral("openFile")), 1);
        QVERIFY(rig->host.calls(QStringLiteral("openFile"))
                    .first()
                    .args.toMap()
                    .value(QStringLiteral("path"))
                    .toString()
                    .endsWith(QLatin1String("/c6.m4a")));
        for (int i = 0; i < 40 && rig->fx.svc().chunks(rig->sessionId).isEmpty(); ++i)
            rig->run(500);
        QCOMPARE(rig->fx.svc().chunks(rig->sessionId).size(), 1); // c5 went meanwhile
        QCOMPARE(rig->fx.svc().chunks(rig->sessionId).first().idx, 5);
    }

private:
    QTemporaryDir stateDir;
};

QTEST_MAIN(TestRecordingFinishViews)
#include "tst_recording_finish_views.moc"
