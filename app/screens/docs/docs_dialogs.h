#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>

#include <optional>

namespace quillory::app {

class FilePicker;
class Navigator;

// A file the picker handed back: its address and the size it reported
// (0 when unknown).
struct PickedFile {
    QUrl url;
    qint64 size = 0;
};

// What the documents panel asks the user, as awaitable answers, so that its
// flows run the same with the real dialogs or with scripted answers.
class DocsDialogs {
public:
    virtual ~DocsDialogs() = default;
    // Files of any type, several at once; empty when cancelled. Throws when
    // the picker fails.
    virtual QCoro::Task<QList<PickedFile>> pickFiles() = 0;
    // The link dialog: the field's trimmed text on "doc_fetch", none on "keep".
    virtual QCoro::Task<std::optional<QString>> askLink() = 0;
    // confirmDialog (danger style).
    virtual QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) = 0;
    // The Drive dialog: true only on "google_connect".
    virtual QCoro::Task<bool> askDrive() = 0;
    // Phone builds: the QR scan screen's link, or none.
    virtual QCoro::Task<std::optional<QString>> scanQr() = 0;
    // Phone builds: true when the user fetches the link that was found.
    virtual QCoro::Task<bool> confirmQrLink(QString link) = 0;
};

// The kit's dialogs over the window of `context` (an item of the panel); the
// QR scan screen is pushed on `nav`.
class KitDocsDialogs : public DocsDialogs {
public:
    KitDocsDialogs(QQuickItem *context, FilePicker &picker, Navigator &nav)
        : m_context(context)
        , m_picker(picker)
        , m_nav(nav)
    {
    }
    QCoro::Task<QList<PickedFile>> pickFiles() override;
    QCoro::Task<std::optional<QString>> askLink() override;
    QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) override;
    QCoro::Task<bool> askDrive() override;
    QCoro::Task<std::optional<QString>> scanQr() override;
    QCoro::Task<bool> confirmQrLink(QString link) override;

private:
    QPointer<QQuickItem> m_context;
    FilePicker &m_picker;
    Navigator &m_nav;
};

} // namespace quillory::app
