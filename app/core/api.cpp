#include "api.h"

#include "app_services.h"
#include "core/qml_singleton.h"

namespace quillory::app {

struct Api::Parts {
    std::unique_ptr<ApiSignIn> signIn;
    std::unique_ptr<ApiTransport> transport;

    static Parts make(QUrl origin, std::unique_ptr<SecretStore> secrets)
    {
        Parts parts;
        parts.signIn = std::make_unique<ApiSignIn>(std::move(secrets));
        parts.transport = std::make_unique<ApiTransport>(std::move(origin), *parts.signIn);
        return parts;
    }
};

Api::Api(QUrl origin, std::unique_ptr<SecretStore> secrets, QObject *parent)
    : Api(Parts::make(std::move(origin), std::move(secrets)), parent)
{
}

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

Api *Api::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().api());
}

} // namespace quillory::app
