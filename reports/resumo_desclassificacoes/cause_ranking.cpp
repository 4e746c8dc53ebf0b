/*
 * Picks the "M" headings with their counts, sorts them, then walks the ranking to turn counts into
 * shares.
 */
#include "resumo_desclassificacoes/cause_ranking.h"

#include <algorithm>

QList<RankedCause> RankCauses(const QList<HeadingRow> &headings, const QList<double> &counts, double received)
{
    QList<RankedCause> causes;
    for (qsizetype i = 0; i < headings.size() && i < counts.size(); ++i)
        if (headings[i].tipoGrupo == u"M")
            causes << RankedCause{i, headings[i].description, counts[i]};
    std::stable_sort(causes.begin(), causes.end(), [](const RankedCause &a, const RankedCause &b) { return a.count > b.count; });
    double all = 0;
    for (const RankedCause &cause : causes)
        all += cause.count;
    // Counts of 6, 3 and 1 with 20 received give shares 0.3, 0.15 and 0.05, and cumulative shares
    // 0.6, 0.9 and 1.
    double cumulative = 0;
    for (RankedCause &cause : causes) {
        cumulative += cause.count;
        cause.share = received > 0 ? cause.count / received : 0;
        cause.cumulativeShare = all > 0 ? cumulative / all : 0;
    }
    return causes;
}
