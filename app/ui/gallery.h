#pragma once

#include <QStringList>

class QQuickView;

namespace quillory::app {

// Loads the component gallery into `view` when `args` contain "--gallery"
// (with "--gallery-only=light|dark" to show one brightness); returns
// whether it did, so start-up can skip the normal root view.
bool openGalleryIfRequested(QQuickView *view, const QStringList &args);

} // namespace quillory::app
