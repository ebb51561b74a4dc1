#include "api_fixture.h"
class TstApiendpoints : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstApiendpoints)
#include "tst_api_endpoints.moc"
