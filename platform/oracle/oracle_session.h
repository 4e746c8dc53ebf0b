#pragma once

#include "database/session.h"
#include "oracle/oci_calls.h"

#include <memory>
#include <optional>

namespace oracle {

// A session on the suite's Oracle server through the Oracle client: an environment of its
// own in threaded mode with AL32UTF8 texts, attached and logged in. Statements go to the
// server exactly as written.
class Session : public database::Session {
public:
    // Throws base::Error: the client's own message when it cannot be loaded, the server's
    // ("ORA-01017: ...") when the logon fails. A logon with a warning (ORA-28002) succeeds.
    static std::unique_ptr<Session> logon(const QString &connect, const QString &user, const QString &password);
    ~Session() override;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    database::ResultSet execute(const QString &sql, const database::Binds &binds) override;
    bool lost() const override { return calls_ && calls_->lost(); }

    // For a first contact with a server: the logon's warning ("ORA-28002: ..."; empty
    // without one), its version banner, and a query's columns as the server describes them
    // without running it.
    QString logonWarning() const { return logonWarning_; }
    QString serverVersion();
    QList<database::ResultColumn> describe(const QString &sql);

private:
    explicit Session(const OciClient &client) : client_(client) {}
    void attach(const QString &connect, const QString &user, const QString &password);

    const OciClient &client_;
    std::optional<OciCalls> calls_;
    OCIEnv *env_ = nullptr;
    OCIError *error_ = nullptr;
    OCIServer *server_ = nullptr;
    OCISvcCtx *service_ = nullptr;
    OCISession *session_ = nullptr;
    bool attached_ = false;
    bool begun_ = false;
    QString logonWarning_;
};

}
