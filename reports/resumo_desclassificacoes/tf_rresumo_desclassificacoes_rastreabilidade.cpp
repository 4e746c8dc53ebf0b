/*
 * Runs the report's window: the user picks a production line and a slaughter date, and the run
 * goes to the preview or the printer. Both buttons end in B_VisualizaClick, which prepares Resumo
 * and then picks the device by the sender. From the preview, a clicked count opens the items
 * behind it and a save request writes a workbook; both work on what the last Prepare left in
 * Resumo, not on the fields of the window. The line list belongs to the logon it was read under
 * and is read again once the connection's logon number differs.
 */
#include "resumo_desclassificacoes/tf_rresumo_desclassificacoes_rastreabilidade.h"

#include "resumo_desclassificacoes/cell_link.h"
#include "resumo_desclassificacoes/tf_rastreabilidade.h"
#include "resumo_desclassificacoes/trace_table.h"
#include "dataaccess/connection.h"
#include "forms/db_lookup_combo_box.h"
#include "forms/error_display.h"
#include "forms/tcf_preview7.h"
#include "forms/date_edit.h"
#include "reportengine_widgets/report_printer.h"
#include "reportengine_widgets/wait_cursor.h"
#include "reportengine/display_format.h"
#include "resumo_desclassificacoes/file_name.h"
#include "output/output_file.h"
#include "resumo_desclassificacoes/resumo_table.h"
#include "resumo_desclassificacoes/resumo_workbook.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>

namespace {

// A caption that keeps its right edge and grows to the left with its text.
QLabel *rightAlignedLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &design)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int width = std::max(design.width(), label->sizeHint().width());
    // QRect::right() is the last column inside the rectangle, so the edge is one further. A design
    // of x 40 and width 75 ends at 115; a text that needs 90 starts at 25 and still ends there.
    label->setGeometry(design.right() + 1 - width, design.top(), width, design.height());
    return label;
}

}

TF_RResumoDesclassificacoesRastreabilidade::TF_RResumoDesclassificacoesRastreabilidade(dataaccess::Connection &connection, QWidget *parent)
    : TCF_Print_Form7(parent), Resumo(connection), connection_(connection)
{
    setObjectName(QStringLiteral("F_RResumoDesclassificacoesRastreabilidade"));
    setWindowTitle(QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade"));
    setFixedSize(513, 233);
    // Comes after setFixedSize, as width() has to be the final one for the inherited strips to
    // span the window.
    for (QWidget *strip : {static_cast<QWidget *>(Panel_ToolBar), ToolBar1, static_cast<QWidget *>(Bevel_Panel),
                           static_cast<QWidget *>(Panel_TopToolBar)})
        strip->setFixedWidth(width());

    Label1 = rightAlignedLabel(this, QStringLiteral("Label1"), QStringLiteral("Linha Produção"), QRect(40, 105, 75, 21));
    DBLookupComboBoxLinha = new DBLookupComboBox(this);
    DBLookupComboBoxLinha->setObjectName(QStringLiteral("DBLookupComboBoxLinha"));
    DBLookupComboBoxLinha->setGeometry(119, 105, 341, 21);
    DBLookupComboBoxLinha->ListSource = &Resumo.cds_LinhaProducao;
    DBLookupComboBoxLinha->KeyField = QStringLiteral("ID_LINHA_PRODUCAO");
    // Lines of different companies may share a description.
    DBLookupComboBoxLinha->ListField = QStringLiteral("DESCRICAO;EMPRESA");
    Label2 = rightAlignedLabel(this, QStringLiteral("Label2"), QStringLiteral("Data do Abate"), QRect(47, 131, 69, 21));
    cxDateEditDataAbate = new DateEdit(this);
    cxDateEditDataAbate->setObjectName(QStringLiteral("cxDateEditDataAbate"));
    cxDateEditDataAbate->setGeometry(119, 131, 119, 21);
    cxDateEditDataAbate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setTabOrder(DBLookupComboBoxLinha, cxDateEditDataAbate);
    Label1->setBuddy(DBLookupComboBoxLinha);
    Label2->setBuddy(cxDateEditDataAbate);
    DBLookupComboBoxLinha->setAccessibleName(Label1->text());
    cxDateEditDataAbate->setAccessibleName(Label2->text());

    // Both buttons end in this window's one handler.
    B_Visualiza->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    FormCreate(this);
}

void TF_RResumoDesclassificacoesRastreabilidade::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    // Qt does not support exceptions that leave an event handler, and reading the lines can fail.
    RunShowingErrors(this, [this] { FormShow(this); });
}

