#pragma once

#include <QString>

// One heading row of the column plan: the caption of a count column and what it counts.
struct HeadingRow {
    QString caption; // as printed: cut to 20 characters
    QString description; // whole
    QString sigla;
    QString tipoGrupo;
    double condenacao = 0;
    double naoApreendidas = 0;
};
