/*
 * Runs one SQL statement on a logged-in service context and turns its rows into Qt values.
 * runStatement prepares, binds, executes and, for a query, describes and defines the columns and
 * then fetches row by row; describeStatement stops after the description. Parameters and results
 * travel in buffers owned here whose addresses the client keeps between calls, so they must stay
 * in place until the execute or the last fetch. Scope-bound owners release the statement,
 * descriptors and locators on every way out.
 */
#include "oracle/oci_statement.h"

#include "base/error.h"
#include "base/wipe_secret.h"

#include <QDateTime>
#include <cstring>
#include <list>
#include <vector>

namespace oracle {
namespace {

// Rows the client brings in one round trip.
constexpr ub4 kPrefetchRows = 200;
// A text define's room: four bytes a character, AL32UTF8's longest.
constexpr int kBytesPerCharacter = 4;
// The client reports a text's length in a ub2, whose largest value is 65535, so a larger buffer
// could hold more than Column::length can tell.
constexpr int kLongestDefine = 65535;

// Oracle's seven-byte DATE: century and year of the century each plus 100, month and day as they
// are, hour, minute and second each plus 1. 2024-03-15 14:30:05 gives 120, 124, 3, 15, 15, 31, 6.
// Milliseconds are dropped, and the value's own date and time are used with no time zone
// conversion.
QByteArray oracleDate(const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const int year = date.year();
    const char bytes[7] = {static_cast<char>(year / 100 + 100), static_cast<char>(year % 100 + 100),
                           static_cast<char>(date.month()),     static_cast<char>(date.day()),
                           static_cast<char>(time.hour() + 1),  static_cast<char>(time.minute() + 1),
                           static_cast<char>(time.second() + 1)};
    return QByteArray(bytes, sizeof bytes);
}

// The reverse of oracleDate: 120 and 124 give (120 - 100) * 100 + 24 = 2024, and an hour byte of
// 15 gives 14. The bytes must be unsigned, because a year byte such as 199, for the 99 in 1999,
// does not fit a signed char.
QDateTime fromOracleDate(const unsigned char *d)
{
    const int year = (d[0] - 100) * 100 + (d[1] - 100);
    return QDateTime(QDate(year, d[2], d[3]), QTime(d[4] - 1, d[5] - 1, d[6] - 1));
}

// The statement handle, released however the statement ends; its binds and defines go with it.
class StatementHandle {
public:
    StatementHandle(OciCalls &calls, OCISvcCtx *service, const QString &sql) : calls_(calls)
    {
        QByteArray text = sql.toUtf8();
        base::WipedOnExit wipe(text); // a role statement holds the role's password
        calls.check(calls.client().StmtPrepare2(service, &handle_, calls.error(),
                                                reinterpret_cast<const OraText *>(text.constData()),
                                                static_cast<ub4>(text.size()), nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT));
    }
    ~StatementHandle()
    {
        if (handle_)
            calls_.client().StmtRelease(handle_, calls_.error(), nullptr, 0, OCI_DEFAULT);
    }
    StatementHandle(const StatementHandle &) = delete;
    StatementHandle &operator=(const StatementHandle &) = delete;
    OCIStmt *get() const { return handle_; }

private:
    OciCalls &calls_;
    OCIStmt *handle_ = nullptr;
};

struct BindValue {
    QByteArray name;
    QByteArray bytes;
    ub2 type = SQLT_CHR;
    // Read by the client at the execute: OCI_IND_NULL sends NULL whatever the bytes hold, 0 sends
    // the bytes.
    sb2 indicator = 0;
};

// Puts the value in a form the client takes: numbers as a native double, dates as oracleDate's
// seven bytes, text as UTF-8. The name comes without its colon, which is added here. Integers go
// through double too, which is exact up to 2^53.
BindValue bindValueOf(const QString &name, const QVariant &value)
{
    BindValue bind{":" + name.toUtf8(), {}, SQLT_CHR, 0};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const double number = value.toDouble();
        bind.bytes = QByteArray(reinterpret_cast<const char *>(&number), sizeof number);
        bind.type = SQLT_FLT;
        break;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        bind.bytes = oracleDate(value.toDateTime());
        bind.type = SQLT_DAT;
        break;
    case QMetaType::QString:
        bind.bytes = value.toString().toUtf8();
        break;
    // A null of some other type is let through and goes out as a NULL text; a non-null one is
    // refused.
    default:
        if (!value.isNull())
            throw base::Error(QStringLiteral("O parâmetro %1 tem um tipo que o servidor Oracle não recebe").arg(name));
    }
    // The server takes an empty text for NULL as well.
    if (value.isNull() || bind.bytes.isEmpty())
        bind.indicator = OCI_IND_NULL;
    return bind;
}

// Hands the client the address of each value's bytes and indicator, which it reads when the
// statement executes, so the list must outlive that call and its elements must not change before
// it.
void bindAll(OciCalls &calls, OCIStmt *statement, std::list<BindValue> &values)
{
    for (BindValue &value : values) {
        OCIBind *bind = nullptr;
        char empty = 0;
        void *data = value.bytes.isEmpty() ? static_cast<void *>(&empty) : value.bytes.data();
        calls.check(calls.client().BindByName(statement, &bind, calls.error(),
                                              reinterpret_cast<const OraText *>(value.name.constData()),
                                              static_cast<sb4>(value.name.size()), data, static_cast<sb4>(value.bytes.size()),
                                              value.type, &value.indicator, nullptr, nullptr, 0, nullptr, OCI_DEFAULT));
    }
}

// AttrGet is told no size, so Value must be exactly the type the client writes for that attribute;
// a narrower one would let it write past the variable.
template <typename Value>
Value attribute(OciCalls &calls, const void *handle, ub4 handleType, ub4 name)
{
    Value value{};
    calls.check(calls.client().AttrGet(handle, handleType, &value, nullptr, name, calls.error()));
    return value;
}

// One result column: its description for the caller and the places the client writes to. Each
// fetch overwrites them, so a row has to be converted before the next one is fetched.
struct Column {
    database::ResultColumn described;
    ub2 type = SQLT_CHR;
    std::vector<unsigned char> buffer;
    OCILobLocator *lob = nullptr;
    sb2 indicator = 0;
    ub2 length = 0;
    ub2 code = 0;
};

// The column as the server describes it, in the words the map rules read.
Column describe(OciCalls &calls, OCIStmt *statement, ub4 position)
{
    void *made = nullptr;
    calls.check(calls.client().ParamGet(statement, OCI_HTYPE_STMT, calls.error(), &made, position));
    // Frees the parameter descriptor on every way out, also when a check or an unsupported type
    // throws. The column name points into that descriptor, so it is copied to a QString before
    // then.
    struct Release {
        const OciClient &client;
        void *param;
        ~Release() { client.DescriptorFree(param, OCI_DTYPE_PARAM); }
    } release{calls.client(), made};

    Column column;
    OraText *name = nullptr;
    ub4 nameLength = 0;
    calls.check(calls.client().AttrGet(made, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, calls.error()));
    column.described.name = QString::fromUtf8(reinterpret_cast<const char *>(name), static_cast<qsizetype>(nameLength));
    const ub2 dataType = attribute<ub2>(calls, made, OCI_DTYPE_PARAM, OCI_ATTR_DATA_TYPE);
    switch (dataType) {
    case SQLT_NUM: {
        const sb2 precision = attribute<sb2>(calls, made, OCI_DTYPE_PARAM, OCI_ATTR_PRECISION);
        const sb1 scale = attribute<sb1>(calls, made, OCI_DTYPE_PARAM, OCI_ATTR_SCALE);
        // Precision 0 is a NUMBER without one (also any computed number); scale -127 a FLOAT.
        column.described.declaredType = precision == 0 || scale == -127
                                            ? QStringLiteral("NUMBER")
                                            : QStringLiteral("NUMBER(%1,%2)").arg(precision).arg(scale);
        column.type = SQLT_FLT;
        column.buffer.resize(sizeof(double));
        break;
    }
    case SQLT_DAT:
        column.described.declaredType = QStringLiteral("DATE");
        column.type = SQLT_DAT;
        column.buffer.resize(7);
        break;
    case SQLT_CHR:
    case SQLT_AFC: {
        const ub2 characters = attribute<ub2>(calls, made, OCI_DTYPE_PARAM, OCI_ATTR_CHAR_SIZE);
        const ub2 bytes = attribute<ub2>(calls, made, OCI_DTYPE_PARAM, OCI_ATTR_DATA_SIZE);
        const int size = std::max<int>(characters, bytes);
        column.described.declaredType = QStringLiteral("%1(%2)").arg(
            dataType == SQLT_AFC ? QLatin1String("CHAR") : QLatin1String("VARCHAR2")).arg(size);
        // A size of 100 gets 400 bytes, and 0 still gets 4 so that the define has a real buffer.
        // 20000 would need 80000 and is held at 65535; a value too long for its buffer makes
        // value() throw.
        column.buffer.resize(std::clamp(size * kBytesPerCharacter, kBytesPerCharacter, kLongestDefine));
        break;
    }
    case SQLT_BLOB:
        column.described.declaredType = QStringLiteral("BLOB");
        column.type = SQLT_BLOB;
        break;
    default:
        throw base::Error(QStringLiteral("A coluna %1 é de um tipo do Oracle (%2) que o relatório não lê")
                              .arg(column.described.name)
                              .arg(dataType));
    }
    return column;
}

// Owns the result buffers and LOB locators of one query. define comes first, after the execute;
// then row is called once after each successful fetch.
class Columns {
public:
    Columns(OciCalls &calls, OCIEnv *env) : calls_(calls), env_(env) {}
    ~Columns()
    {
        for (Column &column : columns_)
            if (column.lob)
                calls_.client().DescriptorFree(column.lob, OCI_DTYPE_LOB);
    }
    Columns(const Columns &) = delete;
    Columns &operator=(const Columns &) = delete;

