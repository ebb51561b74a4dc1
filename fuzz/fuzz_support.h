#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace quillory::fuzz {

// The input as a reply body, decoded as the client decodes every reply
// (strict UTF-8, then JSON; undefined when it is neither).
QJsonValue replyOf(const uint8_t *data, size_t size);
// The input as text (invalid UTF-8 replaced, as a reply's text would not be).
QString textOf(const uint8_t *data, size_t size);
// Stops the run with `what` when a rule the parsers promise is broken.
void require(bool holds, const char *what);

} // namespace quillory::fuzz
