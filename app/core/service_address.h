#pragma once

#include <QString>
#include <QUrl>

namespace quillory::app {

// An address handed out by the service (a recording, a document, its view
// information and pages), resolved as a URL reference: an absolute http(s)
// address with a host stands for itself; a path (with its query) lies
// behind `origin`, which it can never leave; anything else (other schemes,
// "//host" references, texts that are no URL) is "": nothing to fetch.
QString serviceAddress(const QUrl &origin, const QString &address);

} // namespace quillory::app
