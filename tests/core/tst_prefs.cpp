// The preference file (it holds the PIN record and the user record) and its
// folder are the owner's only: made so, made so again when found wider, and
// kept so by every save.
#include "prefs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quillory::app;

namespace {
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}
} // namespace

class TestPrefs : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QString folder() const { return m_config.filePath(QStringLiteral("Quillory")); }
    QString file() const { return m_config.filePath(QStringLiteral("Quillory/Quillory.ini")); }

private slots:
    // The program's own location: $XDG_CONFIG_HOME/Quillory/Quillory.ini.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void ownerOnly_data()
    {
        QTest::addColumn<int>("folderMode"); // -1: absent
        QTest::addColumn<int>("fileMode"); // -1: absent
        QTest::newRow("fresh") << -1 << -1;
        QTest::newRow("folder from before") << 0755 << -1;
        QTest::newRow("file from before") << 0755 << 0644;
        QTest::newRow("writable by all") << 0777 << 0666;
        QTest::newRow("already private") << 0700 << 0600;
    }
    void ownerOnly()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QDir(folder()).removeRecursively();
        if (folderMode >= 0) {
            QVERIFY(QDir().mkpath(folder()));
            QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), mode_t(folderMode)), 0);
        }
        if (fileMode >= 0) {
            QFile old(file());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("[General]\nlang=en\n");
            old.close();
            QCOMPARE(::chmod(QFile::encodeName(file()).constData(), mode_t(fileMode)), 0);
        }
        {
            Prefs prefs;
            QCOMPARE(modeOf(folder()), 0700);
            QCOMPARE(modeOf(file()), 0600);
            if (fileMode >= 0)
                QCOMPARE(prefs.string(QStringLiteral("lang")), QStringLiteral("en")); // kept, not replaced

            prefs.set(QStringLiteral("lock_pin"), QStringLiteral("salt:digest"));
            QVERIFY(prefs.sync());
            QCOMPARE(modeOf(file()), 0600);

            // Widened behind its back: the next save narrows it again.
            QCOMPARE(::chmod(QFile::encodeName(file()).constData(), 0644), 0);
            prefs.set(QStringLiteral("lock_fails"), 1);
            QVERIFY(prefs.sync());
            QCOMPARE(modeOf(file()), 0600);
        }
        {
            // A save Qt makes on its own (at destruction) keeps the mode.
            Prefs prefs;
            prefs.set(QStringLiteral("lock_until"), 5);
        }
        QCOMPARE(modeOf(file()), 0600);
        QCOMPARE(modeOf(folder()), 0700);
        Prefs reread;
        QCOMPARE(reread.string(QStringLiteral("lock_pin")), QStringLiteral("salt:digest"));
        QCOMPARE(reread.integer(QStringLiteral("lock_until")), 5);
    }
};

QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
