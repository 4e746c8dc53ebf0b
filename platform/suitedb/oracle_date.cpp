/*
 * Converts dates between QDateTime, the text form kept in the database and text in an Oracle
 * format. oracleDateToStored walks format and text side by side and throws an ORA error on a
 * mismatch, while dateFromStored answers malformed text with an invalid QDateTime, which
 * isStoredDate relies on.
 */
#include "suitedb/oracle_date.h"

#include "base/error.h"

namespace suitedb {
namespace {

// Fixed width with the largest unit first, so comparing two stored texts also compares their
// times.
const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct Element {
    QString code;
    int digits;
};

const QList<Element> &elements()
{
    static const QList<Element> list{{QStringLiteral("YYYY"), 4}, {QStringLiteral("HH24"), 2},
                                     {QStringLiteral("DD"), 2},   {QStringLiteral("MM"), 2},
                                     {QStringLiteral("MI"), 2},   {QStringLiteral("SS"), 2}};
    return list;
}

[[noreturn]] void mismatch() { throw base::Error(QStringLiteral("ORA-01861: o literal não corresponde à string de formato")); }

}

QString dateToStored(const QDateTime &value) { return value.toString(kStoredFormat); }

bool isStoredDate(const QString &text) { return dateFromStored(text).isValid(); }

QDateTime dateFromStored(const QString &text)
{
    // Read by hand: results hold dates by the thousand, and the general parser is slow.
    const QString shape = QStringLiteral("0000-00-00 00:00:00");
    if (text.size() != shape.size())
        return {};
    // A 0 in the shape stands for any digit; every other character must match exactly.
    for (qsizetype i = 0; i < shape.size(); ++i)
        if (shape[i] == u'0' ? text[i] < u'0' || text[i] > u'9' : text[i] != shape[i])
            return {};
    const auto number = [&text](qsizetype at, qsizetype digits) { return text.mid(at, digits).toInt(); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    // The right shape can still hold an impossible date, such as 2024-02-30.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// With "DD/MM/YYYY", "5/3/2024" becomes "2024-03-05 00:00:00".
QString oracleDateToStored(const QString &rawText, const QString &rawFormat)
{
    const QString text = rawText.trimmed();
    const QString format = rawFormat.toUpper();
    // Elements missing from the format keep these values: the first of January at midnight. The
    // year has no usable default, as QDate rejects year 0.
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    qsizetype f = 0, t = 0;
    while (f < format.size()) {
        const auto element = std::find_if(elements().begin(), elements().end(),
                                          [&](const Element &e) { return format.mid(f, e.code.size()) == e.code; });
        // Whatever is no element is a separator and must stand in the text as well.
        if (element == elements().end()) {
            if (t >= text.size() || text[t] != format[f])
                mismatch();
            ++f;
            ++t;
            continue;
        }
        qsizetype end = t;
        // Takes at most the element's width, so "073015" splits correctly under HH24MISS, but
        // accepts fewer digits, as in "5" for DD.
        while (end < text.size() && end - t < element->digits && text[end].isDigit())
            ++end;
        if (end == t)
            mismatch();
        const int number = text.mid(t, end - t).toInt();
        const QString &code = element->code;
        (code == u"YYYY" ? year : code == u"MM" ? month : code == u"DD" ? day
                                  : code == u"HH24" ? hour : code == u"MI" ? minute : second) = number;
        f += code.size();
        t = end;
    }
    // Text left over after the format is used up is a mismatch too.
    if (t != text.size())
        mismatch();
    // Tested before the date is built, because QDate would not tell a wrong month from a wrong
    // day.
    if (month < 1 || month > 12)
        throw base::Error(QStringLiteral("ORA-01843: mês inválido"));
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid())
        throw base::Error(QStringLiteral("ORA-01839: data inválida para o mês especificado"));
    if (!time.isValid())
        throw base::Error(QStringLiteral("ORA-01850: a hora deve estar entre 0 e 23"));
    // Written out directly: a QDateTime would look up the local time zone for each date.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

}
