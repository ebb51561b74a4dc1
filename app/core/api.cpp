/*
 * Builds the client's two shared parts: the sign-in state over the secret store and preferences,
 * and a transport over the origin, that sign-in, the language and the clock. It passes them to
 * each API area base, keeps both, and re-emits the sign-in's signals as the client's own.
 */
#include "api.h"

namespace quillory::app {

struct Api::Parts {
    std::unique_ptr<ApiSignIn> signIn;
    std::unique_ptr<ApiTransport> transport;

    static Parts make(
        QUrl origin, std::unique_ptr<SecretStore> secrets, Prefs &prefs, const I18n &language, Clock &clock)
    {
        Parts parts;
        // The sign-in is made first because the transport is built over a reference to it.
        parts.signIn = std::make_unique<ApiSignIn>(std::move(secrets), prefs);
        parts.transport = std::make_unique<ApiTransport>(std::move(origin), *parts.signIn, language, clock);
        return parts;
    }
};

Api::Api(QUrl origin, std::unique_ptr<SecretStore> secrets, Prefs &prefs, const I18n &language, Clock &clock,
    QObject *parent)
    : Api(Parts::make(std::move(origin), std::move(secrets), prefs, language, clock), parent)
{
}

// Parts are made in the delegating constructor so the objects exist before the bases, which are
// built ahead of the members, take references to them. Moving the unique_ptrs into the members
// does not move the objects themselves, so those references stay valid.
Api::Api(Parts parts, QObject *parent)
    : QObject(parent)
    , ApiAuth(*parts.transport, *parts.signIn)
    , ApiEvents(*parts.transport)
    , ApiSessions(*parts.transport)
    , ApiTasks(*parts.transport)
    , ApiDocs(*parts.transport)
    , ApiPeople(*parts.transport)
    , m_signIn(std::move(parts.signIn))
    , m_transport(std::move(parts.transport))
{
    connect(m_signIn.get(), &ApiSignIn::signedInChanged, this, &Api::signedInChanged);
    connect(m_signIn.get(), &ApiSignIn::userChanged, this, &Api::userChanged);
    connect(m_signIn.get(), &ApiSignIn::stateStored, this, &Api::stateStored);
}

Api::~Api() = default;

} // namespace quillory::app
