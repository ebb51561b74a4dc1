/*
 * Flags an input as a speakerphone or room system when its name contains a known word.
 */
#include "mic_device.h"

#include <QRegularExpression>

namespace quillory::app {

bool MicDevice::isConferenceName(const QString &name)
{
    // The match is a case-insensitive substring search.
    static const QRegularExpression pattern(
        QStringLiteral("jabra|poly|plantronics|speak|conference|yealink|anker|emeet|meeting|logitech group|rally"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

} // namespace quillory::app
