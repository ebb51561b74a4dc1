/*
 * Builds the test's AppServices root from secrets, clock and the temporary directory, which must
 * stay declared before m_root so that they exist first.
 */
#include "test_services.h"

#include "api_helpers.h"

namespace quillory::test {

TestServices::TestServices(QUrl origin, Time time)
    : m_root({origin.isEmpty() ? app::configuredOrigin() : std::move(origin),
        [state = secrets] { return std::make_unique<FakeSecretStore>(state); },
        m_dir.filePath(QStringLiteral("prefs.ini")), time == Time::Fake ? &clock : nullptr})
{
    Q_ASSERT(m_dir.isValid());
}

} // namespace quillory::test
