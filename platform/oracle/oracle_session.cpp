/*
 * Opens, uses and closes one login to an Oracle server. logon builds the object first; attach then
 * makes the environment, the handles, the server connection and the login, in that order, because
 * each step rests on earlier ones. The members record how far it got, so the destructor can undo a
 * partial attach as well as a full one. Once logged in, execute and describe hand service_ to the
 * statement functions.
 */
#include "oracle/oracle_session.h"

#include "base/error.h"
#include "base/wipe_secret.h"
#include "oracle/oci_statement.h"

namespace oracle {
namespace {

// Tests the status itself, because OciCalls needs an error handle and that is the first one made
// here. On failure the member stays null and the destructor skips it.
template <typename Handle>
void allocate(const OciClient &client, OCIEnv *env, Handle *&handle, ub4 type)
{
    void *made = nullptr;
    if (client.HandleAlloc(env, &made, type, 0, nullptr) != OCI_SUCCESS)
        throw base::Error(QStringLiteral("O cliente Oracle não conseguiu criar um handle (tipo %1)").arg(type));
    handle = static_cast<Handle *>(made);
}

// The length is in bytes, not characters: joão is 5 in UTF-8.
void setText(OciCalls &calls, OCISession *session, const QByteArray &text, ub4 attribute)
{
    calls.check(calls.client().AttrSet(session, OCI_HTYPE_SESSION, const_cast<char *>(text.constData()),
                                       static_cast<ub4>(text.size()), attribute, calls.error()));
}

}

std::unique_ptr<Session> Session::logon(const QString &connect, const QString &user, const QString &password)
{
    std::unique_ptr<Session> session(new Session(ociClient()));
    // The object is already owned here, so a throw from attach runs the destructor and frees what
    // was made.
    session->attach(connect, user, password);
    return session;
}

void Session::attach(const QString &connect, const QString &user, const QString &password)
{
    const OciClient &oci = client_;
    // UTF-8 texts both ways, whatever NLS_LANG says.
    const sword created = oci.EnvNlsCreate(&env_, OCI_THREADED, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                           ORACLE_AL32UTF8_ID, ORACLE_AL32UTF8_ID);
    if (created != OCI_SUCCESS)
        throw base::Error(env_ ? OciCalls::errorText(oci, env_, OCI_HTYPE_ENV)
                               : QStringLiteral("O cliente Oracle em %1 não criou seu ambiente").arg(oci.path));
    allocate(oci, env_, error_, OCI_HTYPE_ERROR);
    calls_.emplace(oci, error_);
    allocate(oci, env_, server_, OCI_HTYPE_SERVER);
    allocate(oci, env_, service_, OCI_HTYPE_SVCCTX);
    allocate(oci, env_, session_, OCI_HTYPE_SESSION);

    const QByteArray name = connect.toUtf8();
    calls_->check(oci.ServerAttach(server_, error_, reinterpret_cast<const OraText *>(name.constData()),
                                   static_cast<sb4>(name.size()), OCI_DEFAULT));
    attached_ = true;
    // The service context must know its server before SessionBegin uses it, and its session before
    // a statement runs on it, which the last step of attach sets.
    calls_->check(oci.AttrSet(service_, OCI_HTYPE_SVCCTX, server_, 0, OCI_ATTR_SERVER, error_));

    QByteArray secret = password.toUtf8();
    base::WipedOnExit wipe(secret);
    setText(*calls_, session_, user.toUtf8(), OCI_ATTR_USERNAME);
    setText(*calls_, session_, secret, OCI_ATTR_PASSWORD);
    // A login with a warning still counts as one; the text is taken before another call reuses the
    // error handle.
    if (calls_->check(oci.SessionBegin(service_, error_, session_, OCI_CRED_RDBMS, OCI_DEFAULT)) == OCI_SUCCESS_WITH_INFO)
        logonWarning_ = OciCalls::errorText(oci, error_, OCI_HTYPE_ERROR);
    begun_ = true;
    calls_->check(oci.AttrSet(service_, OCI_HTYPE_SVCCTX, session_, 0, OCI_ATTR_SESSION, error_));
}

Session::~Session()
{
    // Each step on its own: a gone server fails the first ones, the handles are freed anyway.
    if (begun_)
        client_.SessionEnd(service_, error_, session_, OCI_DEFAULT);
    if (attached_)
        client_.ServerDetach(server_, error_, OCI_DEFAULT);
    if (session_)
        client_.HandleFree(session_, OCI_HTYPE_SESSION);
    if (service_)
        client_.HandleFree(service_, OCI_HTYPE_SVCCTX);
    if (server_)
        client_.HandleFree(server_, OCI_HTYPE_SERVER);
    // Freed after the session end and the detach, which both take it as an argument.
    if (error_)
        client_.HandleFree(error_, OCI_HTYPE_ERROR);
    if (env_)
        client_.HandleFree(env_, OCI_HTYPE_ENV);
}

database::ResultSet Session::execute(const QString &sql, const database::Binds &binds)
{
    return runStatement(*calls_, env_, service_, sql, binds);
}

QString Session::serverVersion()
{
    OraText banner[512] = {};
    ub4 version = 0;
    calls_->check(client_.ServerRelease(service_, error_, banner, sizeof banner, static_cast<ub1>(OCI_HTYPE_SVCCTX), &version));
    return QString::fromUtf8(reinterpret_cast<const char *>(banner)).trimmed();
}

QList<database::ResultColumn> Session::describe(const QString &sql) { return describeStatement(*calls_, service_, sql); }

}
