#pragma once

#include "database/result_set.h"

namespace database {

// One logged-in session on the suite's database, whichever kind of database it is.
class Session {
public:
    virtual ~Session() = default;

    // Runs one statement as the server takes it: a query, a session statement
    // (SET ROLE ...) or an anonymous block. Throws base::Error with the server's message.
    virtual ResultSet execute(const QString &sql, const Binds &binds) = 0;

    // Whether the server is gone (the connection broke); a lost session is logged on anew.
    virtual bool lost() const { return false; }
};

}
