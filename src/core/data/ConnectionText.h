#pragma once

#include "core/data/SqlEngine.h"

#include <QString>

class AppDirectory;

// Where the database is: a SQLite file path (the embedded default, "data.dat" in the application
// directory) or a PostgreSQL URL "postgresql://user:password@host:port/database?option=value"
// for a database shared by several workstations. The password never leaves this object except
// towards the driver: describe() is what logs and messages show.
class ConnectionText
{
public:
    // The connection of an installation: the text of "data.udl" when that file exists, else key
    // "BDfile" of section "VERSION" of the initialisation file, else "data.dat" there.
    static ConnectionText forDirectory(const AppDirectory &directory);

    // A connection text as written by the user; a relative file path is taken from `baseDir`.
    static ConnectionText parse(const QString &text, const QString &baseDir);

    SqlEngine engine() const { return m_engine; }
    bool isValid() const { return m_valid; }
    // True for the default file of the application directory, which is created when missing.
    bool isDefaultLocation() const { return m_defaultLocation; }

    // SQLite: the absolute file path.
    const QString &filePath() const { return m_filePath; }

    // PostgreSQL parts.
    const QString &host() const { return m_host; }
    int port() const { return m_port; }
    const QString &database() const { return m_database; }
    const QString &userName() const { return m_userName; }
    const QString &password() const { return m_password; }
    // Further libpq options ("key='value' ..."), from the URL's query.
    const QString &options() const { return m_options; }
    // The folder the workstations of a server database share for the patients' files, from the
    // URL's query item "carpeta" (not a libpq option); empty when not given.
    const QString &sharedFolder() const { return m_sharedFolder; }
    static inline const QString kCarpetaCompartida = QStringLiteral("carpeta");

    // The text with the password left out, safe for the log and for messages.
    QString describe() const;

private:
    SqlEngine m_engine = SqlEngine::SQLite;
    bool m_valid = false;
    bool m_defaultLocation = false;
    QString m_filePath;
    QString m_host;
    int m_port = 5432;
    QString m_database;
    QString m_userName;
    QString m_password;
    QString m_options;
    QString m_sharedFolder;
};
