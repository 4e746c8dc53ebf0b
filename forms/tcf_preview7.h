#pragma once

#include "forms/speed_button.h"
#include "reportengine_widgets/viewer.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class TNumEdit;

// The on-screen preview of a report: a maximised modal window around the report viewer
// with page navigation, a page box, a zoom list, a status line and a context menu.
class TCF_Preview7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget *parent = nullptr);

    // The preview window being shown, if any.
    static TCF_Preview7 *Instance;

    bool Executed = false;

    QWidget *ToolBar1;
    SpeedButton *B_Sair;
    SpeedButton *B_Imprime;
    QFrame *ToolButton7;
    QFrame *Panel4;
    QFrame *Panel2;
    QLabel *Label2;
    SpeedButton *SpeedButton3;
    SpeedButton *SpeedButton4;
    TNumEdit *NumEdit1;
    SpeedButton *SpeedButton5;
    SpeedButton *SpeedButton6;
    QFrame *Panel3;
    QLabel *Label3;
    QComboBox *AdrockComboBox1;
    reportengine::Viewer *ppViewer1;
    QFrame *Panel1;
    QLabel *L_Status;
    QMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *SalvarPlanilha1 = nullptr; // only for a report that can be saved as a workbook
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *Sair1;

    // Binds the viewer to `Report` and shows the window modally until it is closed.
    void Execute(reportengine::Report *Report);

    // Creates a preview window owned by `owner`, keeps it in Instance while it executes
    // `Report`, and releases it afterwards, also when the execution fails. `onLink`, when
    // given, answers the links of the report's pages with their keys; `onSaveSpreadsheet`,
    // when given, is what the context menu's "Salvar planilha..." does.
    static void ShowReport(QWidget *owner, reportengine::Report *Report,
                           const std::function<void(const QString &key)> &onLink = {},
                           const std::function<void()> &onSaveSpreadsheet = {});

    void FormShow(QObject *Sender);
    void NumEdit1Enter(QObject *Sender);
    void NumEdit1Exit(QObject *Sender);
    void NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void ppViewer1StatusChange(QObject *Sender);
    void ppViewer1PageChange(QObject *Sender);
    void AdrockComboBox1Change(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    void Irparapgina1Click(QObject *Sender);
    void Zoom1Click(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
