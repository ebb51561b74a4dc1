// Compiled into every program that links the test support: services made of
// fakes (temporary preferences, secrets in memory, no service origin) exist
// from the application's start, so a test that needs no fixture of its own
// never reaches the user's files or keyring. A test that needs a fresh set
// makes a TestServices in init(), which stands in front of this one.
#include "support/test_services.h"

#include <QCoreApplication>

namespace {
quillory::test::TestServices *s_defaults = nullptr;

void dropDefaults()
{
    delete s_defaults;
    s_defaults = nullptr;
}

void makeDefaults()
{
    s_defaults = new quillory::test::TestServices({}, quillory::test::TestServices::Time::Real);
    qAddPostRoutine(dropDefaults);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(makeDefaults)
