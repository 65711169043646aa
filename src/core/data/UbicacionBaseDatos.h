#pragma once

#include "core/data/ConnectionText.h"
#include "core/shell/AppDirectory.h"

#include <QDateTime>
#include <QString>

// Where an installation keeps its database. A local installation uses the SQLite file "data.dat"
// of the application directory; a network installation shares a PostgreSQL database with the
// other workstations and a shared folder that holds the patients' files ("files").
//
// The setting is the file "data.udl" of the application directory, holding one connection text
// (read first by ConnectionText::forDirectory); key "BDfile" of section "VERSION" holds the same
// text for a network installation and is empty for a local one. A server's text names engine,
// host, port, database and user, the shared folder as "carpeta" and the password file as
// "passfile"; the password itself is only in that file (PostgreSQL's own format, owner-only
// permissions), never in the initialisation file nor in "data.udl".
//
// Every change first tests the new location; only a successful test writes the setting, so a
// failing choice leaves the previous one and the application can always start again.
namespace UbicacionBaseDatos {

struct TResultado
{
    bool conectado = false;
    QString error; // why nothing changed (the database's message), when not connected
    // A new network installation found data in the database: nothing was copied and this
    // workstation only points to it.
    bool yaTeniaDatos = false;
};

// The database shown as "Conectado a :": the connection in use without its password, empty
// while the installation has none.
QString Descripcion(const AppDirectory &directorio);
// True when the installation has a database: a connection setting ("data.udl"), or the database
// its fallback names (key "BDfile", or "data.dat" of the application directory) exists.
bool HayConexionConfigurada(const AppDirectory &directorio);
// PostgreSQL's password file of the installation.
QString FicheroClaves(const AppDirectory &directorio);

// Back to "data.dat" of the application directory; a network database is left as it is.
TResultado InstalarLocal(const AppDirectory &directorio);

// Points to a server database that already holds the pharmacy's tables. `url` is
// "postgresql://user:password@host:port/database" (further libpq options as its query).
TResultado ConectarInstalacionExistente(const AppDirectory &directorio, const QString &url,
                                        const QString &carpetaCompartida);

// Makes a new network installation: when the server database holds no data, creates the tables
// there and copies the local database into it in one transaction, then copies the patients'
// files into the shared folder (an existing "files" there is first renamed with the time
// `ahora`). When the database already holds data, its data and the shared folder are left
// untouched and this workstation only points to them.
TResultado CrearInstalacionRed(const AppDirectory &directorio, const QString &url,
                               const QString &carpetaCompartida, const QDateTime &ahora);

} // namespace UbicacionBaseDatos
