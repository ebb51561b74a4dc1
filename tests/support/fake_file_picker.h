#pragma once

// A file picker that answers what the test scripted, records each call and
// can keep a dialog "open" until the test answers it.

#include "app_services.h"
#include "file_picker.h"

#include <QCoroSignal>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

namespace quillory::test {

class FakeFilePicker : public app::FilePicker {
public:
    app::FilePick pick;
    app::SaveTarget save;
    // While true, each call waits for answer().
    bool hold = false;
    // Calls waiting for answer() right now.
    int waiting = 0;
    int opens = 0;
    QList<app::SaveRequest> saves;
    QPointer<QQuickItem> lastContext;

    // Picked files as the dialog would hand them back.
    static app::FilePick picked(const QList<QUrl> &urls) { return {app::FilePick::Outcome::Picked, urls}; }

    QCoro::Task<app::FilePick> openFiles(QQuickItem *context) override
    {
        ++opens;
        lastContext = context;
        co_await waitIfHeld();
        co_return pick;
    }
    QCoro::Task<app::SaveTarget> saveAs(QQuickItem *context, app::SaveRequest request) override
    {
        saves << request;
        lastContext = context;
        co_await waitIfHeld();
        co_return save;
    }
    // Closes the held dialogs with the scripted answers.
    void answer()
    {
        hold = false;
        m_gate.reset(); // its destroyed() wakes the waiting calls
    }

private:
    QCoro::Task<void> waitIfHeld()
    {
        if (!hold)
            co_return;
        if (!m_gate)
            m_gate = std::make_unique<QObject>();
        ++waiting;
        co_await qCoro(m_gate.get(), &QObject::destroyed);
        --waiting;
    }
    std::unique_ptr<QObject> m_gate;
};

// Makes `picker` the process-wide one for the guard's lifetime.
class UseFilePicker {
public:
    explicit UseFilePicker(app::FilePicker *picker) { app::services().setFilePicker(picker); }
    ~UseFilePicker() { app::services().setFilePicker(nullptr); }
    UseFilePicker(const UseFilePicker &) = delete;
    UseFilePicker &operator=(const UseFilePicker &) = delete;
};

} // namespace quillory::test
