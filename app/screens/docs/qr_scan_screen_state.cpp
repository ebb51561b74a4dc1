/*
 * Reads a web link from QR codes, either as the camera controller reports them or from a photo the
 * image picker returns. Both paths end in found, which trims the text, rejects non-links with a
 * toast and accepts the first link only, after which m_done makes every later result ignored.
 * photo checks that the state still exists after each await, since the screen can close while a
 * photo is picked or analysed.
 */
#include "qr_scan_screen_state.h"

#include "app_services.h"
#include "doc_rules.h"
#include "i18n.h"
#include "qml_flow.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QPointer>

#include <optional>

namespace quillory::app {
namespace {
// The first code that carries text; codes without text are skipped, and a list with none gives
// nullopt.
std::optional<QString> firstText(const QList<ScannedCode> &codes)
{
    for (const ScannedCode &code : codes)
        if (code.text)
            return code.text;
    return std::nullopt;
}
} // namespace

QrScanScreenState::QrScanScreenState(QObject *parent)
    : QrScanScreenState(services(), parent)
{
}

QrScanScreenState::QrScanScreenState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_imagePicker(services.imagePicker())
    , m_controller(services.qrScanner().createController())
{
    connect(m_controller.get(), &QrScanController::detected, this, &QrScanScreenState::onDetected);
    connect(m_controller.get(), &QrScanController::torchChanged, this, &QrScanScreenState::torchChanged);
}

QrScanScreenState::~QrScanScreenState() = default;

void QrScanScreenState::onDetected(const QList<ScannedCode> &codes)
{
    if (const std::optional<QString> text = firstText(codes))
        found(*text);
}

QCoro::Task<> QrScanScreenState::photo(ImageSource source)
{
    QPointer<QrScanScreenState> self(this);
    QCoro::Task<PickedImage> picking = m_imagePicker.pickImage(source);
    const PickedImage image = co_await std::move(picking);
    // A cancelled or failed pick ends quietly, without a toast.
    if (!self || m_done || image.outcome != PickedImage::Outcome::Picked)
        co_return;
    // Kept alive here should the screen close while the photo is analysed.
    const std::shared_ptr<QrScanController> controller = m_controller;
    QCoro::Task<QList<ScannedCode>> analysing = controller->analyzeImage(image.path);
    const QList<ScannedCode> codes = co_await std::move(analysing);
    if (!self || m_done)
        co_return;
    if (const std::optional<QString> text = firstText(codes))
        found(*text);
    else
        toast(quillory::app::tr(QStringLiteral("qr_none_in_photo")), true);
}

void QrScanScreenState::found(const QString &text)
{
    if (m_done)
        return;
    const QString link = text.trimmed();
    if (!isWebLink(link)) {
        toast(quillory::app::tr(QStringLiteral("qr_not_link")), true);
        return;
    }
    // Set before the emit so a code detected while the link is handled is not accepted a second
    // time.
    m_done = true;
    emit linkFound(link);
}

QCoro::QmlTask QrScanScreenState::takePhoto()
{
    return qmlFlow(this, &QrScanScreenState::photo, ImageSource::Camera);
}

QCoro::QmlTask QrScanScreenState::fromPhoto()
{
    return qmlFlow(this, &QrScanScreenState::photo, ImageSource::Gallery);
}

} // namespace quillory::app
