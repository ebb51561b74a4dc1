#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QQuickItem;

namespace quillory::app {

// One code the scanner found. A code may carry no text (binary content).
struct ScannedCode {
    std::optional<QString> text;
};

// The camera scanner of one screen: created with the screen and released
// with it, which turns the camera (and its light) off.
class QrScanController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // False where the device has no camera scanner (this desktop): the live
    // picture stays empty and nothing is ever detected.
    virtual bool available() const = 0;
    virtual bool torchOn() const = 0;
    virtual void toggleTorch() = 0;
    // Shows the live camera picture filling `host`, where there is one.
    virtual void showPreview(QQuickItem *host) = 0;
    // The codes in a still image (a local file), in the order found; empty
    // when it holds none or cannot be read. Never throws.
    virtual QCoro::Task<QList<ScannedCode>> analyzeImage(QString path) = 0;

signals:
    // Codes in the live picture; repeats while a code stays in view.
    void detected(const QList<quillory::app::ScannedCode> &codes);
    void torchChanged();
};

// The platform's QR scanner (phone builds).
class QrScanner {
public:
    virtual ~QrScanner() = default;
    virtual std::unique_ptr<QrScanController> createController() = 0;

    // The implementation of this desktop.
    static std::unique_ptr<QrScanner> createDefault();
};

} // namespace quillory::app
