#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace quillory::app {

class Navigator;

// What the files tab opens and waits for, so that its flows run the same
// with the real sheet and screen or with scripted answers.
class FilesDialogs {
public:
    virtual ~FilesDialogs() = default;
    // showSheetPicker: the picked value, or none.
    virtual QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString title, QVariant current) = 0;
    // Pushes the add screen and completes when it closes.
    virtual QCoro::Task<> addFiles(QString eventId, QString targetName) = 0;
};

// The kit's sheet over the window of `context`; the add screen is pushed on `nav`.
class KitFilesDialogs : public FilesDialogs {
public:
    KitFilesDialogs(QQuickItem *context, Navigator &nav)
        : m_context(context)
        , m_nav(nav)
    {
    }
    QCoro::Task<std::optional<QVariant>> pick(QVariantList options, QString title, QVariant current) override;
    QCoro::Task<> addFiles(QString eventId, QString targetName) override;

private:
    QPointer<QQuickItem> m_context;
    Navigator &m_nav;
};

} // namespace quillory::app
