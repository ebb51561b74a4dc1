/*
 * Backs Clipboard with Qt's application clipboard and writes text in clipboard mode.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quillory::app {
namespace {
class SystemClipboard final : public Clipboard {
public:
    void setText(const QString &text) override
    {
        // Without a clipboard object the text is dropped.
        if (QClipboard *board = QGuiApplication::clipboard())
            board->setText(text, QClipboard::Clipboard);
    }
};

} // namespace

std::unique_ptr<Clipboard> Clipboard::createDefault()
{
    return std::make_unique<SystemClipboard>();
}

} // namespace quillory::app
