#include "dataaccess/session_logon.h"

#include "base/error.h"
#include "oracle/oracle_session.h"
#include "suitedb/session.h"

#include <QFileInfo>

namespace dataaccess {

bool NamesSuiteDatabaseFile(const QString &server) { return QFileInfo(server).isFile(); }

std::unique_ptr<database::Session> LogonSession(const QString &server, const QString &user, const QString &password)
{
    if (server.trimmed().isEmpty())
        throw base::Error(QStringLiteral("ORA-12162: TNS:o nome do serviço de rede foi especificado incorretamente"));
    if (NamesSuiteDatabaseFile(server))
        return suitedb::Session::logon(server, user, password);
    try {
        return oracle::Session::logon(server, user, password);
    } catch (const base::Error &e) {
        // A mistyped file name lands here too: say that no file had it. The name is shown
        // without what a "user/password@" prefix would put in it.
        const QString shown = base::Clipped(server.section(u'@', -1));
        if (e.code().isEmpty())
            throw base::Error(QStringLiteral("\"%1\" não é um arquivo de banco da suíte; como conexão Oracle: %2").arg(shown, e.text()));
        if (e.code() == u"ORA-12154")
            throw base::Error(e.code(), QStringLiteral("\"%1\" não é um arquivo de banco da suíte nem uma conexão que o cliente "
                                                       "Oracle conheça: %2").arg(shown, e.message()));
        throw;
    }
}

}
