#pragma once

#include "resumo_desclassificacoes/heading_row.h"

#include <QList>
#include <QString>

// A cause with the carcasses it took off their market, its share of the animals received
// and, for the Pareto line, the share of all the causes' count that it and every cause
// ranked above it hold.
struct RankedCause {
    qsizetype heading = 0; // its index in the headings ranked
    QString caption;
    double count = 0;
    double share = 0;
    double cumulativeShare = 0;
};

// The reason headings (the origin headings count the same halves again, by market) of
// `headings` with their counts, largest count first, equal counts in heading order. Shares
// are 0 when there is nothing to share: no animal received, no cause counted.
QList<RankedCause> RankCauses(const QList<HeadingRow> &headings, const QList<double> &counts, double received);
