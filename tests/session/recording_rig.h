#pragma once

// The recording screen's world: the real LiveRecorder on the fake capture
// host and uploader, the fake clock, a fake cue and window, the fake service
// for the transcript and the finish, and the app's navigator in a window.

#include "announce.h"
#include "app_services.h"
#include "desktop_audio.h"
#include "desktop_window.h"
#include "navigation.h"
#include "notifications/nav_harness.h"
#include "recording/fake_capture_host.h"
#include "recording/fake_uploader.h"
#include "recording_screen_state.h"
#include "session_fixture.h"
#include "session_pages.h"
#include "ui/fake_window_backend.h"

#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTest>

namespace quillory::test {

// The cue: plays for `ms` on the app's clock (0: ends at once).
class TimedCue final : public app::CuePlayer {
public:
    explicit TimedCue(qint64 ms)
        : m_ms(ms)
    {
    }
    void setSource(const QUrl &) override {}
    void play() override
    {
        app::services().clock().singleShot(m_ms, this, [this] { emit completed(); });
    }

private:
    qint64 m_ms;
};

struct RecordingRig {
    SessionFixture fx;
    engine::BinaryMessenger messenger;
    FakeCaptureHost host{&messenger, &fx.clock};
    FakeUploader uploader{&fx.clock};
    FakeWakeLock wake;
    QTemporaryDir tmp;
    app::ChunkQueue queue{fx.clock, uploader, tmp.filePath(QStringLiteral("recordings"))};
    std::shared_ptr<FakeWindowBackend> window = std::make_shared<FakeWindowBackend>();
    std::shared_ptr<ScriptedSessionDialogs> dialogs = std::make_shared<ScriptedSessionDialogs>();
    // The cue's 8 s cap never comes first in these tests: its clock stays.
    FakeClock cap;
    NavHarness nav;
    QString sessionId;
    std::unique_ptr<QQmlComponent> blank;
    QPointer<QQuickItem> page;
    std::unique_ptr<app::RecordingScreenState> state;
    qint64 t0 = fx.clock.monotonicMs();

    RecordingRig()
    {
        app::services().desktopAudio().useMessenger(&messenger);
        app::services().desktopWindow().setBackend(window);
        app::services().announce().setClock(&cap);
        queue.setUser(fx.api.userId);
        sessionId = fx.addSession({{"title", "Weekly"}, {"status", "RECORDING"}});
    }
    ~RecordingRig()
    {
        if (state)
            state->dispose();
        state.reset();
        // A disposed recorder deletes itself once its clean-up ended; it uses
        // the clock and the queue until then.
        QTest::qWaitFor([this] { return queue.recorders().isEmpty(); });
        app::services().announce().reset();
        app::services().desktopWindow().reset();
        app::services().desktopAudio().useMessenger(nullptr);
        app::resetPlatformOverride();
    }

    // A cue of `cueMs` (negative: switched off).
    void cue(qint64 cueMs)
    {
        app::services().announce().setEnabled(cueMs >= 0);
        app::services().announce().setPlayerFactory(
            [cueMs] { return std::make_unique<TimedCue>(std::max<qint64>(0, cueMs)); });
    }

    // Shows the screen: a page on the navigator with the state behind it;
    // with `fromSessionPage`, above the session's own page.
    bool open(int startIdx = 0, double startSec = 0, bool fromSessionPage = false)
    {
        if (!nav.load())
            return false;
        if (fromSessionPage)
            app::navKey().push(app::sessionPageUrl(), app::sessionPageArgs(sessionId, QStringLiteral("Weekly")));
        blank = std::make_unique<QQmlComponent>(nav.view->engine());
        blank->setData("import QtQuick\nItem { objectName: \"recordingPage\" }", QUrl());
        app::navKey().push(QVariant::fromValue(blank.get()));
        page = NavHarness::top();
        state = std::make_unique<app::RecordingScreenState>();
        state->setRecorderDeps({&fx.clock, &queue, &wake});
        state->setDialogs(dialogs);
        state->setPage(page);
        state->setSession({{"id", sessionId}, {"title", "Weekly"}});
        state->setStartIdx(startIdx);
        state->setStartSec(startSec);
        state->open();
        return page != nullptr;
    }
    qint64 now() const { return fx.clock.monotonicMs() - t0; }
    QList<qint64> starts() const
    {
        QList<qint64> out;
        for (const auto &c : host.calls(QStringLiteral("start")))
            out.append(c.at - t0);
        return out;
    }
    int enterMiniCalls() const { return int(window->calls.count(QStringLiteral("topRight"))); }
    QList<fake::RecordedRequest> finishes() { return fx.svc().requests("POST", "/api/sessions/*/finish"); }
};

} // namespace quillory::test
