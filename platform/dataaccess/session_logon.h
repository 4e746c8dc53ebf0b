#pragma once

#include "database/session.h"

#include <memory>

namespace dataaccess {

// Which database a server name means, the same rule for the host and the command line: the
// name of an existing file opens that embedded suite database; any other name is an Oracle
// connect string (a TNS alias or host:port/service), reached through the Oracle client.
bool NamesSuiteDatabaseFile(const QString &server);

std::unique_ptr<database::Session> LogonSession(const QString &server, const QString &user, const QString &password);

}
