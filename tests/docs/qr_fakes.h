#pragma once

// A camera scanner and an image picker that answer as the test scripted,
// for the QR scan screen of phone builds.

#include "app_services.h"
#include "image_picker.h"
#include "qr_scanner.h"

#include <QCoroSignal>
#include <QHash>
#include <QPointer>
#include <QQueue>
#include <QQuickItem>

namespace quillory::test {

class FakeQrScanner;

class FakeQrController final : public app::QrScanController {
    Q_OBJECT

public:
    explicit FakeQrController(FakeQrScanner *scanner)
        : m_scanner(scanner)
    {
    }
    bool available() const override { return true; }
    bool torchOn() const override { return m_torch; }
    void toggleTorch() override
    {
        m_torch = !m_torch;
        emit torchChanged();
    }
    void showPreview(QQuickItem *host) override { previewHost = host; }
    QCoro::Task<QList<app::ScannedCode>> analyzeImage(QString path) override;

    // The camera sees `codes`.
    void see(const QList<app::ScannedCode> &codes) { emit detected(codes); }
    // Ends a held analysis.
    void release() { emit released(); }

    QPointer<QQuickItem> previewHost;

signals:
    void released();

private:
    FakeQrScanner *m_scanner;
    bool m_torch = false;
};

class FakeQrScanner final : public app::QrScanner {
public:
    // The codes in each photo, by its path; any other photo holds none.
    QHash<QString, QList<app::ScannedCode>> photos;
    QStringList analysed;
    // While true, an analysis waits for the controller's release().
    bool hold = false;
    int created = 0;
    QPointer<FakeQrController> last;

    std::unique_ptr<app::QrScanController> createController() override
    {
        ++created;
        auto controller = std::make_unique<FakeQrController>(this);
        last = controller.get();
        return controller;
    }
};

inline QCoro::Task<QList<app::ScannedCode>> FakeQrController::analyzeImage(QString path)
{
    FakeQrScanner *scanner = m_scanner;
    scanner->analysed << path;
    if (scanner->hold)
        co_await qCoro(this, &FakeQrController::released);
    co_return scanner->photos.value(path);
}

class FakeImagePicker final : public app::ImagePicker {
public:
    QQueue<app::PickedImage> answers;
    QList<app::ImageSource> asked;

    QCoro::Task<app::PickedImage> pickImage(app::ImageSource source) override
    {
        asked << source;
        co_return answers.isEmpty() ? app::PickedImage{} : answers.dequeue();
    }
};

// Makes the fakes the process-wide ones for the guard's lifetime.
class UseQrFakes {
public:
    UseQrFakes(app::QrScanner *scanner, app::ImagePicker *picker)
    {
        app::services().setQrScanner(scanner);
        app::services().setImagePicker(picker);
    }
    ~UseQrFakes()
    {
        app::services().setQrScanner(nullptr);
        app::services().setImagePicker(nullptr);
    }
    UseQrFakes(const UseQrFakes &) = delete;
    UseQrFakes &operator=(const UseQrFakes &) = delete;
};

} // namespace quillory::test
