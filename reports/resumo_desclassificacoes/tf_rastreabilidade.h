#pragma once

#include "resumo_desclassificacoes/trace_table.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// "Rastreabilidade": the items behind a printed count, read-only and sortable by any
// column, their count and weights' sum below; "Salvar CSV" writes them, in the order shown,
// to a file the user picks, named after them by default.
class TF_Rastreabilidade : public QDialog {
    Q_OBJECT

public:
    explicit TF_Rastreabilidade(TraceTable table, QWidget *parent = nullptr);

    QLabel *L_Titulo;
    QTableView *Grade;
    QLabel *L_Total;
    QPushButton *B_SalvarCsv;
    QPushButton *B_Fechar;

    void B_SalvarCsvClick(QObject *Sender);

private:
    QList<QStringList> shownRows() const;
    QSize wholeTableSize() const;

    TraceTable table_;
};
