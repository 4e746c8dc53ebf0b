/*
 * Configures the two database connections and prepares each session the main one opens: role
 * first, then the NLS parameters, then the working company. The thread connection has no settings
 * of its own and copies the main one's just before connecting. SetEmpresa and the after-connect
 * handler both record the company in workingCompany_, which the handler reads back when a lost
 * session is resumed.
 */
#include "session/global_library.h"

#include "session/format_settings.h"
#include "dataaccess/query.h"
#include "session/role_password.h"
#include "base/executable_folder.h"
#include "base/wipe_secret.h"

#include <QCoreApplication>
#include <climits>

using dataaccess::Connection;
using dataaccess::DataType;
using dataaccess::Query;

TGlobal_Library *Global_Library = nullptr;

namespace {

const QString kSetEmpresa = QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");

// Sets a value unless it is already there; an absent one removes the parameter.
void applyValue(dataaccess::ConnectionParams &params, const QString &name, const std::optional<QString> &value)
{
    if (!value)
        params.Remove(name);
    else if (params.Value(name) != *value)
        params.SetValue(name, *value);
}

// Runs on each logon and reads the setting afresh; a missing or malformed password throws before
// any SQL is sent.
void enableRole(Connection &connection)
{
    QString password = RolePasswordSetting();
    base::WipedOnExit wipePassword(password);
    // Quoted: bare, the server reads it as an identifier, upper-cased, and refuses one that
    // starts with a digit. Built in one buffer reserved whole: a concatenation's intermediate
    // copies would keep the password.
    const QLatin1String start("SET ROLE KORVA_USER IDENTIFIED BY \"");
    QString statement;
    // The opening quote is already in `start`, so 1 more covers the closing one: 35 + 8 + 1 = 44
    // characters for an 8-character password. Too small a reserve would make append reallocate and
    // leave an unwiped copy.
    statement.reserve(start.size() + password.size() + 1);
    statement.append(start).append(password).append(u'"');
    base::WipedOnExit wipeStatement(statement);
    // Made after the texts, so it lets go of the statement first and the wipe finds it unshared.
    Query query(&connection);
    query.SetSQL(statement);
    query.ExecSQL();
}

}

TGlobal_Library::TGlobal_Library() : LogBaseFolder(ExecutableFolder())
{
    DBXConnection.DriverID = QStringLiteral("Ora");
    // The handlers capture `this`, so the module must stay at its address while its connections
    // are in use.
    DBXConnection.AfterConnect = [this](Connection &sender) { DBXConnectionAfterConnect(sender); };
    DBXConnection.FormatOptions.DataSnapCompatibility = true;
    // Whole numbers go to the smallest listed type that holds all their digits: up to 99 in SByte,
    // 9999 in Int16, 99999999 in Int32.
    DBXConnection.FormatOptions.MapRules = {
        {DataType::FmtBCD, 0, 38, 1, 38, DataType::Double},
        {DataType::BCD, 0, 2, 0, 0, DataType::SByte},
        {DataType::BCD, 3, 4, 0, 0, DataType::Int16},
        {DataType::BCD, 5, 8, 0, 0, DataType::Int32},
        {DataType::DateTime, 0, INT_MAX, INT_MIN, INT_MAX, DataType::DateTimeStamp},
    };
    SQLconectionThreads.BeforeConnect = [this](Connection &sender) { SQLconectionThreadsBeforeConnect(sender); };
    FormCreate();
}

void TGlobal_Library::ApplyConnectionSettings(const ConnectionSettings &settings)
{
    dataaccess::ConnectionParams &params = DBXConnection.Params();
    applyValue(params, QStringLiteral("Database"), settings.server);
    applyValue(params, QStringLiteral("User_Name"), settings.user);
    applyValue(params, QStringLiteral("Password"), settings.password);
    // Written without comparing, unlike the three above. DBXConnectionAfterConnect reads this
    // parameter at logon, so an absent company must not leave an old one behind.
    if (settings.defaultCompany)
        params.SetValue(QStringLiteral("DEFAULT COMPANY"), *settings.defaultCompany);
    else
        params.Remove(QStringLiteral("DEFAULT COMPANY"));
}

void TGlobal_Library::FormCreate() { SQLconectionThreads.Close(); }

void TGlobal_Library::DBXConnectionAfterConnect(Connection &Sender)
{
    enableRole(Sender);
    Query query(&Sender);
    query.SetSQL(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    query.ExecSQL();
    query.SetSQL(kSetEmpresa);
    // A resumed session keeps the company last set; any other logon starts from the default. With
    // default 1 and SetEmpresa(5), a lost connection returns to 5 and a fresh logon to 1. A
    // missing or non-numeric default counts as 0.
    const double company = Sender.ResumingLostSession() && workingCompany_
                               ? *workingCompany_
                               : FormatSettings::StrToFloatDef(Sender.Params().ValueOrEmpty(QStringLiteral("DEFAULT COMPANY")), 0);
    query.ParamByName(QStringLiteral("empresa")).SetAsFloat(company);
    query.ExecSQL();
    workingCompany_ = company;
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(Connection &Sender)
{
    // The copy comes first so that it cannot overwrite the EnableBCD value set next. Later changes
    // to the main connection are picked up at the next connect.
    Sender.Params().Assign(DBXConnection.Params());
    Sender.Params().SetValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    Query query(&DBXConnection);
    query.SetSQL(kSetEmpresa);
    query.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigo_empresa);
    query.ExecSQL();
    // Recorded only after the call succeeded, so a company the server refused is not restored on a
    // later reconnect.
    workingCompany_ = codigo_empresa;
}
