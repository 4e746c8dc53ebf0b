/*
 * Implements Oracle-style SQL functions for the embedded SQLite engine. SQLite passes each
 * function its arguments as sqlite3_value pointers, and the function sets its result on the
 * context. They share textOf for reading text and compareValues for comparing, and text they build
 * goes through resultText, which turns empty text into NULL. registerOracleFunctions attaches them
 * to a connection, which has to happen before a statement there uses them.
 */
#include "suitedb/oracle_functions.h"

#include "base/error.h"
#include "suitedb/oracle_date.h"
#include "suitedb/routine.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace suitedb {
namespace {

bool isNumeric(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Oracle's implicit number-to-text conversion: integral values print without decimals.
QString textOf(sqlite3_value *v)
{
    // Below 1e15 a whole double converts exactly to qint64, so 3.0 prints as 3; other doubles get
    // up to 15 significant digits.
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The server knows no empty text: it is NULL.
void resultText(sqlite3_context *ctx, const QString &text)
{
    // This buffer ends with the call, so SQLITE_TRANSIENT has SQLite take its own copy.
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

// Compares the way Oracle converts: numbers as numbers, anything else as text.
int compareValues(sqlite3_value *a, sqlite3_value *b)
{
    // One number is enough for a numeric comparison if the other side parses: 10 against '9' gives
    // 1. Two texts, or a number and text that doesn't parse, compare as text, so '10' sorts before
    // '9'. Callers handle NULL first.
    bool aNumber = isNumeric(a), bNumber = isNumeric(b);
    double x = 0, y = 0;
    if (aNumber || bNumber) {
        bool okA = true, okB = true;
        x = aNumber ? sqlite3_value_double(a) : textOf(a).toDouble(&okA);
        y = bNumber ? sqlite3_value_double(b) : textOf(b).toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return textOf(a).compare(textOf(b));
}

void nvl(sqlite3_context *ctx, int, sqlite3_value **argv, void *)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void decode(sqlite3_context *ctx, int argc, sqlite3_value **argv, void *)
{
    const bool exprNull = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    // Walks the pairs of search and result; NULL matches only NULL. A single argument left over is
    // the default: with four arguments the loop stops at i = 3, which is the default, and with
    // three nothing is left and the result is NULL.
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        const bool searchNull = sqlite3_value_type(argv[i]) == SQLITE_NULL;
        const bool match = exprNull || searchNull ? exprNull && searchNull : compareValues(argv[0], argv[i]) == 0;
        if (match) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

void lpad(sqlite3_context *ctx, int argc, sqlite3_value **argv, void *)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The range is checked while the length is still a double, before the cast and the padding.
    // The negated comparisons also send NaN to the error, while lengths below 1 go on to the NULL
    // result.
    const double wanted = std::trunc(sqlite3_value_double(argv[1]));
    if (!(wanted < 1) && !(wanted <= kMaxTextBytes))
        throw base::Error(QStringLiteral("ORA-01428: o argumento '%1' está fora da faixa").arg(textOf(argv[1])));
    const QString text = textOf(argv[0]);
    const QString pad = argc > 2 ? textOf(argv[2]) : QStringLiteral(" ");
    const qint64 length = wanted < 1 ? 0 : static_cast<qint64>(wanted);
    // Leaving on an empty pad also keeps the loop below from running forever.
    if (length < 1 || pad.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (text.size() >= length) {
        resultText(ctx, text.left(length));
        return;
    }
    // LPAD('x', 4, 'ab') needs 3 characters: the pad grows to abab, is cut to aba, and the result
    // is abax.
    QString filled;
    while (filled.size() < length - text.size())
        filled += pad;
    resultText(ctx, filled.left(length - text.size()) + text);
}

void greatest(sqlite3_context *ctx, int argc, sqlite3_value **argv, void *)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_value *best = argv[0];
    // On a tie the earlier argument stays, and the winner is returned with its own type.
    for (int i = 1; i < argc; ++i) {
        if (compareValues(argv[i], best) > 0)
            best = argv[i];
    }
    sqlite3_result_value(ctx, best);
}

// The server's `||`: a NULL operand adds nothing, and only all NULLs give NULL.
void concat(sqlite3_context *ctx, int argc, sqlite3_value **argv, void *)
{
    QString text;
    qint64 bytes = 0;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        // Checked before appending, so an oversized result is refused before its text is built.
        bytes += sqlite3_value_bytes(argv[i]);
        if (bytes > kMaxTextBytes)
            throw base::Error(QStringLiteral("ORA-01489: o resultado da concatenação de strings é longo demais"));
        text += textOf(argv[i]);
    }
    resultText(ctx, text);
}

void toDate(sqlite3_context *ctx, int, sqlite3_value **argv, void *)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, oracleDateToStored(textOf(argv[0]), textOf(argv[1])));
}

// Oracle's TRUNC of one argument: a date's day (at midnight), a number's integer part.
void truncated(sqlite3_context *ctx, int, sqlite3_value **argv, void *)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_value(ctx, argv[0]);
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, std::trunc(sqlite3_value_double(argv[0])));
        return;
    }
    // Text is tried as a stored date first, whose first ten characters are the day, and only then
    // as a number. std::trunc cuts towards zero, so '-2.7' gives -2.
    const QString text = textOf(argv[0]);
    if (isStoredDate(text)) {
        resultText(ctx, text.left(10) + QStringLiteral(" 00:00:00"));
        return;
    }
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber)
        throw base::Error(QStringLiteral("ORA-01722: número inválido"));
    sqlite3_result_double(ctx, std::trunc(number));
}

void hexToRaw(sqlite3_context *ctx, int, sqlite3_value **argv, void *)
{
    // fromHex skips characters that aren't hex digits, so converting back shows whether the input
    // was well formed: 'G1' comes back as 01 and is refused, and so is 'ABC', which comes back as
    // 0abc.
    const QByteArray hex = textOf(argv[0]).toLatin1();
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.toHex().compare(hex.toLower()) != 0) {
        sqlite3_result_error(ctx, "ORA-01465: número hexadecimal inválido", -1);
        return;
    }
    sqlite3_result_blob(ctx, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// One row of the table that both registration and the name lookup read; a maxArgs of -1 sets no
// upper limit.
struct OracleFunction {
    const char *name;
    int minArgs;
    int maxArgs;
    RoutineBody body;
};

const OracleFunction kOracleFunctions[] = {
    {"NVL", 2, 2, nvl},
    {"DECODE", 3, -1, decode},
    {"LPAD", 2, 3, lpad},
    {"GREATEST", 1, -1, greatest},
    {"TO_DATE", 2, 2, toDate},
    {"TRUNC", 1, 1, truncated},
    {"HEXTORAW", 1, 1, hexToRaw},
};

}

// engineStatement writes this name into statements, so the rewriting and the registration below
// must share it.
const char *const kConcatFunction = "korva_concat";

void registerOracleFunctions(sqlite3 *db)
{
    for (const OracleFunction &f : kOracleFunctions)
        registerRoutine(db, f.name, f.minArgs, f.maxArgs, f.body);
    registerRoutine(db, kConcatFunction, 1, -1, concat);
}

// The comparison is case-sensitive, and the concatenation function, being outside the table, gives
// false.
bool isRegisteredOracleFunction(const QString &name)
{
    return std::any_of(std::begin(kOracleFunctions), std::end(kOracleFunctions),
                       [&](const OracleFunction &f) { return name == QLatin1String(f.name); });
}

}
