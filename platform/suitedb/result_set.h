#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace suitedb {

// Values bound by parameter name (without the colon, any letter case): double, QString,
// QDateTime, QByteArray, or a null QVariant.
using Binds = QList<QPair<QString, QVariant>>;

struct ResultColumn {
    QString name;
    QString declaredType; // as the table declares it; for a computed column empty, or the
                          // server's type when no row has a value
};

// A statement's whole result. Cells hold a null QVariant, qint64, double, QString or QByteArray.
struct ResultSet {
    QList<ResultColumn> columns;
    QList<QVariantList> rows;
};

}
