/*
 * Turns a column's declared type into the SQL text that makes SQLite behave like the server, and
 * supplies the functions that text calls. columnRuleCheck and storedValue only build strings; the
 * work happens later, when SQLite evaluates them and calls back into the functions here, so
 * registerColumnRules must have run on that connection. Both rule functions either return 1 or
 * raise an error, so a refused row reports the server's message with column and limits, not a bare
 * CHECK failure.
 */
#include "suitedb/column_rules.h"

#include <QByteArray>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace suitedb {
namespace {

const char *const kLengthRule = "KORVA$VARCHAR2_RULE";
const char *const kPrecisionRule = "KORVA$NUMBER_RULE";
const char *const kStoredNumber = "KORVA$NUMBER_STORED";
// Matches NUMBER(p) and NUMBER(p,s) only. A bare NUMBER does not match, so it gets neither a
// precision check nor rounding.
const QRegularExpression &numberType()
{
    static const QRegularExpression number(QStringLiteral("^NUMBER\\((\\d+)(?:,(\\d+))?\\)$"));
    return number;
}

// The server keeps a NUMBER(p,s) value rounded to s decimals, halves away from zero.
double roundedToScale(double value, int scale)
{
    // With scale 2, 0.125 becomes 12.5, rounds to 13 and returns as 0.13; -0.125 gives -0.13.
    const double factor = std::pow(10.0, scale);
    return std::round(value * factor) / factor;
}

// "KORVA_PEC.LOTE_ABATE.SEQUENCIA" as the server quotes it: "KORVA_PEC"."LOTE_ABATE"."SEQUENCIA".
QString quotedColumn(sqlite3_value *name)
{
    const QByteArray plain(reinterpret_cast<const char *>(sqlite3_value_text(name)), sqlite3_value_bytes(name));
    return QString::fromUtf8('"' + plain.split('.').join("\".\"") + '"');
}

// SQLite copies the message during the call, so the local buffer may go when this returns.
void fail(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
}

// Characters of a UTF-8 text: every byte that does not continue a sequence.
qint64 characterCount(const unsigned char *text, int bytes)
{
    qint64 count = 0;
    // Continuation bytes have the form 10xxxxxx, so "ção" is five bytes but counts as three
    // characters.
    for (int i = 0; i < bytes; ++i)
        count += (text[i] & 0xC0) != 0x80;
    return count;
}

// KORVA$VARCHAR2_RULE(value, maximum characters, column)
void lengthRule(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    const qint64 maximum = sqlite3_value_int64(argv[1]);
    qint64 actual = 0;
    // A blob is measured in bytes. NULL keeps the length 0 and passes, since forbidding NULL is
    // not this rule's job.
    if (type == SQLITE_BLOB) {
        actual = sqlite3_value_bytes(argv[0]);
    } else if (type != SQLITE_NULL) {
        // The text is fetched before its size: for a number this call makes the conversion, and
        // the size must be that of the converted text.
        const unsigned char *text = sqlite3_value_text(argv[0]);
        actual = characterCount(text, sqlite3_value_bytes(argv[0]));
    }
    if (actual <= maximum) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    fail(ctx, QStringLiteral("ORA-12899: valor muito grande para a coluna %1 (real: %2, máximo: %3)")
                  .arg(quotedColumn(argv[2]))
                  .arg(actual)
                  .arg(maximum));
}

// KORVA$NUMBER_RULE(value, precision, scale, column): the server rounds to the scale and
// refuses a value with more integer digits than precision minus scale.
void precisionRule(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    // Text is refused here even when it spells a number, because the test is on the storage type.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        fail(ctx, QStringLiteral("ORA-01722: número inválido para a coluna %1").arg(quotedColumn(argv[3])));
        return;
    }
    const double rounded = roundedToScale(sqlite3_value_double(argv[0]), scale);
    // Rounding comes before the comparison, since it can add a digit. For NUMBER(5,2) the limit is
    // 1000: 999.994 becomes 999.99 and passes, 999.996 becomes 1000 and is refused.
    if (std::fabs(rounded) < std::pow(10.0, precision - scale)) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    // The message shows the value as given, not as rounded; integers go through 64 bits so that no
    // digit is lost in a double.
    const QString value = type == SQLITE_INTEGER ? QString::number(sqlite3_value_int64(argv[0]))
                                                 : QString::number(sqlite3_value_double(argv[0]), 'g', 17);
    fail(ctx, QStringLiteral("ORA-01438: valor %1 maior que a precisão especificada (%2, %3) para a coluna %4")
                  .arg(value)
                  .arg(precision)
                  .arg(scale)
                  .arg(quotedColumn(argv[3])));
}

// KORVA$NUMBER_STORED(value, scale): the value as the server stores it; integers are whole already.
void storedNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        sqlite3_result_double(ctx, roundedToScale(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
    else
        sqlite3_result_value(ctx, argv[0]);
}

// An omitted scale means whole numbers: NUMBER(5) gives "0", NUMBER(5,2) gives "2".
QString scaleOf(const QRegularExpressionMatch &number) { return number.captured(2).isEmpty() ? QStringLiteral("0") : number.captured(2); }

}

// For "KORVA_PEC.LOTE_ABATE.SEQUENCIA" and NUMBER(5) the result is CHECK
// (KORVA$NUMBER_RULE(SEQUENCIA, 5, 0, 'KORVA_PEC.LOTE_ABATE.SEQUENCIA')): the bare name is
// evaluated, the full one serves the error text.
QString columnRuleCheck(const QString &column, const QString &declaredType)
{
    static const QRegularExpression varchar2(QStringLiteral("^VARCHAR2\\((\\d+)\\)$"));
    const QString name = column.section(u'.', 2);
    if (const auto m = varchar2.match(declaredType); m.hasMatch())
        return QStringLiteral("CHECK (%1(%2, %3, '%4'))").arg(QLatin1String(kLengthRule), name, m.captured(1), column);
    if (const auto m = numberType().match(declaredType); m.hasMatch())
        return QStringLiteral("CHECK (%1(%2, %3, %4, '%5'))").arg(QLatin1String(kPrecisionRule), name, m.captured(1), scaleOf(m), column);
    return {};
}

QString storedValue(const QString &quotedName, const QString &declaredType)
{
    if (declaredType.startsWith(QLatin1String("VARCHAR2")))
        return QStringLiteral("NULLIF(%1, '')").arg(quotedName);
    if (const auto m = numberType().match(declaredType); m.hasMatch())
        return QStringLiteral("%1(%2, %3)").arg(QLatin1String(kStoredNumber), quotedName, scaleOf(m));
    return {};
}

void registerColumnRules(sqlite3 *db)
{
    // SQLITE_INNOCUOUS lets the schema's CHECK clauses call these functions even on a connection
    // that does not trust its schema. The argument counts below must agree with the clauses built
    // above.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, kLengthRule, 3, flags, nullptr, &lengthRule, nullptr, nullptr);
    sqlite3_create_function(db, kPrecisionRule, 4, flags, nullptr, &precisionRule, nullptr, nullptr);
    sqlite3_create_function(db, kStoredNumber, 2, flags, nullptr, &storedNumber, nullptr, nullptr);
}

}
