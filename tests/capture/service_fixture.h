/*
 * Builds a BinaryMessenger with a MethodChannel on it and gives a FakeBackend, after an optional
 * setUp, to a DesktopAudio service, together with a clock read from nowMs. Registering the service
 * on the messenger lets call() reach it through the channel. Tests keep the raw backend pointer
 * and counters to script and inspect it.
 */
#pragma once

// A fresh capture service per test function, on the fake sound system and a
// fake clock for the mixer's liveness.
#include "capture/desktop_audio.h"
#include "channel_client.h"
#include "fake_backend.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

struct ServiceFixture {
    using DesktopAudio = quillory::host::DesktopAudio;
    using Mixer = quillory::host::Mixer;

    // messenger is declared before channel, so it already exists when channel is built from
    // messenger.get().
    std::unique_ptr<quillory::engine::BinaryMessenger> messenger
        = std::make_unique<quillory::engine::BinaryMessenger>();
    quillory::engine::MethodChannel channel{messenger.get(), QStringLiteral("quillory/desktop_audio")};
    FakeBackend *backend = nullptr; // owned by the service
    std::shared_ptr<FakeBackend::Counters> counters;
    // The clock starts at 3,600,000 ms, one hour past the time point's epoch; advance moves it
    // forward.
    std::shared_ptr<std::atomic<std::int64_t>> nowMs = std::make_shared<std::atomic<std::int64_t>>(3'600'000);
    std::shared_ptr<DesktopAudio> service;

    explicit ServiceFixture(const std::function<void(FakeBackend &)> &setUp = {})
    {
        auto fake = std::make_unique<FakeBackend>();
        if (setUp)
            setUp(*fake);
        // The raw pointer and counters are taken before fake is moved into the service.
        backend = fake.get();
        counters = fake->counters;
        // The clock keeps its own shared_ptr to the counter, so it stays valid for as long as the
        // service holds the clock.
        auto clock = [now = nowMs] { return Mixer::TimePoint() + std::chrono::milliseconds(now->load()); };
        service = std::make_shared<DesktopAudio>(std::move(fake), clock);
        DesktopAudio::registerWith(messenger.get(), service);
    }
    ChannelReply call(const QString &method, const QVariant &args = {}) { return callChannel(channel, method, args); }
    void advance(std::chrono::milliseconds by) { *nowMs += by.count(); }
};
