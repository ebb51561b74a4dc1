#pragma once

#include "api_transport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace quillory::app {

class ApiSignIn;

using RequestHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The headers of a request of `family`, in the one order that every request
// and every upload part sends them: User-Agent, Accept-Language, then for
// the standard family Authorization (while signed in), X-Timezone, X-Lang.
// `lang` is the interface language; `sentToken` gets the token they carry
// (left as it is for none).
RequestHeaders requestHeaders(const QByteArray &agent, ApiTransport::Family family, const ApiSignIn &signIn,
    const QString &timeZone, const QString &lang, QString &sentToken);

} // namespace quillory::app