void TF_RResumoDesclassificacoesRastreabilidade::FormShow(QObject *)
{
    // Each showing goes back to today, while showLineList keeps the line chosen before.
    cxDateEditDataAbate->setDate(QDate::currentDate());
    showLineList();
}

void TF_RResumoDesclassificacoesRastreabilidade::showLineList()
{
    dataaccess::ClientDataSet &lines = Resumo.cds_LinhaProducao;
    // Read before the list is closed, so that the choice can be found again in the new one.
    const QVariant chosen = DBLookupComboBoxLinha->KeyValue();
    // A list read under an earlier logon may be another user's.
    if (connection_.Logons() != lineListLogon_)
        lines.Close();
    if (!lines.Active()) {
        Resumo.OpenLinhaProducao();
        if (chosen.isValid())
            lines.Locate(QStringLiteral("ID_LINHA_PRODUCAO"), chosen);
    }
    // Set after the list has been opened: if that fails, the old number stays and the next call
    // tries again.
    lineListLogon_ = connection_.Logons();
    DBLookupComboBoxLinha->Reload();
    // The key comes from the dataset's current row, which Locate has moved to the earlier choice;
    // an empty list gives 0.
    DBLookupComboBoxLinha->SetKeyValue(lines.IsEmpty() ? 0.0 : lines.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat());
}

void TF_RResumoDesclassificacoesRastreabilidade::B_VisualizaClick(QObject *Sender)
{
    TCF_Print_Form7::B_VisualizaClick(Sender);
    const QVariant line = DBLookupComboBoxLinha->KeyValue();
    // The host may have logged in as someone else since the list was read; the run itself
    // refuses a line the current user may not see.
    {
        const reportengine::WaitCursor wait; // the preview shows its own while it makes its pages
        if (connection_.Logons() != lineListLogon_)
            showLineList();
        // Without a chosen line the key is 0, the same value an empty list sets.
        Resumo.Prepare({line.isValid() ? line.toDouble() : 0, cxDateEditDataAbate->date()});
    }
    if (Sender == B_Visualiza) {
        Resumo.ppRelatorio.DeviceType = reportengine::Device::Screen;
        TCF_Preview7::ShowReport(this, &Resumo.ppRelatorio, [this](const QString &key) { ppRelatorioLinkClick(key); },
                                 [this] { SalvarPlanilhaClick(); });
    }
    if (Sender == B_Imprime) {
        Resumo.ppRelatorio.DeviceType = reportengine::Device::Printer;
        reportengine::PrintReport(Resumo.ppRelatorio, this);
    }
}

void TF_RResumoDesclassificacoesRastreabilidade::ppRelatorioLinkClick(const QString &key)
{
    // A link that doesn't parse as a count's cell is ignored.
    const std::optional<CellLink> cell = ParseCellLink(key);
    if (!cell)
        return;
    // Opened over the preview while there is one, since a dialog owned by this window could end up
    // behind it.
    QWidget *over = TCF_Preview7::Instance ? static_cast<QWidget *>(TCF_Preview7::Instance) : this;
    RunShowingErrors(over, [&] {
        // The items are read inside RunShowingErrors too, so a failed query is reported over the
        // same window and no dialog opens.
        TF_Rastreabilidade trace(TraceTableOf(Resumo, *cell, ReadTraceItems(Resumo, connection_, *cell)), over);
        trace.exec();
    });
}

void TF_RResumoDesclassificacoesRastreabilidade::SalvarPlanilhaClick()
{
    QWidget *over = TCF_Preview7::Instance ? static_cast<QWidget *>(TCF_Preview7::Instance) : this;
    // The name is made from the run's own key and line, because the fields of the window may have
    // been changed since it was prepared.
    const QString date = reportengine::formatValue(Resumo.Key().date, QStringLiteral("dd/mm/yyyy"));
    // The date contains slashes, which can't stand in a file name, so the text passes through
    // FileNameOf first.
    const QString name = FileNameOf(QStringLiteral("R101 %1 %2").arg(Resumo.LineName(), date)) + QStringLiteral(".xlsx");
    const QString path = QFileDialog::getSaveFileName(over, QStringLiteral("Salvar planilha"), QDir::home().filePath(name),
                                                      QStringLiteral("Planilhas do Excel (*.xlsx)"));
    // A cancelled dialog returns an empty path; the table and the workbook are built only once a
    // file has been chosen.
    if (!path.isEmpty())
        RunShowingErrors(over, [&] { WriteOutputFile(path, ResumoWorkbook(ResumoTableOf(Resumo))); });
}
