#include "api_fixture.h"
class TstApiupload : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TstApiupload)
#include "tst_api_upload.moc"
