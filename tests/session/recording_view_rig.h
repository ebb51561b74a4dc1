#pragma once

// The recording screen as the app makes it, in a real window: its recorder
// on the process's own queue, clock and wake lock, chunks over real HTTP to
// the fake service, the capture host and the window faked at their
// boundaries.
#include "app_services.h"
#include "desktop_window.h"
#include "live_recorder.h"
#include "platform_info.h"
#include "recording_rig.h"
#include "recording_screen_state.h"
#include "session_pages.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlExpression>
#include <QTest>

namespace quillory::test {

using HostReply = FakeCaptureHost::Reply;
using namespace app;

// The screen as the app makes it: its recorder on the process's queue, clock
// and wake lock, the capture host and the window faked at their boundaries.
struct ViewRig {
    SessionFixture fx;
    engine::BinaryMessenger messenger;
    FakeCaptureHost host{&messenger, &fx.clock};
    FakeWakeLock wake;
    std::shared_ptr<FakeWindowBackend> window = std::make_shared<FakeWindowBackend>();
    // The cue's 8 s cap never comes first in these tests: its clock stays.
    FakeClock cap;
    NavHarness nav;
    QString sessionId;
    QPointer<QQuickItem> page;

    ViewRig()
    {
        services().desktopAudio().useMessenger(&messenger);
        services().desktopWindow().setBackend(window);
        services().announce().setClock(&cap);
        services().setWakeLock(&wake);
        services().chunkQueue().setUser(fx.api.userId);
        host.setInputs(QVariantList{QVariantMap{{"id", 1}, {"name", "Desk Mic"}, {"isDefault", true}}});
        sessionId = fx.addSession({{"title", "Weekly"}, {"status", "RECORDING"}, {"source", "LIVE"}});
    }
    ~ViewRig()
    {
        while (host.releaseOne()) {}
        nav.view.reset();
        (void)QTest::qWaitFor([] { return services().chunkQueue().recorders().isEmpty(); });
        // Chunks of this test leave the queue with their user, and their
        // files go: the next test's session has the same id.
        services().chunkQueue().setUser({});
        // A retry wait or an upload in flight ends on this test's clock.
        for (int i = 0; i < 100 && services().chunkQueue().running(); ++i)
            run(500);
        QDir(services().chunkQueue().root()).removeRecursively();
        services().announce().reset();
        services().desktopWindow().reset();
        services().desktopAudio().useMessenger(nullptr);
        services().setWakeLock(nullptr);
    }

    void cue(qint64 ms)
    {
        services().announce().setEnabled(ms >= 0);
        services().announce().setPlayerFactory([ms] { return std::make_unique<TimedCue>(std::max<qint64>(0, ms)); });
    }
    bool open()
    {
        if (!nav.load())
            return false;
        navKey().push(recordingScreenUrl(), recordingScreenArgs({{"id", sessionId}, {"title", "Weekly"}}, 0, 0));
        page = NavHarness::top();
        return page && state();
    }
    RecordingScreenState *state() const
    {
        return page ? page->property("screenState").value<RecordingScreenState *>() : nullptr;
    }
    QQuickItem *item(const char *name) const
    {
        return page ? page->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }
    // A colour role of the theme, as the views read it.
    QColor role(const char *name) const
    {
        QQmlExpression e(qmlContext(page), page, QStringLiteral("C.") + QLatin1String(name));
        return e.evaluate().value<QColor>();
    }
    void step() { fx.clock.advance(0); }
    // Moves the fake clock in small steps, letting requests over real HTTP
    // answer on the way (their time-outs run on the same clock).
    void run(qint64 ms)
    {
        for (qint64 done = 0; done < ms; done += 250) {
            fx.clock.advance(std::min<qint64>(250, ms - done));
            QTest::qWait(2);
        }
    }
    // Runs the clock until the stopped screen was replaced by the session page.
    bool untilReplaced()
    {
        for (int i = 0; i < 600 && !NavHarness::topIs("SessionDetailScreen"); ++i)
            run(250);
        return NavHarness::topIs("SessionDetailScreen");
    }
    // Started and shown in the full view.
    bool startFull()
    {
        step();
        if (!QTest::qWaitFor([this] { return !state()->starting(); }))
            return false;
        state()->expand();
        return QTest::qWaitFor([this] { return !state()->mini(); });
    }
};

inline bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}
inline bool enabled(QQuickItem *item)
{
    return item && item->isEnabled();
}

} // namespace quillory::test
