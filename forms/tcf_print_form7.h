#pragma once

#include "forms/speed_button.h"
#include "forms/tcf_global_form7.h"

#include <memory>

class QMenu;
class QAction;
class QPrinter;

namespace reportengine {
class Report;
}

// The window every report window derives from: "&Visualiza", "&Imprime" and "&Sair" on
// the tool bar. The derived window supplies what the first two do; a click guard around
// them takes the focus off the active control first and refuses a press while one runs.
class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

public:
    explicit TCF_Print_Form7(QWidget *parent = nullptr);
    ~TCF_Print_Form7() override;

    SpeedButton *B_Visualiza;
    SpeedButton *B_Imprime;
    QFrame *Template_Separator2;
    SpeedButton *B_Sair;
    // Made by the first B_ConfiguraClick, not with the window: making a printer waits on
    // the print system, which may not answer.
    std::unique_ptr<QPrinter> PrintDialog1Printer;
    QMenu *Print_PopupMenu;
    QAction *Visualiza1;
    QAction *Imprime1;
    QAction *N2;
    QAction *Sair1;

    bool BotaoClicado = false;
    ClickEvent EventoVisualizaFilho;
    ClickEvent EventoImprimeFilho;

    // Installs the click guards around the handlers the buttons carry; a derived window
    // calls it once its own layout is complete.
    void FormCreate(QObject *Sender);

    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void Visualiza1Click(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    void B_ConfiguraClick(QObject *Sender);
    void ToolButton6Click(QObject *Sender);

    // Shows `Report` in a new preview window, modally.
    void Preview(QObject *Sender, reportengine::Report *Report);

private:
    ClickEvent guard(ClickEvent handler);
};
