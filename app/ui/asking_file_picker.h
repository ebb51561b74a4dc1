#pragma once

#include "file_picker.h"

#include <memory>

namespace quillory::app {

class I18n;

// The platform's file dialogs with the app's question before a file is
// replaced: an existing choice brings "file_replace_title" over the page;
// replacing gives the path, keeping goes back to the dialog where the user
// left it. `i18n` outlives the picker.
class AskingFilePicker final : public FilePicker {
public:
    AskingFilePicker(std::unique_ptr<FilePicker> platform, I18n &i18n);

    QCoro::Task<FilePick> openFiles(QQuickItem *context) override;
    QCoro::Task<SaveTarget> saveAs(QQuickItem *context, SaveRequest request) override;

private:
    std::unique_ptr<FilePicker> m_platform;
    I18n &m_i18n;
};

} // namespace quillory::app
