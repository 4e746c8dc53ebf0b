#pragma once

#include "resumo_desclassificacoes/resumo_desclassificacoes.h"

#include <QStringList>

// The cells of the last run of `report` whose count differs from what the per-lot
// statement gives for that lot and heading row, as "lot/caption: printed != per lot".
QStringList CountsDifferingFromPerLot(ResumoDesclassificacoes &report);

// The cells of the last run (every lot and the totals row, under every shown heading
// row) whose detail weights do not add up to the printed count, in the same form.
QStringList DetailsDifferingFromCounts(ResumoDesclassificacoes &report);
