#pragma once

#include "dataaccess/dataset.h"

#include <QString>
#include <map>
#include <tuple>
#include <utility>

// A heading row as the counts name it (SIGLA, TIPO_GRUPO, CONDENACAO, NAO_APREENDIDAS), and
// the counts of some lots, by lot and heading row.
using HeadingKey = std::tuple<QString, QString, double, double>;
using LotCounts = std::map<std::pair<double, HeadingKey>, double>;

// The per-lot statement's counts of the lots of one read of MetadesDosLotes, from its rows;
// a count of 0 may be missing.
LotCounts CountHalves(dataaccess::DataSet &halves);
