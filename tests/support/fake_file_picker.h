#pragma once

// A file picker that answers what the test scripted, records each call and
// can keep a dialog "open" until the test answers it.

#include "file_picker.h"

#include <QCoroSignal>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

namespace quillory::test {

class FakeFilePicker : public QObject, public app::FilePicker {
    Q_OBJECT
public:
    app::FilePick pick;
    app::SaveTarget save;
    // While true, each call waits for answer().
    bool hold = false;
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
    // Closes the held dialog with the scripted answer.
    void answer()
    {
        hold = false;
        emit answered();
    }

signals:
    void answered();
    void waiting();

private:
    QCoro::Task<void> waitIfHeld()
    {
        if (!hold)
            co_return;
        emit waiting();
        co_await qCoro(this, &FakeFilePicker::answered);
    }
};

// Makes `picker` the process-wide one for the guard's lifetime.
class UseFilePicker {
public:
    explicit UseFilePicker(app::FilePicker *picker) { app::FilePicker::setCurrent(picker); }
    ~UseFilePicker() { app::FilePicker::setCurrent(nullptr); }
    UseFilePicker(const UseFilePicker &) = delete;
    UseFilePicker &operator=(const UseFilePicker &) = delete;
};

} // namespace quillory::test