    void define(OCIStmt *statement)
    {
        const ub4 count = attribute<ub4>(calls_, statement, OCI_HTYPE_STMT, OCI_ATTR_PARAM_COUNT);
        for (ub4 position = 1; position <= count; ++position) {
            // Put into the list before it is defined, so that the client is given addresses inside
            // the stored element and not inside a temporary.
            columns_.push_back(describe(calls_, statement, position));
            Column &column = columns_.back();
            OCIDefine *define = nullptr;
            if (column.type == SQLT_BLOB) {
                void *locator = nullptr;
                calls_.check(calls_.client().DescriptorAlloc(env_, &locator, OCI_DTYPE_LOB, 0, nullptr));
                // Stored at once, so the destructor frees the locator even if the define fails.
                column.lob = static_cast<OCILobLocator *>(locator);
                calls_.check(calls_.client().DefineByPos(statement, &define, calls_.error(), position, &column.lob,
                                                         sizeof column.lob, SQLT_BLOB, &column.indicator, nullptr,
                                                         nullptr, OCI_DEFAULT));
            } else {
                calls_.check(calls_.client().DefineByPos(statement, &define, calls_.error(), position,
                                                         column.buffer.data(), static_cast<sb4>(column.buffer.size()),
                                                         column.type, &column.indicator, &column.length, &column.code,
                                                         OCI_DEFAULT));
            }
        }
    }

