/*
 * Runs a statement through the connection's session and turns its result into a loaded dataset.
 * SetSQL finds the parameters, the caller gives them values, and Open or ExecSQL sends both
 * through run. Open then settles each column's type from the declaration, the raw values and the
 * map rules, converts the cells to match, and hands definitions and rows to load.
 */
#include "dataaccess/query.h"

#include "dataaccess/connection.h"
#include "base/error.h"
#include "suitedb/oracle_date.h"
#include "database/session.h"
#include "output/file_size_signal.h"
#include "suitedb/sql_lexer.h"

namespace dataaccess {
namespace {

QVariant firstValue(const database::ResultSet &result, int column)
{
    for (const QVariantList &row : result.rows)
        if (!row[column].isNull())
            return row[column];
    return {};
}

QVariant typedValue(const QVariant &raw, DataType type)
{
    if (raw.isNull())
        return {};
    switch (type) {
    case DataType::SByte:
    case DataType::Int16:
    case DataType::Int32:
        // A number that arrives as text stays text here; Field::AsFloat parses it when it is read.
        return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toInt());
    case DataType::BCD:
    case DataType::FmtBCD:
    case DataType::Double:
        return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toDouble());
    case DataType::DateTime:
    case DataType::DateTimeStamp: {
        if (raw.typeId() == QMetaType::QDateTime)
            return raw;
        const QDateTime date = suitedb::dateFromStored(raw.toString());
        // Text that is no stored date is kept as it came, so it still reads as a string and only
        // AsDateTime raises an error.
        return date.isValid() ? QVariant(date) : raw;
    }
    default:
        return raw;
    }
}

database::ResultSet run(Query &query)
{
    if (!query.Connection())
        throw base::Error(QStringLiteral("%1: Conexão não atribuída").arg(query.Name));
    database::Binds binds;
    for (const Param &param : query.Params())
        binds.append({param.Name, param.Value});
    database::Session &session = query.Connection()->Session();
    // Counted before the call, so a statement that fails counts too.
    ++query.Connection()->StatementsRun;
    database::ResultSet result;
    // The embedded engine grows its shared-memory file even to read.
    HoldingFileSizeSignal([&] { result = session.execute(query.SQL(), binds); });
    return result;
}

}

Query::Query(dataaccess::Connection *connection, QString name) : DataSet(std::move(name)), connection_(connection) {}

void Query::SetSQL(const QString &text)
{
    // Closing first drops the rows and fields of the old statement; the parameter values set for
    // it are lost as well.
    Close();
    sql_ = text;
    params_.clear();
    for (const QString &name : suitedb::sqlParameterNames(text))
        params_.append(Param(name));
}

Param &Query::ParamByName(const QString &name)
{
    for (Param &param : params_)
        if (param.Name.compare(name, Qt::CaseInsensitive) == 0)
            return param;
    throw base::Error(QStringLiteral("%1: Parâmetro '%2' não encontrado").arg(Name, name));
}

void Query::Open()
{
    // If the statement fails, the dataset stays closed instead of showing the previous rows.
    Close();
    database::ResultSet result = run(*this);
    QList<FieldDef> defs;
    for (int i = 0; i < result.columns.size(); ++i) {
        // Needs the raw cells, so all columns are typed before the loop below converts any value.
        const SourceType source = sourceTypeOf(result.columns[i].declaredType, firstValue(result, i));
        // An unreported scale of -1 is stored as 0.
        FieldDef def{result.columns[i].name, applyMapRules(connection_->FormatOptions.MapRules, source), source.size,
                     source.precision, std::max(source.scale, 0)};
        // Applied after the map rules, which therefore still see the full precision: a plain
        // NUMBER is matched as 38 and then stored as 32.
        if (connection_->FormatOptions.DataSnapCompatibility && (def.type == DataType::BCD || def.type == DataType::FmtBCD))
            def.precision = std::min(def.precision, 32);
        defs.append(def);
    }
    for (QVariantList &row : result.rows)
        for (int i = 0; i < row.size(); ++i)
            row[i] = typedValue(row[i], defs[i].type);
    load(defs, std::move(result.rows));
}

void Query::ExecSQL()
{
    Close();
    run(*this);
}

}
