#pragma once

#include "dataaccess/map_rules.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace database {
class Session;
}

namespace dataaccess {

// Named connection parameters; names compare ignoring case. Any change is reported. A
// value the list lets go of is wiped: one of them is the login's password.
class ConnectionParams {
public:
    ConnectionParams() = default;
    ConnectionParams(const ConnectionParams &) = delete;
    ConnectionParams &operator=(const ConnectionParams &) = delete;
    ~ConnectionParams();

    std::optional<QString> Value(const QString &name) const;
    QString ValueOrEmpty(const QString &name) const { return Value(name).value_or(QString()); }
    void SetValue(const QString &name, const QString &value);
    void Remove(const QString &name);
    void Assign(const ConnectionParams &other);

    std::function<void()> OnChange;

private:
    QList<QPair<QString, QString>> entries_;
};

struct FormatOptions {
    QList<MapRule> MapRules;
    bool DataSnapCompatibility = false;
};

// A connection to the suite database. Parameters Database, User_Name and Password log in
// (Database names an embedded database file or an Oracle server); changing any parameter
// while open closes the connection, and so does a server that went away, so the next
// statement logs on anew. It never asks for a login.
class Connection {
public:
    explicit Connection(QString connectionName = QString());
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString ConnectionName;
    QString DriverID;
    dataaccess::FormatOptions FormatOptions;
    std::function<void(Connection &sender)> BeforeConnect;
    std::function<void(Connection &sender)> AfterConnect;
    quint64 StatementsRun = 0; // statements sent to the database, for measurements

    ConnectionParams &Params() { return params_; }
    const ConnectionParams &Params() const { return params_; }

    // Logs in, then raises AfterConnect. When AfterConnect fails, the connection stays
    // open and the error goes to the caller; the next Open raises AfterConnect again, so
    // a session that was never set up is not taken for one that was.
    void Open();
    void Close();
    bool Connected() const { return session_ != nullptr; }
    // Logons so far: what was read under an earlier one may belong to another user.
    quint64 Logons() const { return logons_; }
    // Whether the session being set up replaces one the server lost, rather than one closed
    // on purpose (a parameter changed): the set-up may then restore what the lost one held.
    bool ResumingLostSession() const { return resumingLost_; }

    // The open session; opens the connection first when it is closed.
    database::Session &Session();

private:
    ConnectionParams params_;
    std::unique_ptr<database::Session> session_;
    bool setUp_ = false;
    bool resumingLost_ = false;
    quint64 logons_ = 0;
};

}