    QList<database::ResultColumn> described() const
    {
        QList<database::ResultColumn> list;
        for (const Column &column : columns_)
            list.append(column.described);
        return list;
    }

    QVariantList row(OCISvcCtx *service)
    {
        QVariantList values;
        for (Column &column : columns_)
            values.append(value(service, column));
        return values;
    }

private:
    QVariant value(OCISvcCtx *service, const Column &column)
    {
        // NULL becomes an invalid QVariant, which keeps it apart from an empty BLOB.
        if (column.indicator == OCI_IND_NULL)
            return {};
        // Never a value cut to its buffer: the client says so by the indicator.
        if (column.indicator != 0)
            throw base::Error(QStringLiteral("ORA-01406: o valor da coluna %1 é maior que os %2 bytes reservados para ele")
                                  .arg(column.described.name)
                                  .arg(column.buffer.size()));
        switch (column.type) {
        case SQLT_FLT: {
            double number = 0;
            std::memcpy(&number, column.buffer.data(), sizeof number);
            return number;
        }
        case SQLT_DAT:
            return fromOracleDate(column.buffer.data());
        case SQLT_BLOB:
            return lobContent(service, column.lob);
        default:
            // The text is not read up to a terminator: length sets its end. A CHAR value keeps its
            // trailing blanks.
            return QString::fromUtf8(reinterpret_cast<const char *>(column.buffer.data()), column.length);
        }
    }

