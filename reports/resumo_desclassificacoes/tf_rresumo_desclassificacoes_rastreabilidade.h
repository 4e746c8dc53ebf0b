#pragma once

#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "forms/tcf_print_form7.h"
#include "forms/date_edit.h"

class QLabel;
class DBLookupComboBox;

// The R101 report window: production line and slaughter date, "&Visualiza" to preview
// and "&Imprime" to print, both through one handler that tells them apart by the sender.
// Everything it reads comes through the connection it is given.
class TF_RResumoDesclassificacoesRastreabilidade : public TCF_Print_Form7 {
    Q_OBJECT

public:
    explicit TF_RResumoDesclassificacoesRastreabilidade(dataaccess::Connection &connection, QWidget *parent = nullptr);

    ResumoDesclassificacoes Resumo;

    QLabel *Label1;
    DBLookupComboBox *DBLookupComboBoxLinha;
    QLabel *Label2;
    DateEdit *cxDateEditDataAbate;

    void FormShow(QObject *Sender);
    void B_VisualizaClick(QObject *Sender) override;
    // Opens "Rastreabilidade" over the preview for the count cell a link of the page names.
    void ppRelatorioLinkClick(const QString &key);
    // The preview's "Salvar planilha...": the run shown as an XLSX workbook, where the user picks.
    void SalvarPlanilhaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shows the line list of the current login with the list's current line chosen; a list
    // read under an earlier logon is read again, keeping the chosen line when it is there.
    void showLineList();

    dataaccess::Connection &connection_;
    quint64 lineListLogon_ = 0; // the connection's logon the line list was read under
};
