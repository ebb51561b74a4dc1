#pragma once

#include "file_picker.h"

#include <QString>
#include <QVariantMap>

namespace quillory::app {

// QtQuick.Dialogs' FileDialog created over the main window: the desktop's
// own dialog where the platform theme offers one (portal or GTK), else the
// one Qt Quick draws itself. Awaited through its accepted/rejected signals,
// never a nested event loop, so polls and replies keep running normally.
// Opening starts in the folder of the last file picked (this run), else the
// music folder, else home.
class QuickFilePicker final : public FilePicker {
public:
    QCoro::Task<FilePick> openFiles(QQuickItem *context) override;
    QCoro::Task<SaveTarget> saveAs(QQuickItem *context, SaveRequest request) override;
    // Where the next openFiles() starts.
    QString openFolder() const;

private:
    QString m_lastFolder;
};

} // namespace quillory::app
