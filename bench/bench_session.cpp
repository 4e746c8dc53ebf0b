/*
 * Fills in the connection parameters of the caller's session, then opens it.
 */
#include "bench/bench_session.h"

void OpenBenchSession(TGlobal_Library &session, const QString &database, const QString &user)
{
    dataaccess::Connection &connection = session.DBXConnection;
    connection.Params().SetValue("Database", database);
    connection.Params().SetValue("User_Name", user);
    // If KORVA_PASSWORD is unset this passes an empty string.
    connection.Params().SetValue("Password", qEnvironmentVariable("KORVA_PASSWORD"));
    connection.Params().SetValue("DEFAULT COMPANY", "1");
    connection.Open();
}
