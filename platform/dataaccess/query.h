#pragma once

#include "dataaccess/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace dataaccess {

class Connection;

class Param {
public:
    explicit Param(QString name) : Name(std::move(name)) {}
    QString Name;
    QVariant Value;

    void SetAsFloat(double v) { Value = v; }
    void SetAsDate(const QDate &v) { Value = QDateTime(v, QTime(0, 0)); }
    void SetAsString(const QString &v) { Value = v; }
};

// A statement on a connection: text, bind parameters by name, run with a result set
// (Open) or without (ExecSQL). The result is read in full; nothing stays open in the
// database between calls.
class Query : public DataSet {
public:
    explicit Query(dataaccess::Connection *connection = nullptr, QString name = QStringLiteral("Query"));

    dataaccess::Connection *Connection() const { return connection_; }
    void SetConnection(dataaccess::Connection *connection) { connection_ = connection; }

    // Replaces the statement text; the parameters are those the new text names.
    void SetSQL(const QString &text);
    void SetSQL(const QStringList &lines) { SetSQL(lines.join(u'\n')); }
    QString SQL() const { return sql_; }

    Param &ParamByName(const QString &name);
    QList<Param> &Params() { return params_; }

    void Open();
    void ExecSQL();

private:
    dataaccess::Connection *connection_;
    QString sql_;
    QList<Param> params_;
};

}
