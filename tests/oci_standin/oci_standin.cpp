// A strict stand-in for the Oracle client, for the tests: the OCI calls the project makes,
// answered by the embedded suite database. The connect string "standin:PATH" names the
// database file; any other is unknown (ORA-12154). It checks what a real client would take
// on trust: handle types, the sizes it is given, four bytes a character for text, every
// handle freed (a leak fails the process at exit). OCI_STANDIN_FAULT injects failures:
//   logon:NNNNN   the logon fails with ORA-NNNNN (12154 at attach; 28002 only warns)
//   fetch:NNNNN:R the fetch of row R of a statement fails with ORA-NNNNN, once per value;
//                 3113 and 3114 leave the session gone
//   truncate      text columns are described one character wide
//   version:M.N   the client says it is version M.N
// Of the server's own dictionary it answers what a first contact reads: the session's NLS
// parameters, and EXPLAIN PLAN with DBMS_XPLAN.DISPLAY (the engine's query plan).

#include "oracle/oci.h"

#include "base/error.h"
#include "suitedb/oracle_date.h"
#include "suitedb/session.h"
#include "suitedb/sql_lexer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#ifdef _WIN32
// C linkage keeps the plain OCI names in the export table, so code that looks them up by name
// finds them here.
#define STANDIN_EXPORT extern "C" __declspec(dllexport)
#else
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// For a broken calling rule: the process stops at the call that broke it. Errors a server could
// report go through fail() instead. Being noreturn, it may end a function that must otherwise
// return a value, as in boundValue.
[[noreturn]] void misuse(const char *call, const QString &what)
{
    std::fprintf(stderr, "oci stand-in: %s: %s\n", call, what.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

// Read from the environment at each call, so a test can change the fault while the process runs.
// Unset gives an empty text, which matches no fault.
QString fault() { return qEnvironmentVariable("OCI_STANDIN_FAULT"); }

// Callers hold the derived object's address as an opaque OCI pointer and the registry reads it
// back as a Handle, so Handle must stay the sole base. The parent link decides what may be freed
// when; the virtual destructor is needed because handles are deleted through this type.
struct Handle {
    explicit Handle(ub4 type, Handle *parent) : type(type), parent(parent) {}
    virtual ~Handle() = default;
    ub4 type;
    Handle *parent;
};

// Every live handle, checked at each call and at exit.
class Registry {
public:
    // Runs when the global registry is destroyed, by which time the program must have freed its
    // handles.
    ~Registry()
    {
        if (live_.empty())
            return;
        std::fprintf(stderr, "oci stand-in: %zu handle(s) left unfreed at exit:", live_.size());
        for (const Handle *h : live_)
            std::fprintf(stderr, " type %u", h->type);
        std::fprintf(stderr, "\n");
        std::fflush(stderr);
        // The exit status has been chosen before static destructors run; _Exit replaces it with 70
        // and skips the cleanup still pending.
        std::_Exit(70);
    }
    // The registry owns the new object until release() or releaseChildren() deletes it. The
    // constructor runs before the lock is taken.
    template <typename T, typename... Args>
    T *make(Args &&...args)
    {
        auto *h = new T(std::forward<Args>(args)...);
        const std::lock_guard lock(mutex_);
        live_.insert(h);
        return h;
    }
    // Turns a caller's pointer back into its struct. T must be the struct that goes with type, or
    // Handle itself where several types are accepted.
    template <typename T>
    T *as(const void *p, ub4 type, const char *call)
    {
        const std::lock_guard lock(mutex_);
        auto *h = static_cast<Handle *>(const_cast<void *>(p));
        // The address is looked up before h->type is read, so a pointer already freed is reported
        // and not followed.
        if (!p || !live_.count(h))
            misuse(call, QStringLiteral("not a live handle"));
        if (h->type != type)
            misuse(call, QStringLiteral("handle of type %1 given as type %2").arg(h->type).arg(type));
        return static_cast<T *>(h);
    }
    // Children must go first: a statement still alive keeps its service from being freed, and the
    // service in turn keeps the environment.
    void release(Handle *h, const char *call)
    {
        const std::lock_guard lock(mutex_);
        for (const Handle *other : live_)
            if (other->parent == h)
                misuse(call, QStringLiteral("handle of type %1 freed while a handle of type %2 made from it lives")
                                 .arg(h->type)
                                 .arg(other->type));
        live_.erase(h);
        delete h;
    }
    // Bind and define handles belong to their statement and go with it.
    void releaseChildren(Handle *parent, std::initializer_list<ub4> types)
    {
        const std::lock_guard lock(mutex_);
        for (auto it = live_.begin(); it != live_.end();) {
            Handle *h = *it;
            if (h->parent == parent && std::find(types.begin(), types.end(), h->type) != types.end()) {
                // erase returns the next position, which keeps the walk valid; advancing an erased
                // iterator would be undefined.
                it = live_.erase(it);
                delete h;
            } else {
                ++it;
            }
        }
    }
    // Counts handles of every type, binds and defines included.
    size_t count()
    {
        const std::lock_guard lock(mutex_);
        return live_.size();
    }

private:
    // Guards live_ and nothing else: the fields inside a handle are read and written without it.
    std::mutex mutex_;
    std::set<Handle *> live_;
};

// Global so that its destructor runs at exit and makes the leak check.
Registry registry;

struct Env : Handle {
    Env() : Handle(OCI_HTYPE_ENV, nullptr) {}
    QString error;
};

// Holds the last failure or warning. A successful call does not clear it, so it has meaning just
// after a call that reported something.
struct Error : Handle {
    explicit Error(Handle *env) : Handle(OCI_HTYPE_ERROR, env) {}
    sb4 code = 0;
    QString text;
};

// The database path and the flag are set together by OCIServerAttach; detaching clears the flag
// and leaves the path.
struct Server : Handle {
    explicit Server(Handle *env) : Handle(OCI_HTYPE_SERVER, env) {}
    QString database;
    bool attached = false;
};

// User and password are stored by OCIAttrSet and first used in OCISessionBegin.
struct UserSession : Handle {
    explicit UserSession(Handle *env) : Handle(OCI_HTYPE_SESSION, env) {}
    QString user;
    QString password;
    // Non-null from a successful OCISessionBegin until OCISessionEnd; the handle cannot be freed
    // in between.
    std::unique_ptr<suitedb::Session> session;
    // Set by an injected 3113 or 3114 during a fetch and never reset, so recovery needs a new
    // session handle.
    bool gone = false;
    QStringList plan; // the last EXPLAIN PLAN's
};

// Both pointers are borrowed and set through OCIAttrSet. Their parent is the environment, not this
// service, so the caller must keep them alive while the service is used.
struct Service : Handle {
    explicit Service(Handle *env) : Handle(OCI_HTYPE_SVCCTX, env) {}
    Server *server = nullptr;
    UserSession *session = nullptr;
};

// Keeps the caller's addresses, not the value. They are read at execute, so the buffer must still
// be valid then, and a changed value is picked up by the next execute.
struct Bind : Handle {
    explicit Bind(Handle *statement) : Handle(OCI_HTYPE_BIND, statement) {}
    QString name;
    void *value = nullptr;
    sb4 size = 0;
    ub2 type = 0;
    sb2 *indicator = nullptr;
};

// The caller's output buffers, written again by each fetch; they must stay valid until the last
// one.
struct Define : Handle {
    explicit Define(Handle *statement) : Handle(OCI_HTYPE_DEFINE, statement) {}
    void *value = nullptr;
    sb4 size = 0;
    ub2 type = 0;
    sb2 *indicator = nullptr;
    // Required for text columns by OCIDefineByPos; code below may be null for any column.
    ub2 *length = nullptr;
    ub2 *code = nullptr;
};

// One column as the client is told of it. Characters stays 0 for numbers, dates and BLOBs, and
// deliver() reads 0 as no limit to check.
struct Described {
    QString name;
    ub2 type = SQLT_CHR;
    sb2 precision = 0;
    sb1 scale = 0;
    ub2 characters = 0;
};

// Carries a copy of the description, so executing the statement again does not change a descriptor
// already handed out.
struct Param : Handle {
    Param(Handle *statement, Described d) : Handle(OCI_DTYPE_PARAM, statement), described(std::move(d)) {}
    Described described;
    // Backs the pointer returned for OCI_ATTR_NAME, and so must live as long as the descriptor.
    QByteArray name;
};

// Made from the environment, so one locator can serve several statements; a fetch of a non-null
// value replaces its content.
struct Lob : Handle {
    explicit Lob(Handle *env) : Handle(OCI_DTYPE_LOB, env) {}
    QByteArray content;
};

struct Statement : Handle {
    // The parameter names are taken from the member sql, since the argument text has been moved
    // from by then. This relies on sql being declared before parameters.
    Statement(Handle *service, QString text, ub2 kind)
        : Handle(OCI_HTYPE_STMT, service), sql(std::move(text)), kind(kind), parameters(suitedb::sqlParameterNames(sql))
    {
    }
    QString sql;
    ub2 kind; // OCI_ATTR_STMT_TYPE
    QStringList parameters;
    // Keyed by upper-case name without the colon; both OCIBindByName and OCIStmtExecute convert
    // before they look.
    std::map<QString, Bind *> binds;
    // Keyed by column position from 1; the ordered map makes a fetch go from left to right.
    std::map<ub4, Define *> defines;
    ub4 prefetch = 0;
    // Stays false after a describe, which fills columns but leaves nothing to fetch.
    bool executed = false;
    std::vector<Described> columns;
    database::ResultSet result;
    // Index from 0 of the row to fetch next, and so also the number of rows fetched, which is what
    // OCI_ATTR_ROW_COUNT reports.
    qsizetype nextRow = 0;
};

// Pads the code to five digits: 1008 becomes "ORA-01008: not all variables bound". A caller that
// wants a warning ignores the returned OCI_ERROR and returns OCI_SUCCESS_WITH_INFO itself.
sword fail(Error *error, sb4 code, const QString &text)
{
    error->code = code;
    error->text = code ? QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text) : text;
    return OCI_ERROR;
}

sword failWith(Error *error, const base::Error &e)
{
    // Skips a four-character prefix, so a code such as "ORA-01017" gives 1017; an empty code gives
    // 0.
    error->code = e.code().isEmpty() ? 0 : e.code().mid(4).toInt();
    // Taken as it stands; unlike fail(), nothing is put in front.
    error->text = e.text();
    return OCI_ERROR;
}

// "logon:NNNNN" and the like: the number when the fault names this place.
sb4 faultCode(const QString &place)
{
    // With "logon:28002" and place "logon" the parts are "logon" and "28002", giving 28002.
    // Another place, or no number, gives 0, which callers read as no fault.
    const QStringList parts = fault().split(u':');
    return parts.size() >= 2 && parts[0] == place ? parts[1].toInt() : 0;
}

// The declared type decides; a column without one, such as a computed expression, is judged by its
// first non-null value.
Described describedFrom(const database::ResultColumn &column, const QList<QVariantList> &rows, int index)
{
    // "NUMBER(10,2)" captures 10 and 2; a bare "NUMBER" matches with both captures empty.
    static const QRegularExpression number(QStringLiteral("^NUMBER(?:\\((\\d+)(?:,(-?\\d+))?\\))?$"));
    // Left open at the end so a length unit may follow: "VARCHAR2(30 CHAR)", its space removed
    // below, still yields 30.
    static const QRegularExpression text(QStringLiteral("^(VARCHAR2|CHAR|NVARCHAR2)\\((\\d+)"));
    Described d;
    d.name = column.name.toUpper();
    QString declared = column.declaredType.toUpper().remove(u' ');
    // The rows are needed here, which is why OCIStmtExecute describes columns after it has the
    // engine's answer.
    if (declared.isEmpty()) {
        QVariant first;
        for (const QVariantList &row : rows)
            if (!row[index].isNull()) {
                first = row[index];
                break;
            }
        // Numbers and bytes are told apart by their variant type before the value is looked at as
        // text for a date.
        if (first.typeId() == QMetaType::LongLong || first.typeId() == QMetaType::Double)
            declared = QStringLiteral("NUMBER");
        else if (first.typeId() == QMetaType::QByteArray)
            declared = QStringLiteral("BLOB");
        else if (suitedb::isStoredDate(first.toString()))
            declared = QStringLiteral("DATE");
        else
            declared = QStringLiteral("VARCHAR2(4000)");
    }
    if (const auto m = number.match(declared); m.hasMatch()) {
        d.type = SQLT_NUM;
        d.precision = static_cast<sb2>(m.captured(1).toInt());
        // Oracle reports scale -127 with precision 0 for a NUMBER declared without precision.
        // NUMBER(10) has scale 0, because its empty second capture converts to 0.
        d.scale = static_cast<sb1>(m.captured(1).isEmpty() ? -127 : m.captured(2).toInt());
    } else if (declared == u"DATE") {
        d.type = SQLT_DAT;
    } else if (declared == u"BLOB") {
        d.type = SQLT_BLOB;
    } else if (const auto m = text.match(declared); m.hasMatch()) {
        d.type = m.captured(1) == u"CHAR" ? SQLT_AFC : SQLT_CHR;
        d.characters = static_cast<ub2>(m.captured(2).toInt());
    } else {
        // A declaration none of the branches knows is described as text of the greatest width used
        // here.
        d.type = SQLT_CHR;
        d.characters = 4000;
    }
    // Applied last, so it covers declared and inferred text alike. A width of one lets
    // OCIDefineByPos accept a 4-byte buffer, which a longer value then overflows.
    if (fault() == u"truncate" && (d.type == SQLT_CHR || d.type == SQLT_AFC))
        d.characters = 1;
    return d;
}

// Called from OCIStmtExecute, where the caller's buffer is read. The size checks report
// OCIBindByName because the wrong size was given there.
QVariant boundValue(const Bind *bind)
{
    // An invalid QVariant stands for NULL. A bind with no indicator pointer counts as not null.
    if (bind->indicator && *bind->indicator == OCI_IND_NULL)
        return {};
    switch (bind->type) {
    case SQLT_FLT: {
        if (bind->size != sizeof(double))
            misuse("OCIBindByName", QStringLiteral("SQLT_FLT bound with %1 bytes").arg(bind->size));
        double value = 0;
        // Copied bytewise, so the caller's buffer need not be aligned for a double.
        std::memcpy(&value, bind->value, sizeof value);
        return value;
    }
    case SQLT_DAT: {
        if (bind->size != 7)
            misuse("OCIBindByName", QStringLiteral("SQLT_DAT bound with %1 bytes").arg(bind->size));
        const auto *d = static_cast<const unsigned char *>(bind->value);
        // Oracle's seven-byte date: century and year are stored plus 100, the time parts plus 1.
        // Bytes 120, 126, 12, 14, 1, 1, 1 give (120 - 100) * 100 + 126 - 100 = 2026, hence
        // 2026-12-14 at midnight.
        return QDateTime(QDate((d[0] - 100) * 100 + d[1] - 100, d[2], d[3]), QTime(d[4] - 1, d[5] - 1, d[6] - 1));
    }
    case SQLT_CHR:
        // The size is the exact byte length; no terminating zero is looked for or dropped.
        return QString::fromUtf8(static_cast<const char *>(bind->value), bind->size);
    default:
        misuse("OCIBindByName", QStringLiteral("bind type %1 is not one the project uses").arg(bind->type));
    }
}

// Goes by the first word alone. The result is stored as the statement's kind and decides whether
// it may be fetched from and whether it needs an iteration count.
ub2 statementType(const QString &sql)
{
    static const QRegularExpression firstWord(QStringLiteral("^\\s*([A-Za-z]+)"));
    const QString first = firstWord.match(sql).captured(1).toUpper();
    if (first == u"SELECT" || first == u"WITH")
        return OCI_STMT_SELECT;
    if (first == u"BEGIN")
        return 8;
    if (first == u"DECLARE")
        return 9;
    // Anything else, EXPLAIN included, is 0: not a query, so it must be executed with at least one
    // iteration.
    return 0;
}

// Writes one fetched value into its define; false when a text did not fit.
bool deliver(Define *define, const Described &column, const QVariant &value, Lob *lob)
{
    // For a NULL the indicator alone is written; buffer, length and code keep what the previous
    // row left there, so the caller must test the indicator first.
    if (value.isNull()) {
        *define->indicator = OCI_IND_NULL;
        return true;
    }
    *define->indicator = 0;
    switch (define->type) {
    case SQLT_FLT: {
        const double number = value.toDouble();
        std::memcpy(define->value, &number, sizeof number);
        return true;
    }
    case SQLT_DAT: {
        // A date may arrive as a QDateTime or in the engine's stored text form; both end in the
        // same seven bytes.
        const QDateTime date = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
                                                                      : suitedb::dateFromStored(value.toString());
        const int year = date.date().year();
        // The reverse of boundValue: 2026 gives 2026 / 100 + 100 = 120 and 2026 % 100 + 100 = 126,
        // and midnight is 1, 1, 1.
        const unsigned char bytes[7] = {static_cast<unsigned char>(year / 100 + 100), static_cast<unsigned char>(year % 100 + 100),
                                        static_cast<unsigned char>(date.date().month()), static_cast<unsigned char>(date.date().day()),
                                        static_cast<unsigned char>(date.time().hour() + 1), static_cast<unsigned char>(date.time().minute() + 1),
                                        static_cast<unsigned char>(date.time().second() + 1)};
        std::memcpy(define->value, bytes, sizeof bytes);
        return true;
    }
    case SQLT_BLOB:
        // The define's buffer holds the locator and is not written; the bytes wait in it for
        // OCILobGetLength2 and OCILobRead2.
        lob->content = value.toByteArray();
        return true;
    default: {
        // Handles the remaining define types as text, so a number column defined as SQLT_CHR
        // receives the number's text form.
        const QByteArray bytes = value.toString().toUtf8();
        // Compares bytes with four times the characters: a column described as 10 characters may
        // hold up to 40 bytes. The truncate fault is exempt, since there the description is narrow
        // on purpose.
        if (bytes.size() > column.characters * 4 && column.characters > 0 && fault() != u"truncate")
            misuse("OCIStmtFetch2", QStringLiteral("column %1 holds more characters than described").arg(column.name));
        const auto room = static_cast<qsizetype>(define->size);
        std::memcpy(define->value, bytes.constData(), static_cast<size_t>(std::min(room, bytes.size())));
        // Six bytes into room for four store four, with indicator 6, length 4 and code 1406. A
        // full length above 32767 does not fit the sb2 indicator, so -2 is given instead.
        if (bytes.size() > room) {
            *define->indicator = bytes.size() > 32767 ? -2 : static_cast<sb2>(bytes.size());
            if (define->code)
                *define->code = 1406;
            if (define->length)
                *define->length = static_cast<ub2>(room);
            return false;
        }
        if (define->length)
            *define->length = static_cast<ub2>(bytes.size());
        if (define->code)
            *define->code = 0;
        return true;
    }
    }
}

// What the server answers: its dictionary's few statements here, the rest by the engine.
database::ResultSet serverAnswer(UserSession &session, const QString &sql, const database::Binds &binds)
{
    // The matched prefix is cut off and the rest goes to the engine behind its own keyword:
    // "EXPLAIN PLAN FOR SELECT 1" runs as "EXPLAIN QUERY PLAN SELECT 1".
    static const QRegularExpression explain(QStringLiteral("^\\s*EXPLAIN\\s+PLAN\\s+FOR\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto text = [](const char *name, int size) { return database::ResultColumn{QLatin1String(name), QStringLiteral("VARCHAR2(%1)").arg(size)}; };
    if (const auto m = explain.match(sql); m.hasMatch()) {
        // Cleared before the engine runs, so an explain that fails leaves an empty plan and not
        // the previous one.
        session.plan.clear();
        for (const QVariantList &row : session.session->execute(QStringLiteral("EXPLAIN QUERY PLAN ") + sql.mid(m.capturedEnd()), binds).rows)
            session.plan << row.last().toString();
        // No columns and no rows: the plan is fetched by a second statement on the same session.
        return {};
    }
    database::ResultSet answer;
    // Answers from the plan stored above, one row a line. With none stored there are no rows, but
    // the column is still described.
    if (sql.contains(QLatin1String("DBMS_XPLAN.DISPLAY"), Qt::CaseInsensitive)) {
        answer.columns = {text("PLAN_TABLE_OUTPUT", 300)};
        for (const QString &line : session.plan)
            answer.rows.append({line});
        return answer;
    }
    // Recognised by the view's name anywhere in the text. Both columns and all four rows come back
    // whatever the statement selects or filters.
    if (sql.contains(QLatin1String("NLS_SESSION_PARAMETERS"), Qt::CaseInsensitive)) {
        answer.columns = {text("PARAMETER", 30), text("VALUE", 64)};
        answer.rows = {{QStringLiteral("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/RRRR")},
                       {QStringLiteral("NLS_LANGUAGE"), QStringLiteral("BRAZILIAN PORTUGUESE")},
                       {QStringLiteral("NLS_NUMERIC_CHARACTERS"), QStringLiteral(",.")},
                       {QStringLiteral("NLS_TERRITORY"), QStringLiteral("BRAZIL")}};
        return answer;
    }
    // An error from the engine leaves as a base::Error and is turned into an OCI code in
    // OCIStmtExecute.
    return session.session->execute(sql, binds);
}

}

// Not an OCI function: it lets a test compare the count before and after a piece of work, without
// waiting for the check at exit.
STANDIN_EXPORT size_t OCIStandinLiveHandles() { return registry.count(); }

STANDIN_EXPORT void OCIClientVersion(sword *major, sword *minor, sword *update, sword *patch, sword *portUpdate)
{
    // mid(8) drops "version:", so "version:11.2" gives major 11 and minor 2. A part that is absent
    // becomes 0: "version:12" means 12.0.
    const QStringList version = fault().startsWith(u"version:") ? fault().mid(8).split(u'.') : QStringList{"19", "3"};
    *major = version.value(0).toInt();
    *minor = version.value(1).toInt();
    *update = *patch = *portUpdate = 0;
}

STANDIN_EXPORT sword OCIEnvNlsCreate(OCIEnv **env, ub4 mode, void *, void *(*)(void *, size_t),
                                     void *(*)(void *, void *, size_t), void (*)(void *, void *), size_t, void **,
                                     ub2 charset, ub2 ncharset)
{
    if (!(mode & OCI_THREADED))
        misuse("OCIEnvNlsCreate", QStringLiteral("environment not in threaded mode"));
    // Every text that passes through these calls is converted as UTF-8, so another character set
    // would be misread.
    if (charset != ORACLE_AL32UTF8_ID || ncharset != ORACLE_AL32UTF8_ID)
        misuse("OCIEnvNlsCreate", QStringLiteral("character sets %1/%2, not AL32UTF8").arg(charset).arg(ncharset));
    *env = reinterpret_cast<OCIEnv *>(registry.make<Env>());
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIHandleAlloc(const void *parent, void **handle, ub4 type, size_t, void **)
{
    // All four handle types take the environment as parent, so they must be freed before it.
    auto *env = registry.as<Env>(parent, OCI_HTYPE_ENV, "OCIHandleAlloc");
    switch (type) {
    case OCI_HTYPE_ERROR: *handle = registry.make<Error>(env); break;
    case OCI_HTYPE_SERVER: *handle = registry.make<Server>(env); break;
    case OCI_HTYPE_SVCCTX: *handle = registry.make<Service>(env); break;
    case OCI_HTYPE_SESSION: *handle = registry.make<UserSession>(env); break;
    // A statement also ends here: it comes from OCIStmtPrepare2, which knows its service context.
    default: misuse("OCIHandleAlloc", QStringLiteral("handle type %1 not expected").arg(type));
    }
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIHandleFree(void *handle, ub4 type)
{
    // Tested ahead of the general list so that the message names the right call.
    if (type == OCI_HTYPE_STMT)
        misuse("OCIHandleFree", QStringLiteral("a prepared statement is released with OCIStmtRelease"));
    if (type != OCI_HTYPE_ENV && type != OCI_HTYPE_ERROR && type != OCI_HTYPE_SERVER && type != OCI_HTYPE_SVCCTX
        && type != OCI_HTYPE_SESSION)
        misuse("OCIHandleFree", QStringLiteral("handle type %1 not expected").arg(type));
    auto *h = registry.as<Handle>(handle, type, "OCIHandleFree");
    // A server must be detached and a session ended before its handle goes; freeing does neither
    // on the caller's behalf.
    if (type == OCI_HTYPE_SERVER && static_cast<Server *>(h)->attached)
        misuse("OCIHandleFree", QStringLiteral("server freed while attached"));
    if (type == OCI_HTYPE_SESSION && static_cast<UserSession *>(h)->session)
        misuse("OCIHandleFree", QStringLiteral("session freed while begun"));
    registry.release(h, "OCIHandleFree");
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIDescriptorAlloc(const void *parent, void **descriptor, ub4 type, size_t, void **)
{
    auto *env = registry.as<Env>(parent, OCI_HTYPE_ENV, "OCIDescriptorAlloc");
    // Parameter descriptors are not allocated by the caller: OCIParamGet makes them.
    if (type != OCI_DTYPE_LOB)
        misuse("OCIDescriptorAlloc", QStringLiteral("descriptor type %1 not expected").arg(type));
    *descriptor = registry.make<Lob>(env);
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIDescriptorFree(void *descriptor, ub4 type)
{
    if (type != OCI_DTYPE_LOB && type != OCI_DTYPE_PARAM)
        misuse("OCIDescriptorFree", QStringLiteral("descriptor type %1 not expected").arg(type));
    // Also the way to free what OCIParamGet returned, which must happen before the statement is
    // released.
    registry.release(registry.as<Handle>(descriptor, type, "OCIDescriptorFree"), "OCIDescriptorFree");
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIAttrSet(void *target, ub4 targetType, void *value, ub4 size, ub4 attribute, OCIError *errorHandle)
{
    // The handle is checked although nothing is written to it: this call either succeeds or
    // aborts.
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIAttrSet");
    if (targetType == OCI_HTYPE_SVCCTX && attribute == OCI_ATTR_SERVER) {
        // The value is itself a handle here, so it is checked for life and type; size is not used.
        registry.as<Service>(target, targetType, "OCIAttrSet")->server = registry.as<Server>(value, OCI_HTYPE_SERVER, "OCIAttrSet");
    } else if (targetType == OCI_HTYPE_SVCCTX && attribute == OCI_ATTR_SESSION) {
        registry.as<Service>(target, targetType, "OCIAttrSet")->session =
            registry.as<UserSession>(value, OCI_HTYPE_SESSION, "OCIAttrSet");
    } else if (targetType == OCI_HTYPE_SESSION && (attribute == OCI_ATTR_USERNAME || attribute == OCI_ATTR_PASSWORD)) {
        // The text is copied with the length given, so the caller's buffer may go after the call.
        auto *session = registry.as<UserSession>(target, targetType, "OCIAttrSet");
        (attribute == OCI_ATTR_USERNAME ? session->user : session->password) =
            QString::fromUtf8(static_cast<const char *>(value), static_cast<qsizetype>(size));
    } else if (targetType == OCI_HTYPE_STMT && attribute == OCI_ATTR_PREFETCH_ROWS) {
        // The value is read through a ub4 pointer, so a size of any other width is refused first.
        if (size != sizeof(ub4))
            misuse("OCIAttrSet", QStringLiteral("OCI_ATTR_PREFETCH_ROWS given %1 bytes").arg(size));
        registry.as<Statement>(target, targetType, "OCIAttrSet")->prefetch = *static_cast<ub4 *>(value);
    } else {
        misuse("OCIAttrSet", QStringLiteral("attribute %1 of handle type %2 not expected").arg(attribute).arg(targetType));
    }
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIAttrGet(const void *target, ub4 targetType, void *value, ub4 *size, ub4 attribute, OCIError *errorHandle)
{
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIAttrGet");
    if (targetType == OCI_HTYPE_STMT) {
        auto *statement = registry.as<Statement>(target, targetType, "OCIAttrGet");
        if (attribute == OCI_ATTR_STMT_TYPE) {
            *static_cast<ub2 *>(value) = statement->kind;
        } else if (attribute == OCI_ATTR_PARAM_COUNT) {
            // A describe leaves executed false but fills columns, so the count is available then
            // too. An executed statement without columns reports 0.
            if (!statement->executed && statement->columns.empty())
                return fail(error, 24338, QStringLiteral("statement handle not executed"));
            *static_cast<ub4 *>(value) = static_cast<ub4>(statement->columns.size());
        } else if (attribute == OCI_ATTR_ROW_COUNT) {
            *static_cast<ub4 *>(value) = static_cast<ub4>(statement->nextRow);
        } else {
            misuse("OCIAttrGet", QStringLiteral("statement attribute %1 not expected").arg(attribute));
        }
        return OCI_SUCCESS;
    }
    // Whatever is not a statement must be a parameter descriptor.
    auto *param = registry.as<Param>(target, OCI_DTYPE_PARAM, "OCIAttrGet");
    const Described &d = param->described;
    switch (attribute) {
    case OCI_ATTR_NAME:
        // Stored in the descriptor because the caller gets a bare pointer; it is valid until the
        // descriptor is freed or the name is asked for again. It is not ended by the length alone,
        // so size must be read with it.
        param->name = d.name.toUtf8();
        *static_cast<const char **>(value) = param->name.constData();
        *size = static_cast<ub4>(param->name.size());
        break;
    case OCI_ATTR_DATA_TYPE: *static_cast<ub2 *>(value) = d.type; break;
    case OCI_ATTR_PRECISION: *static_cast<sb2 *>(value) = d.precision; break;
    case OCI_ATTR_SCALE: *static_cast<sb1 *>(value) = d.scale; break;
    case OCI_ATTR_CHAR_SIZE: *static_cast<ub2 *>(value) = d.characters; break;
    // A NUMBER reports 22 and a DATE 7, Oracle's internal sizes in bytes; other types report their
    // character count, which is 0 for a BLOB.
    case OCI_ATTR_DATA_SIZE:
        *static_cast<ub2 *>(value) = d.type == SQLT_NUM ? 22 : d.type == SQLT_DAT ? 7 : d.characters;
        break;
    default: misuse("OCIAttrGet", QStringLiteral("parameter attribute %1 not expected").arg(attribute));
    }
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIServerAttach(OCIServer *serverHandle, OCIError *errorHandle, const OraText *name, sb4 length, ub4 mode)
{
    auto *server = registry.as<Server>(serverHandle, OCI_HTYPE_SERVER, "OCIServerAttach");
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIServerAttach");
    if (mode != OCI_DEFAULT)
        misuse("OCIServerAttach", QStringLiteral("mode %1").arg(mode));
    // The length is given in bytes, so the name need not end in zero.
    const QString connect = QString::fromUtf8(reinterpret_cast<const char *>(name), length);
    // Of the logon faults, 12154 is the one raised here, because Oracle resolves the connect name
    // before any user is involved.
    if (faultCode(QStringLiteral("logon")) == 12154 || !connect.startsWith(u"standin:"))
        return fail(error, 12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
    // Cuts the eight characters of "standin:". The path is just stored; it is first used when a
    // session begins.
    server->database = connect.mid(8);
    server->attached = true;
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIServerDetach(OCIServer *serverHandle, OCIError *errorHandle, ub4)
{
    auto *server = registry.as<Server>(serverHandle, OCI_HTYPE_SERVER, "OCIServerDetach");
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIServerDetach");
    // Nothing else to undo; this is what allows OCIHandleFree to accept the server.
    server->attached = false;
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCISessionBegin(OCISvcCtx *serviceHandle, OCIError *errorHandle, OCISession *sessionHandle, ub4 credentials, ub4)
{
    auto *service = registry.as<Service>(serviceHandle, OCI_HTYPE_SVCCTX, "OCISessionBegin");
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCISessionBegin");
    auto *session = registry.as<UserSession>(sessionHandle, OCI_HTYPE_SESSION, "OCISessionBegin");
    // Requires the order attach, set the server on the service, then begin.
    if (!service->server || !service->server->attached)
        misuse("OCISessionBegin", QStringLiteral("service context without an attached server"));
    if (credentials != OCI_CRED_RDBMS)
        misuse("OCISessionBegin", QStringLiteral("credentials %1").arg(credentials));
    const sb4 code = faultCode(QStringLiteral("logon"));
    // An injected error returns before the engine is asked, so the session stays unbegun. 28002
    // passes on, since a warning comes with a logon that worked.
    if (code && code != 28002)
        return fail(error, code, QStringLiteral("falha injetada"));
    try {
        // User and password must have been set by now. A thrown error is caught here so that no
        // exception crosses the C interface.
        session->session = suitedb::Session::logon(service->server->database, session->user, session->password);
    } catch (const base::Error &e) {
        return failWith(error, e);
    }
    if (code == 28002) {
        // Called for its effect on the error handle; the OCI_ERROR it returns is dropped, as the
        // session is usable.
        fail(error, 28002, QStringLiteral("the password will expire within 7 days"));
        return OCI_SUCCESS_WITH_INFO;
    }
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCISessionEnd(OCISvcCtx *serviceHandle, OCIError *errorHandle, OCISession *sessionHandle, ub4)
{
    registry.as<Service>(serviceHandle, OCI_HTYPE_SVCCTX, "OCISessionEnd");
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCISessionEnd");
    // Works on a session marked gone as well, and is needed there too before the handle can be
    // freed.
    registry.as<UserSession>(sessionHandle, OCI_HTYPE_SESSION, "OCISessionEnd")->session.reset();
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIStmtPrepare2(OCISvcCtx *serviceHandle, OCIStmt **statement, OCIError *errorHandle, const OraText *text,
                                     ub4 length, const OraText *, ub4, ub4 language, ub4)
{
    auto *service = registry.as<Service>(serviceHandle, OCI_HTYPE_SVCCTX, "OCIStmtPrepare2");
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIStmtPrepare2");
    if (language != OCI_NTV_SYNTAX)
        misuse("OCIStmtPrepare2", QStringLiteral("language %1").arg(language));
    // The session must be both set on the service and begun; setting the attribute alone is not
    // enough.
    if (!service->session || !service->session->session)
        misuse("OCIStmtPrepare2", QStringLiteral("no session begun on the service context"));
    // An ordinary error, not misuse: a lost connection is something the caller has to cope with.
    if (service->session->gone)
        return fail(error, 3114, QStringLiteral("not connected to ORACLE"));
    // Each call makes a fresh statement; the key and tag arguments for statement caching are
    // ignored. The service becomes its parent.
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(text), static_cast<qsizetype>(length));
    *statement = reinterpret_cast<OCIStmt *>(
        registry.make<Statement>(service, sql, statementType(sql)));
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIStmtRelease(OCIStmt *statementHandle, OCIError *errorHandle, const OraText *, ub4, ub4)
{
    auto *statement = registry.as<Statement>(statementHandle, OCI_HTYPE_STMT, "OCIStmtRelease");
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIStmtRelease");
    // Must come before release(), which aborts on any child still alive. Parameter descriptors are
    // not in the list: the caller frees those.
    registry.releaseChildren(statement, {OCI_HTYPE_BIND, OCI_HTYPE_DEFINE});
    registry.release(statement, "OCIStmtRelease");
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIBindByName(OCIStmt *statementHandle, OCIBind **bindHandle, OCIError *errorHandle, const OraText *placeholder,
                                   sb4 placeholderLength, void *value, sb4 size, ub2 type, void *indicator, ub2 *, ub2 *,
                                   ub4 arrayLength, ub4 *, ub4)
{
    auto *statement = registry.as<Statement>(statementHandle, OCI_HTYPE_STMT, "OCIBindByName");
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIBindByName");
    if (arrayLength != 0)
        misuse("OCIBindByName", QStringLiteral("array binds not expected"));
    // The placeholder carries its colon: ":day" is looked up as "day", in any letter case.
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(placeholder), placeholderLength);
    if (!name.startsWith(u':') || !statement->parameters.contains(name.mid(1), Qt::CaseInsensitive))
        return fail(error, 1036, QStringLiteral("illegal variable name/number"));
    // Binding a name again makes a second handle and points the map at it; the first stays
    // registered until the statement is released.
    auto *bind = registry.make<Bind>(statement);
    bind->name = name.mid(1).toUpper();
    bind->value = value;
    bind->size = size;
    bind->type = type;
    bind->indicator = static_cast<sb2 *>(indicator);
    statement->binds[bind->name] = bind;
    *bindHandle = reinterpret_cast<OCIBind *>(bind);
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIStmtExecute(OCISvcCtx *serviceHandle, OCIStmt *statementHandle, OCIError *errorHandle, ub4 iterations,
                                    ub4 rowOffset, const OCISnapshot *, OCISnapshot *, ub4 mode)
{
    auto *service = registry.as<Service>(serviceHandle, OCI_HTYPE_SVCCTX, "OCIStmtExecute");
    auto *statement = registry.as<Statement>(statementHandle, OCI_HTYPE_STMT, "OCIStmtExecute");
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIStmtExecute");
    // A statement keeps the service it was prepared on as its parent, and its fetches use that
    // service's session.
    if (statement->parent != service)
        misuse("OCIStmtExecute", QStringLiteral("statement prepared on another service context"));
    // Described only, or an EXPLAIN PLAN: parsed without running, so nothing need be bound.
    const bool describeOnly = mode == OCI_DESCRIBE_ONLY;
    const bool unbound = describeOnly || statement->sql.trimmed().startsWith(QLatin1String("EXPLAIN"), Qt::CaseInsensitive);
    if (rowOffset != 0 || (mode != OCI_DEFAULT && !describeOnly))
        misuse("OCIStmtExecute", QStringLiteral("row offset %1, mode %2").arg(rowOffset).arg(mode));
    const bool query = statement->kind == OCI_STMT_SELECT;
    // A query may pass 0, which runs it without fetching into defines; for other statements the
    // count is how often to run.
    if (!query && iterations == 0)
        return fail(error, 24333, QStringLiteral("zero iteration count"));
    // Forces the caller to set OCI_ATTR_PREFETCH_ROWS before it runs a query; a describe returns
    // no rows and is exempt.
    if (query && !describeOnly && statement->prefetch == 0)
        misuse("OCIStmtExecute", QStringLiteral("a query without row prefetch: one round trip a row"));
    if (service->session->gone)
        return fail(error, 3114, QStringLiteral("not connected to ORACLE"));
    database::Binds binds;
    // Goes by the names found in the SQL, so the engine's list follows the statement and not the
    // order of the bind calls.
    for (const QString &name : statement->parameters) {
        const auto found = statement->binds.find(name.toUpper());
        if (found == statement->binds.end() && !unbound)
            return fail(error, 1008, QStringLiteral("not all variables bound"));
        // An absent bind gets this far when unbound is true, and is passed as NULL.
        binds.append({name, found == statement->binds.end() ? QVariant() : boundValue(found->second)});
    }
    try {
        // The engine is asked even for a describe, because describedFrom may need a row to type an
        // undeclared column. The result is held whole, and fetches then read from it.
        statement->result = serverAnswer(*service->session, statement->sql, binds);
    } catch (const base::Error &e) {
        return failWith(error, e);
    }
    statement->columns.clear();
    for (int i = 0; i < statement->result.columns.size(); ++i)
        statement->columns.push_back(describedFrom(statement->result.columns[i], statement->result.rows, i));
    // Dropped after the columns are described, not before.
    if (describeOnly)
        statement->result.rows.clear();
    statement->executed = !describeOnly;
    // Starts again at the first row when a statement is executed anew. Defines from an earlier run
    // are kept.
    statement->nextRow = 0;
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIParamGet(const void *handle, ub4 type, OCIError *errorHandle, void **param, ub4 position)
{
    auto *statement = registry.as<Statement>(handle, type, "OCIParamGet");
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIParamGet");
    // Positions count from 1, so column 1 is columns[0] and 0 is refused before the subtraction.
    if (position < 1 || position > statement->columns.size())
        return fail(error, 24334, QStringLiteral("no descriptor for this position"));
    *param = registry.make<Param>(statement, statement->columns[position - 1]);
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIDefineByPos(OCIStmt *statementHandle, OCIDefine **defineHandle, OCIError *errorHandle, ub4 position, void *value,
                                    sb4 size, ub2 type, void *indicator, ub2 *length, ub2 *code, ub4 mode)
{
    auto *statement = registry.as<Statement>(statementHandle, OCI_HTYPE_STMT, "OCIDefineByPos");
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIDefineByPos");
    // The columns must be known by now, so an execute or a describe has to come first.
    if (position < 1 || position > statement->columns.size() || mode != OCI_DEFAULT || !indicator)
        misuse("OCIDefineByPos", QStringLiteral("position %1, mode %2").arg(position).arg(mode));
    const Described &column = statement->columns[position - 1];
    // Text needs four bytes a character: VARCHAR2(30) wants at least 120. A column with no
    // character count, such as a number read as text, needs at least 1.
    const bool fits = (type == SQLT_FLT && size == sizeof(double)) || (type == SQLT_DAT && size == 7)
                      || (type == SQLT_BLOB && size == sizeof(void *) && column.type == SQLT_BLOB)
                      || (type == SQLT_CHR && length && size >= std::max<sb4>(column.characters * 4, 1));
    if (!fits)
        misuse("OCIDefineByPos", QStringLiteral("column %1 (type %2, %3 characters) defined as type %4 of %5 bytes")
                                     .arg(column.name)
                                     .arg(column.type)
                                     .arg(column.characters)
                                     .arg(type)
                                     .arg(size));
    // For a BLOB the buffer holds a pointer to the locator, so it is followed once here to check
    // it; each fetch checks it again.
    if (type == SQLT_BLOB)
        registry.as<Lob>(*static_cast<void **>(value), OCI_DTYPE_LOB, "OCIDefineByPos");
    auto *define = registry.make<Define>(statement);
    define->value = value;
    define->size = size;
    define->type = type;
    define->indicator = static_cast<sb2 *>(indicator);
    define->length = length;
    define->code = code;
    // Defining a position again frees the old handle, so the caller must not use that one
    // afterwards.
    if (statement->defines.count(position))
        registry.release(statement->defines[position], "OCIDefineByPos");
    statement->defines[position] = define;
    *defineHandle = reinterpret_cast<OCIDefine *>(define);
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIStmtFetch2(OCIStmt *statementHandle, OCIError *errorHandle, ub4 rows, ub2 orientation, sb4, ub4 mode)
{
    auto *statement = registry.as<Statement>(statementHandle, OCI_HTYPE_STMT, "OCIStmtFetch2");
    auto *error = registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIStmtFetch2");
    // One row a call, because deliver() writes into a single buffer per column.
    if (rows != 1 || orientation != OCI_FETCH_NEXT || mode != OCI_DEFAULT)
        misuse("OCIStmtFetch2", QStringLiteral("%1 rows, orientation %2, mode %3").arg(rows).arg(orientation).arg(mode));
    if (!statement->executed || statement->kind != OCI_STMT_SELECT)
        misuse("OCIStmtFetch2", QStringLiteral("fetch from a statement that is not an executed query"));
    // Checked before any row, so a forgotten column shows even when the result is empty.
    if (statement->defines.size() != statement->columns.size())
        misuse("OCIStmtFetch2", QStringLiteral("%1 of %2 columns defined").arg(statement->defines.size()).arg(statement->columns.size()));
    auto *session = static_cast<Service *>(statement->parent)->session;
    if (session->gone)
        return fail(error, 3114, QStringLiteral("not connected to ORACLE"));

    static QString fired; // each fetch fault fires once: the next run finds the server back
    const QStringList parts = fault().split(u':');
    // With "fetch:3113:2" the first fetch passes, as 0 + 1 is not 2; the second has nextRow 1 and
    // fails. This stands before the end-of-data test, so on a result of three rows R = 4 fails
    // where OCI_NO_DATA would come.
    if (parts.size() == 3 && parts[0] == u"fetch" && fired != fault() && statement->nextRow + 1 == parts[2].toInt()) {
        fired = fault();
        const sb4 code = parts[1].toInt();
        // With any other code the session lives on, and since nextRow has not moved the next fetch
        // delivers the row that failed.
        if (code == 3113 || code == 3114)
            session->gone = true;
        return fail(error, code, QStringLiteral("end-of-file on communication channel"));
    }
    if (statement->nextRow >= statement->result.rows.size())
        return OCI_NO_DATA;
    // Advanced before delivery, so a row that arrives truncated still counts as fetched.
    const QVariantList &row = statement->result.rows[statement->nextRow++];
    bool whole = true;
    for (auto &[position, define] : statement->defines) {
        Lob *lob = define->type == SQLT_BLOB ? registry.as<Lob>(*static_cast<void **>(define->value), OCI_DTYPE_LOB, "OCIStmtFetch2")
                                             : nullptr;
        // deliver() stands on the left of && so that it runs for each column; the other way round,
        // columns after a truncated one would be left unwritten.
        whole = deliver(define, statement->columns[position - 1], row[static_cast<qsizetype>(position - 1)], lob) && whole;
    }
    if (!whole) {
        // A warning: the cut text and the other columns are in their buffers.
        fail(error, 1406, QStringLiteral("fetched column value was truncated"));
        return OCI_SUCCESS_WITH_INFO;
    }
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIErrorGet(void *handle, ub4 record, OraText *, sb4 *code, OraText *buffer, ub4 size, ub4 type)
{
    // One record is kept per error handle, so a caller that goes on to ask for record 2 aborts
    // here.
    if (record != 1 || type != OCI_HTYPE_ERROR)
        misuse("OCIErrorGet", QStringLiteral("record %1 of handle type %2").arg(record).arg(type));
    auto *error = registry.as<Error>(handle, type, "OCIErrorGet");
    // Reading does not clear the record, so it can be read again.
    if (error->text.isEmpty())
        return OCI_NO_DATA;
    *code = error->code;
    // The newline matches Oracle, whose messages end in one; callers have to trim it.
    const QByteArray text = error->text.toUtf8() + '\n';
    // Leaves a byte for the closing zero: a size of 512 takes at most 511 bytes of text. The size
    // must be at least 1.
    const size_t n = std::min<size_t>(static_cast<size_t>(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), n);
    buffer[n] = 0;
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCIServerRelease(void *handle, OCIError *errorHandle, OraText *buffer, ub4 size, ub1 type, ub4 *version)
{
    registry.as<Service>(handle, type, "OCIServerRelease");
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCIServerRelease");
    const char text[] = "Oracle Database 19c Standard Edition 2 Release 19.0.0.0.0 - Production (stand-in)";
    // Cuts the banner to the buffer. The number below packs major and minor as Oracle does, 19 and
    // 3 giving 0x13300000; the version fault changes the client's version, not this one.
    std::snprintf(reinterpret_cast<char *>(buffer), size, "%s", text);
    *version = (19u << 24) | (3u << 20);
    return OCI_SUCCESS;
}

STANDIN_EXPORT sword OCILobGetLength2(OCISvcCtx *serviceHandle, OCIError *errorHandle, OCILobLocator *locator, oraub8 *length)
{
    // Service and error handles are checked for life and type but play no part in the answer,
    // which is the locator's byte count.
    registry.as<Service>(serviceHandle, OCI_HTYPE_SVCCTX, "OCILobGetLength2");
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCILobGetLength2");
    *length = static_cast<oraub8>(registry.as<Lob>(locator, OCI_DTYPE_LOB, "OCILobGetLength2")->content.size());
    return OCI_SUCCESS;
}

#ifndef STANDIN_WITHOUT_LOB_READ
// Defining STANDIN_WITHOUT_LOB_READ builds a client library that lacks this entry point.
STANDIN_EXPORT sword OCILobRead2(OCISvcCtx *serviceHandle, OCIError *errorHandle, OCILobLocator *locator, oraub8 *byteAmount,
                                 oraub8 *charAmount, oraub8 offset, void *buffer, oraub8 bufferLength, ub1 piece, void *,
                                 sb4 (*callback)(void *, const void *, oraub8, ub1, void **, oraub8 *), ub2, ub1)
{
    registry.as<Service>(serviceHandle, OCI_HTYPE_SVCCTX, "OCILobRead2");
    registry.as<Error>(errorHandle, OCI_HTYPE_ERROR, "OCILobRead2");
    const QByteArray &content = registry.as<Lob>(locator, OCI_DTYPE_LOB, "OCILobRead2")->content;
    // LOB offsets count from 1, so 1 is the start. The whole read must fit one call: no callback,
    // no character count, and no more asked for than the buffer holds.
    if (offset != 1 || piece != OCI_ONE_PIECE || callback || charAmount || *byteAmount > bufferLength)
        misuse("OCILobRead2", QStringLiteral("offset %1, %2 bytes into %3").arg(offset).arg(*byteAmount).arg(bufferLength));
    // byteAmount is the wish on entry and the result on return: asking for 100 bytes of a 40-byte
    // value copies 40 and reports 40.
    const oraub8 n = std::min<oraub8>(*byteAmount, static_cast<oraub8>(content.size()));
    std::memcpy(buffer, content.constData(), static_cast<size_t>(n));
    *byteAmount = n;
    return OCI_SUCCESS;
}
#endif