    QByteArray lobContent(OCISvcCtx *service, OCILobLocator *lob)
    {
        oraub8 length = 0;
        calls_.check(calls_.client().LobGetLength2(service, calls_.error(), lob, &length));
        if (length == 0)
            return QByteArray("");
        QByteArray content(static_cast<qsizetype>(length), Qt::Uninitialized);
        oraub8 amount = length;
        // The offset counts from 1. amount goes in as the bytes wanted and comes back as the bytes
        // read, which the truncate below applies.
        calls_.check(calls_.client().LobRead2(service, calls_.error(), lob, &amount, nullptr, 1, content.data(), length,
                                              OCI_ONE_PIECE, nullptr, nullptr, 0, SQLCS_IMPLICIT));
        content.truncate(static_cast<qsizetype>(amount));
        return content;
    }

    OciCalls &calls_;
    OCIEnv *env_;
    std::list<Column> columns_; // defines point into them: they never move
};

}

QList<database::ResultColumn> describeStatement(OciCalls &calls, OCISvcCtx *service, const QString &sql)
{
    StatementHandle statement(calls, service, sql);
    // Describe-only needs no bind values, so a query with parameters can be described as it
    // stands.
    calls.check(calls.client().StmtExecute(service, statement.get(), calls.error(), 0, 0, nullptr, nullptr, OCI_DESCRIBE_ONLY));
    QList<database::ResultColumn> columns;
    const ub4 count = attribute<ub4>(calls, statement.get(), OCI_HTYPE_STMT, OCI_ATTR_PARAM_COUNT);
    for (ub4 position = 1; position <= count; ++position)
        columns.append(describe(calls, statement.get(), position).described);
    return columns;
}

database::ResultSet runStatement(OciCalls &calls, OCIEnv *env, OCISvcCtx *service, const QString &sql,
                                 const database::Binds &binds)
{
    StatementHandle statement(calls, service, sql);
    std::list<BindValue> values; // bound by address: they never move
    for (const auto &[name, value] : binds)
        values.push_back(bindValueOf(name, value));
    bindAll(calls, statement.get(), values);

    const ub2 type = attribute<ub2>(calls, statement.get(), OCI_HTYPE_STMT, OCI_ATTR_STMT_TYPE);
    const bool query = type == OCI_STMT_SELECT;
    if (query) {
        // The loop below asks for one row at a time; prefetching lets the client answer many of
        // those calls from its own memory. It is set before the execute, which may already bring
        // rows.
        ub4 prefetch = kPrefetchRows;
        calls.check(calls.client().AttrSet(statement.get(), OCI_HTYPE_STMT, &prefetch, sizeof prefetch,
                                           OCI_ATTR_PREFETCH_ROWS, calls.error()));
    }
    // A query executes with 0 iterations, since its columns are not defined yet and its rows come
    // from the fetches; other statements need 1 to run. OCI_DEFAULT asks for no commit, so a data
    // change stays in the open transaction.
    calls.check(calls.client().StmtExecute(service, statement.get(), calls.error(), query ? 0 : 1, 0, nullptr, nullptr,
                                           OCI_DEFAULT));
    database::ResultSet result;
    if (!query)
        return result;
    Columns columns(calls, env);
    columns.define(statement.get());
    result.columns = columns.described();
    for (;;) {
        const sword fetched = calls.client().StmtFetch2(statement.get(), calls.error(), 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
        // Running out of rows is the normal end, so it is caught before check sees the status.
        if (fetched == OCI_NO_DATA)
            break;
        calls.check(fetched);
        result.rows.append(columns.row(service));
    }
    return result;
}

}
