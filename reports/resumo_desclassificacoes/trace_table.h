#pragma once

#include <QList>
#include <QStringList>

class ResumoDesclassificacoes;
struct CellLink;
namespace dataaccess {
class Connection;
}

// The items behind one printed count, as the traceability of the counts gives them.
struct TraceItems {
    QStringList columns;
    QList<QStringList> rows; // each item's cells as the report prints them
    QList<double> weights;   // each item's weight
};

// The items behind `cell` of the last run of `resumo`, read on `connection`: the traceability
// of the counts, weights as the statement gives them.
TraceItems ReadTraceItems(ResumoDesclassificacoes &resumo, dataaccess::Connection &connection, const CellLink &cell);

// What the traceability window shows.
struct TraceTable {
    QString title; // line, date, lot and heading
    TraceItems items;
    QString total;    // how many items and the sum of their weights, as the report prints it
    QString fileName; // for the items saved: line, date, lot and heading, fit for any file system
};

// The window's table for `cell` of the last run of `resumo`, whose items are `items`.
TraceTable TraceTableOf(ResumoDesclassificacoes &resumo, const CellLink &cell, TraceItems items);
