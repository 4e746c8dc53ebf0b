/*
 * Builds the report window's buttons and context menu and runs the report handlers one at a time.
 * A menu item or its shortcut clicks the matching button, whose OnClick at first goes straight to
 * a method of this class. FormCreate then swaps the OnClick of the two report buttons for guard's
 * wrapper. The two wrappers share BotaoClicado, so a press on either is dropped while one runs;
 * the closing button stays unguarded.
 */
#include "forms/tcf_print_form7.h"

#include "forms/error_display.h"
#include "forms/menu_item.h"
#include "forms/tcf_preview7.h"
#include "forms/tool_bar_divider.h"
#include "forms/window_font.h"
#include "forms/button_pictures.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace {

SpeedButton *toolBarButton(QWidget *toolBar, const QString &name, const QString &caption, const QString &hint, const QIcon &picture,
                           int left)
{
    auto *button = new SpeedButton(name, caption, hint, toolBar);
    button->setGeometry(left, 0, 65, 26);
    button->setIcon(picture);
    button->setIconSize(QSize(16, 16));
    button->setFont(WindowFont(true));
    return button;
}

}

TCF_Print_Form7::TCF_Print_Form7(QWidget *parent) : TCF_Global_Form7(parent)
{
    setWindowTitle(QStringLiteral("Relatorio"));
    setFixedSize(481, 199);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The bars take the width fixed above, so these lines must come after setFixedSize.
    Panel_ToolBar->setFixedWidth(width());
    ToolBar1->setFixedWidth(width());
    Bevel_Panel->setFixedWidth(width());

    // The row is placed by hand with buttons 65 wide: 5 + 65 = 70, 70 + 65 = 135 for the divider,
    // and 135 + 8 = 143 for the last button.
    B_Visualiza = toolBarButton(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"), PreviewPicture(), 5);
    B_Imprime = toolBarButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                              PrintPicture(), 70);
    Template_Separator2 = ToolBarDivider(ToolBar1, QStringLiteral("Template_Separator2"), QRect(135, 0, 8, 26));
    B_Sair = toolBarButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), ClosePicture(), 143);
    // The virtual method is looked up at click time, so a derived window's override is reached
    // although the wiring is done in this constructor.
    B_Visualiza->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };

    // The popup menu is the window's context menu, so its shortcuts press the buttons.
    Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    Visualiza1 = addMenuItem(Print_PopupMenu, this, QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                             QKeySequence(QStringLiteral("Ctrl+I")), [this](QAction *sender) { Visualiza1Click(sender); });
    Imprime1 = addMenuItem(Print_PopupMenu, this, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(QStringLiteral("Ctrl+P")),
                           [this](QAction *sender) { Imprime1Click(sender); });
    N2 = Print_PopupMenu->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Sair1 = addMenuItem(Print_PopupMenu, this, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(QStringLiteral("Ctrl+F4")),
                        [this](QAction *sender) { Sair1Click(sender); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { Print_PopupMenu->popup(mapToGlobal(at)); });
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the whole type
// to delete it.
TCF_Print_Form7::~TCF_Print_Form7() = default;

// Call it once only: a second call would wrap a guard in a guard, and the inner one would find
// BotaoClicado already set and drop every press. A handler put on a button afterwards replaces the
// guard.
void TCF_Print_Form7::FormCreate(QObject *)
{
    QApplication::processEvents();
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = guard(EventoVisualizaFilho);
    B_Imprime->OnClick = guard(EventoImprimeFilho);
    BotaoClicado = false;
}

ClickEvent TCF_Print_Form7::guard(ClickEvent handler)
{
    return [this, handler](QObject *sender) {
        // Must be read before setFocus moves the focus to the window, since it is also where the
        // focus returns at the end.
        QWidget *editing = focusWidget();
        setFocus(); // the control that had the focus finishes its input first
        // A field that refused what was typed in it (a date that does not exist) keeps it,
        // and the press is dropped.
        if (auto *field = qobject_cast<QAbstractSpinBox *>(editing); field && !field->hasAcceptableInput())
            return;
        // A handler that runs its own event loop, such as a modal preview, lets the buttons be
        // pressed again; that second press ends here.
        if (BotaoClicado)
            return;
        BotaoClicado = true;
        const auto error = ErrorOf([&] {
            if (handler)
                handler(sender);
        });
        // ErrorOf hands the error back as a value, so the flag is also cleared after a failed run
        // and the buttons work again while the error is shown.
        BotaoClicado = false;
        if (error)
            ShowError(this, *error);
        // Back to the control the user was on, unless the run moved the focus itself.
        if (editing && focusWidget() == this)
            editing->setFocus(Qt::OtherFocusReason);
    };
}

void TCF_Print_Form7::B_VisualizaClick(QObject *) {}
void TCF_Print_Form7::B_ImprimeClick(QObject *) {}
void TCF_Print_Form7::B_SairClick(QObject *) { close(); }
void TCF_Print_Form7::Visualiza1Click(QObject *) { B_Visualiza->Click(); }
void TCF_Print_Form7::Imprime1Click(QObject *) { B_Imprime->Click(); }
void TCF_Print_Form7::Sair1Click(QObject *) { B_Sair->Click(); }
void TCF_Print_Form7::ToolButton6Click(QObject *) { close(); }

void TCF_Print_Form7::B_ConfiguraClick(QObject *)
{
    // The printer is kept for the life of the window, so the next opening of the dialog starts
    // from the settings chosen before.
    if (!PrintDialog1Printer)
        PrintDialog1Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(PrintDialog1Printer.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.exec();
}

void TCF_Print_Form7::Preview(QObject *, reportengine::Report *Report)
{
    TCF_Preview7::ShowReport(nullptr, Report);
}
