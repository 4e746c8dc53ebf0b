#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace database {

// Values bound by parameter name (without the colon, any letter case): double, QString,
// QDateTime, QByteArray, or a null QVariant.
using Binds = QList<QPair<QString, QVariant>>;

struct ResultColumn {
    QString name;
    QString declaredType; // the server's description ("NUMBER(10,0)", "DATE", "VARCHAR2(60)");
                          // the embedded engine leaves a computed column's empty unless no
                          // row has a value
};

// A statement's whole result. Cells hold a null QVariant, qint64, double, QString,
// QByteArray, or a QDateTime (the embedded engine gives dates as its stored text instead).
struct ResultSet {
    QList<ResultColumn> columns;
    QList<QVariantList> rows;
};

}
