#pragma once

#include "session/global_library.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "support/suite_fixture.h"

#include <QDate>
#include <functional>
#include <memory>

// A suite database with one company, its slaughter line 1, four markets (UE 1, CHN 3,
// MI 9, NHB 20 by priority), the control points PH, Cabeça, Fígado, Carcaça, DIF
// ("Inspeção Final"), Toalete and Câmara in that order, and the typification classes
// normal (1), rendering (3), not seized (4), sequestration (5) and salting (6). Lots,
// carcasses and anomaly records are added by each test.
class ResumoFixture {
public:
    enum Market { UE = 1, CHN = 2, MI = 3, NHB = 4 };
    static const QDate kDay;

    ResumoFixture();
    ~ResumoFixture();

    void sql(const QString &statement, const database::Binds &binds = {});
    // A lot of line 1 on kDay with the given pens' quantities.
    void lot(int id, int sequence, int destination, const QList<int> &pens = {});
    void carcass(int id, int lot, int typificationA = 1, int typificationB = 1, QVariant originA = {}, QVariant originB = {});
    void anomaly(int carcass, const QString &half, const QString &point, int from, int to, QVariant reason = {});

    // Runs `rows` in one transaction: on its own, each insert would wait for the disk.
    void batch(const std::function<void()> &rows);

    // Lot 01 on kDay with every kind of heading row; see each carcass's comment.
    void busyLot();
    // 31 lots on kDay, two pages: lot 01 of 2 head with one carcass from MI, then 30 CHN lots of 1 head.
    void twoPagesOfLots();

    // Makes the session module once and points its main connection, which it returns, at
    // the fixture's database.
    dataaccess::Connection &connect();

    // Connects as the fixture's user and runs the report for line 1 on `day`.
    ResumoDesclassificacoes &run(const QDate &day = kDay);
    ResumoDesclassificacoes &report() { return *report_; }

    // The count of lot `lot` (its printed text) under the heading `caption`.
    double count(const QString &lot, const QString &caption);

    SuiteFixture suite;

private:
    std::unique_ptr<TGlobal_Library> module_;
    std::unique_ptr<ResumoDesclassificacoes> report_;
};
