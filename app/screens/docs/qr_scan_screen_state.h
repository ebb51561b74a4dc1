#pragma once

#include "image_picker.h"
#include "qr_scanner.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace quillory::app {

class AppServices;

// The QR scan screen of phone builds: reads a link from the live camera
// picture or from a photo (taken or chosen). The camera's controller lives
// exactly as long as this state.
class QrScanScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The device has a camera scanner.
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(bool torchOn READ torchOn NOTIFY torchChanged)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit QrScanScreenState(QObject *parent = nullptr);
    explicit QrScanScreenState(AppServices &services, QObject *parent = nullptr);
    ~QrScanScreenState() override;

    bool available() const { return m_controller->available(); }
    bool torchOn() const { return m_controller->torchOn(); }
    Q_INVOKABLE void toggleTorch() { m_controller->toggleTorch(); }
    Q_INVOKABLE void showPreview(QQuickItem *host) { m_controller->showPreview(host); }

    // A photo from `source`, analysed for codes.
    QCoro::Task<> photo(ImageSource source);
    // A text read from a code: a web link ends the scan.
    void found(const QString &text);

    Q_INVOKABLE QCoro::QmlTask takePhoto();
    Q_INVOKABLE QCoro::QmlTask fromPhoto();

signals:
    void torchChanged();
    // The accepted link; emitted once, after which nothing more is read.
    void linkFound(const QString &link);

private:
    void onDetected(const QList<ScannedCode> &codes);

    ImagePicker &m_imagePicker;
    std::shared_ptr<QrScanController> m_controller;
    bool m_done = false;
};

} // namespace quillory::app
