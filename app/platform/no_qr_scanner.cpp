// This desktop has no camera scanner: a phone build brings its own.
#include "qr_scanner.h"

#include "app_log.h"

#include <QLoggingCategory>

namespace quillory::app {
namespace {

// A controller with nothing behind it: there is no camera, the torch stays off and toggling does
// nothing, so torchChanged is never emitted.
class NoQrController final : public QrScanController {
public:
    bool available() const override { return false; }
    bool torchOn() const override { return false; }
    void toggleTorch() override {}
    void showPreview(QQuickItem *) override {}
    // Logs that scanning is unavailable and returns no codes for any image path.
    QCoro::Task<QList<ScannedCode>> analyzeImage(QString) override
    {
        qCInfo(lcQr) << "no QR scanner on this desktop";
        co_return QList<ScannedCode>{};
    }
};

class NoQrScanner final : public QrScanner {
public:
    // Each screen still gets its own controller, even though none can scan.
    std::unique_ptr<QrScanController> createController() override { return std::make_unique<NoQrController>(); }
};

} // namespace

std::unique_ptr<QrScanner> QrScanner::createDefault()
{
    return std::make_unique<NoQrScanner>();
}

} // namespace quillory::app
