#pragma once

#include "dataaccess/connection.h"

#include <QDateTime>
#include <QString>
#include <functional>

// The session data module: owns the library's database connections and sets up every
// session the main connection opens.
class TGlobal_Library {
public:
    TGlobal_Library();

    dataaccess::Connection SQLconectionThreads{QStringLiteral("OracleConnection")};
    dataaccess::Connection DBXConnection{QStringLiteral("OracleConnection")};

    void FormCreate();
    void DBXConnectionAfterConnect(dataaccess::Connection &Sender);
    void SQLconectionThreadsBeforeConnect(dataaccess::Connection &Sender);
    void SetEmpresa(double codigo_empresa);
    void SaveLog(const QString &msg, const QString &Nome);

    // Where SaveLog puts its "LogPDV" folder (the host's executable folder) and its clock.
    QString LogBaseFolder;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
};

// The session module the library's window reads; set between LibInit and LibExit.
extern TGlobal_Library *Global_Library;

// Makes a module the Global_Library for a scope, for programs that host the report window
// without loading the library (tests, the screenshot tool).
class GlobalLibraryScope {
public:
    explicit GlobalLibraryScope(TGlobal_Library &module) : previous_(Global_Library) { Global_Library = &module; }
    ~GlobalLibraryScope() { Global_Library = previous_; }
    GlobalLibraryScope(const GlobalLibraryScope &) = delete;
    GlobalLibraryScope &operator=(const GlobalLibraryScope &) = delete;

private:
    TGlobal_Library *previous_;
};
