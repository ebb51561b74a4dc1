#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quillory::app {
namespace {
class SystemClipboard final : public Clipboard {
public:
    void setText(const QString &text) override
    {
        if (QClipboard *board = QGuiApplication::clipboard())
            board->setText(text, QClipboard::Clipboard);
    }
};

Clipboard *&currentSlot()
{
    static Clipboard *slot = nullptr;
    return slot;
}
} // namespace

Clipboard &Clipboard::current()
{
    if (Clipboard *board = currentSlot())
        return *board;
    static SystemClipboard system;
    return system;
}

void Clipboard::setCurrent(Clipboard *clipboard)
{
    currentSlot() = clipboard;
}

} // namespace quillory::app
