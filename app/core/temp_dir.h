#pragma once

#include <QString>

namespace quillory::app {

// App's private per-user temporary directory: <system temp>/quillory-<uid>,
// created with mode 0700 when missing. Returns an empty string when the
// folder cannot be made safe (another owner, a symlink, not a directory),
// so that nothing is ever written where another local user can reach it.
QString privateTempDir();

// The same checks for a folder `name` directly inside `base` (tests).
QString privateTempDirIn(const QString &base, const QString &name);

// A service id reduced to one safe path component: [A-Za-z0-9_-] are kept,
// every other byte of the UTF-8 form becomes %XX ("." included, so "."
// and ".." cannot survive). Ordinary ids are unchanged.
QString pathSafeId(const QString &id);

} // namespace quillory::app
