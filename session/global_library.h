#pragma once

#include "dataaccess/connection.h"
#include "session/connection_settings.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The session data module: owns the library's database connections and sets up every
// session the main connection opens.
class TGlobal_Library {
public:
    TGlobal_Library();

    dataaccess::Connection SQLconectionThreads{QStringLiteral("OracleConnection")};
    dataaccess::Connection DBXConnection{QStringLiteral("OracleConnection")};

    void FormCreate();
    // Puts the host's settings on the main connection's parameters: an absent value
    // removes its parameter, an unchanged one is left alone, a default company always
    // counts as a change (which closes an open connection).
    void ApplyConnectionSettings(const ConnectionSettings &settings);
    void DBXConnectionAfterConnect(dataaccess::Connection &Sender);
    void SQLconectionThreadsBeforeConnect(dataaccess::Connection &Sender);
    void SetEmpresa(double codigo_empresa);
    void SaveLog(const QString &msg, const QString &Nome);

    // Where SaveLog puts its "LogPDV" folder (the host's executable folder) and its clock.
    QString LogBaseFolder;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    // The session's working company, restored when a lost server connection is logged on
    // again: the host chose it, and a report of another company must not follow silently.
    std::optional<double> workingCompany_;
};

// The library's session module, read only by the library's entry points; set from the
// library's load to LibExit.
extern TGlobal_Library *Global_Library;
