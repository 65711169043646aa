#include "core/common/AppError.h"
#include "core/data/ConnectionText.h"
#include "core/data/uDM.h"
#include "core/shell/IniFile.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>

#include <unistd.h>

// Where the database is found, and what happens when it cannot be used.
class TestConnection : public QObject
{
    Q_OBJECT

private:
    static QString openError(const AppDirectory &directory)
    {
        try {
            TDM dm(directory);
        } catch (const AppError &error) {
            return error.message();
        }
        return {};
    }
    static QString openError(const QString &connectionText, const AppDirectory &directory)
    {
        try {
            TDM dm(ConnectionText::parse(connectionText, directory.path()), directory);
        } catch (const AppError &error) {
            return error.message();
        }
        return {};
    }

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("location"); // file path, or host:port/database user
        QTest::addColumn<QString>("described");
        QTest::newRow("relative file") << "sub/data.dat" << false << "/base/sub/data.dat"
                                       << "/base/sub/data.dat";
        QTest::newRow("absolute file") << "/srv/farmacia/data.dat" << false << "/srv/farmacia/data.dat"
                                       << "/srv/farmacia/data.dat";
        QTest::newRow("server") << "postgresql://farma:s%40cret@db.local:5433/pastillero" << true
                                << "db.local:5433/pastillero farma"
                                << "postgresql://farma@db.local:5433/pastillero";
        QTest::newRow("default port")
                << "postgres://farma:x@10.0.0.2/spd" << true << "10.0.0.2:5432/spd farma"
                << "postgresql://farma@10.0.0.2:5432/spd";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, postgres);
        QFETCH(QString, location);
        QFETCH(QString, described);
        const ConnectionText connection = ConnectionText::parse(text, QStringLiteral("/base"));
        QVERIFY(connection.isValid());
        QCOMPARE(connection.engine() == SqlEngine::PostgreSQL, postgres);
        if (postgres)
            QCOMPARE(QStringLiteral("%1:%2/%3 %4")
                             .arg(connection.host())
                             .arg(connection.port())
                             .arg(connection.database(), connection.userName()),
                     location);
        else
            QCOMPARE(connection.filePath(), location);
        QCOMPARE(connection.describe(), described);
    }

    void passwordIsDecodedButNeverDescribed()
    {
        const ConnectionText connection
                = ConnectionText::parse(QStringLiteral("postgresql://farma:s%40cret@db.local/p"), {});
        QCOMPARE(connection.password(), QStringLiteral("s@cret"));
        QVERIFY(!connection.describe().contains(QStringLiteral("cret")));
    }

    void serverOptionsReachTheDriver()
    {
        const ConnectionText connection = ConnectionText::parse(
                QStringLiteral("postgresql://farma:x@db.local/spd?sslmode=require&carpeta=/srv/spd"
                               "&options=-c search_path=farmacia"),
                {});
        QVERIFY(connection.isValid());
        QCOMPARE(connection.options(), QStringLiteral("sslmode='require';options='-c search_path=farmacia'"));
        // The shared folder is the installation's, not the driver's.
        QCOMPARE(connection.sharedFolder(), QStringLiteral("/srv/spd"));
    }

    void incompleteServerTextIsInvalid()
    {
        QVERIFY(!ConnectionText::parse(QStringLiteral("postgresql://farma@/"), {}).isValid());
        QVERIFY(!ConnectionText::parse(QStringLiteral("  "), {}).isValid());
    }

    void whereTheDatabaseIs()
    {
        TestAppDirectory dir;
        ConnectionText connection = ConnectionText::forDirectory(dir.directory());
        QCOMPARE(connection.filePath(), dir.file(QStringLiteral("data.dat")));
        QVERIFY(connection.isDefaultLocation());

        IniFile(dir.directory().iniFile())
                .writeString(QStringLiteral("VERSION"), QStringLiteral("BDfile"),
                             QStringLiteral("shared/bd.dat"));
        connection = ConnectionText::forDirectory(dir.directory());
        QCOMPARE(connection.filePath(), dir.file(QStringLiteral("shared/bd.dat")));
        QVERIFY(!connection.isDefaultLocation());

        dir.write(QStringLiteral("data.udl"), "\n  link.dat  \n");
        QCOMPARE(ConnectionText::forDirectory(dir.directory()).filePath(),
                 dir.file(QStringLiteral("link.dat")));

        // A local installation names the default file, which is still created when missing.
        dir.write(QStringLiteral("data.udl"), "data.dat\n");
        QVERIFY(ConnectionText::forDirectory(dir.directory()).isDefaultLocation());
    }

    void aMissingConfiguredFileIsNotCreated()
    {
        TestAppDirectory dir;
        IniFile(dir.directory().iniFile())
                .writeString(QStringLiteral("VERSION"), QStringLiteral("BDfile"),
                             QStringLiteral("red/data.dat"));
        const QString error = openError(dir.directory());
        QVERIFY(error.startsWith(QStringLiteral("No se encuentra la base de datos ")));
        QVERIFY(error.contains(dir.file(QStringLiteral("red/data.dat"))));
        QVERIFY(!dir.exists(QStringLiteral("red/data.dat")));
        QVERIFY(!HayDM());
    }

    void theDefaultFileIsCreated()
    {
        TestAppDirectory dir;
        {
            TDM dm(dir.directory());
            QVERIFY(HayDM());
            QCOMPARE(dm.RutaBaseDatos(), dir.file(QStringLiteral("data.dat")));
            QCOMPARE(dm.DirectorioBaseDatos(), dir.path());
        }
        QVERIFY(dir.exists(QStringLiteral("data.dat")));
        QVERIFY(!HayDM());
    }

    void aFileThatIsNotADatabaseIsLeftAlone()
    {
        TestAppDirectory dir;
        const QByteArray content("this is a spreadsheet, not a database\n");
        dir.write(QStringLiteral("data.dat"), content);
        QVERIFY(openError(dir.directory()).startsWith(QStringLiteral("El fichero no es una base de datos")));
        QCOMPARE(dir.read(QStringLiteral("data.dat")), content);
    }

    void aReadOnlyFileIsRefused()
    {
        if (geteuid() == 0)
            QSKIP("the superuser may write any file");
        TestAppDirectory dir;
        {
            TDM dm(dir.directory());
        }
        QFile::setPermissions(dir.file(QStringLiteral("data.dat")), QFile::ReadOwner);
        QVERIFY(openError(dir.directory()).contains(QStringLiteral("solo lectura")));
    }

    void aMissingTableIsCreatedAgain()
    {
        TestDatabase db(SqlEngine::SQLite);
        {
            TDM dm(db.directory());
            dm.Anadir(QStringLiteral("Paciente"), {{QStringLiteral("Nombre"), QStringLiteral("ANA")}});
            dm.Ejecutar(QStringLiteral("DROP TABLE SPDDET"));
        }
        TDM dm(db.directory());
        QCOMPARE(dm.Valor(QStringLiteral("SELECT count(*) FROM SPDDET")).toInt(), 0);
        QCOMPARE(dm.Valor(QStringLiteral("SELECT count(*) FROM Paciente")).toInt(), 1);
    }

    void aDatabaseLockedByAnotherProgramWritesNothing()
    {
        TestAppDirectory dir;
        TDM dm(dir.directory());
        {
            QSqlDatabase other
                    = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(dir.file(QStringLiteral("data.dat")));
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY_THROWS_EXCEPTION(AppError, dm.EnTransaccion([&] {
                dm.Anadir(QStringLiteral("Paciente"), {{QStringLiteral("Nombre"), QStringLiteral("ANA")}});
            }));
            QVERIFY(!dm.enTransaccion());
            QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QCOMPARE(dm.Valor(QStringLiteral("SELECT count(*) FROM Paciente")).toInt(), 0);
    }

    void aServerThatRefusesTheCredentials()
    {
        if (TestDatabase::postgresUrl().isEmpty())
            QSKIP("no PostgreSQL test server");
        TestAppDirectory dir;
        QUrl url(TestDatabase::postgresUrl());
        url.setPassword(QStringLiteral("not-the-password"));
        const QString error = openError(url.toString(), dir.directory());
        QVERIFY(error.startsWith(QStringLiteral("No se puede abrir la base de datos postgresql://")));
        QVERIFY(!error.contains(QStringLiteral("not-the-password")));
        QVERIFY(!HayDM());
    }

    void aServerThatIsDown()
    {
        TestAppDirectory dir;
        // Port 1 on loopback: nothing listens there.
        const QString error
                = openError(QStringLiteral("postgresql://farma:secret@127.0.0.1:1/spd"), dir.directory());
        QVERIFY(error.startsWith(
                QStringLiteral("No se puede abrir la base de datos postgresql://farma@127.0.0.1:1/spd")));
        QVERIFY(!error.contains(QStringLiteral("secret")));
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
