/*
 * Shows a report in a modal preview window with paging, zoom, printing and an optional spreadsheet
 * command. ShowReport creates the window, adds the caller's callbacks, and Execute hands the
 * report to the viewer before the modal loop starts. Showing the window resets Executed and
 * focuses the page box, whose enter handler starts the page generation once. From then on buttons,
 * menu items and keys drive the viewer, while the viewer's signals bring page number, status and
 * errors back to the window.
 */
#include "forms/tcf_preview7.h"

#include "base/format_locale.h"
#include "forms/error_display.h"
#include "forms/menu_item.h"
#include "forms/tnumedit.h"
#include "forms/tool_bar_divider.h"
#include "forms/window_colours.h"
#include "forms/window_font.h"
#include "forms/button_pictures.h"
#include "forms/window_shortcuts.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

// Points to the open preview while ShowReport runs and is set back to null when it returns.
TCF_Preview7 *TCF_Preview7::Instance = nullptr;

namespace {

// The geometry is relative to the parent, which also owns the frame.
QFrame *panel(QWidget *parent, const QString &name, const QRect &geometry, bool lowered)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    if (lowered)
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return frame;
}

QLabel *navyLabel(QWidget *parent, const QString &name, const QString &caption, QPoint at)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    UseCaptionColour(label);
    label->move(at);
    return label;
}

// With an empty caption, SpeedButton takes its accessible name from the hint and leaves the whole
// inside of the button to the picture.
SpeedButton *pictureButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &picture, QPoint at)
{
    auto *button = new SpeedButton(name, QString(), hint, parent);
    button->setIcon(picture);
    button->setGeometry(at.x(), at.y(), 25, 25);
    return button;
}

}

TCF_Preview7::TCF_Preview7(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Visualização"));
    // The window opens maximized; this is the size it has when restored.
    resize(941, 658);
    setWindowState(Qt::WindowMaximized);
    setFont(WindowFont());

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    // The buttons are placed by hand, 65 wide: the first at 0, the second at 65, and the divider
    // follows at 130. Another button means moving what stands to its right.
    auto makeToolButton = [this](const QString &name, const QString &caption, const QString &hint, const QIcon &picture, int left) {
        auto *button = new SpeedButton(name, caption, hint, ToolBar1);
        button->setIcon(picture);
        button->setIconSize(QSize(24, 24));
        button->setGeometry(left, 2, 65, 50);
        button->setFont(WindowFont(true));
        return button;
    };
    B_Sair = makeToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), ClosePicture(), 0);
    B_Imprime = makeToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                               PrintPicture(), 65);
    ToolButton7 = ToolBarDivider(ToolBar1, QStringLiteral("ToolButton7"), QRect(130, 2, 8, 50));
    Panel4 = panel(ToolBar1, QStringLiteral("Panel4"), QRect(138, 2, 543, 50), false);
    Panel2 = panel(Panel4, QStringLiteral("Panel2"), QRect(0, 0, 155, 49), true);
    Label2 = navyLabel(Panel2, QStringLiteral("Label2"), QStringLiteral("Paginação"), QPoint(53, 2));
    SpeedButton3 = pictureButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), FirstPagePicture(), {7, 20});
    SpeedButton4 = pictureButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), PriorPagePicture(), {34, 20});
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    QFont pageFont = NumEdit1->font();
    pageFont.setPixelSize(13);
    pageFont.setBold(true);
    NumEdit1->setFont(pageFont);
    SpeedButton5 = pictureButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), NextPagePicture(), {98, 20});
    SpeedButton6 = pictureButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), LastPagePicture(), {125, 20});
    // Positions count from Panel4's corner: Panel2 ends at 155, so 158 leaves a gap of 3.
    Panel3 = panel(Panel4, QStringLiteral("Panel3"), QRect(158, 0, 138, 49), true);
    Label3 = navyLabel(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"), QPoint(51, 3));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    AdrockComboBox1->setGeometry(7, 21, 124, 22);
    // AdrockComboBox1Change recognises the first three items by these exact texts and reads the
    // others as a number before "%", so a changed caption must be changed there too. FormShow
    // counts on page width being the first item.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                               QStringLiteral("100%"), QStringLiteral("150%")});

    ppViewer1 = new reportengine::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->DeadSpace = 30;
    ppViewer1->setAccessibleName(QStringLiteral("Relatório"));
    // Tab reaches the links of the page; a click on the page leaves the focus where it is.
    ppViewer1->setFocusPolicy(Qt::TabFocus);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(WindowFont(true));
    L_Status->setAccessibleName(QStringLiteral("Situação"));
    L_Status->setGeometry(11, 2, 800, 13);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(ToolBar1);
    layout->addWidget(line);
    // The stretch of 1 gives the viewer the height that the fixed tool bar, line and status strip
    // leave.
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = addMenuItem(PopupMenu1, this, QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(QStringLiteral("Ctrl+P")),
                           [this](QAction *sender) { Imprime1Click(sender); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = addMenuItem(PopupMenu1, this, QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                               QKeySequence(QStringLiteral("Ctrl+G")), [this](QAction *sender) { Irparapgina1Click(sender); });
    Zoom1 = addMenuItem(PopupMenu1, this, QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(QStringLiteral("Ctrl+Z")),
                        [this](QAction *sender) { Zoom1Click(sender); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = addMenuItem(PopupMenu1, this, QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                        [this](QAction *sender) { Sair1Click(sender); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The request comes in window coordinates, while popup expects screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });

    // These handlers serve the mouse click and a Click() call from code alike; the menu items use
    // the latter.
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    SpeedButton3->OnClick = [this](QObject *sender) { SpeedButton3Click(sender); };
    SpeedButton4->OnClick = [this](QObject *sender) { SpeedButton4Click(sender); };
    SpeedButton5->OnClick = [this](QObject *sender) { SpeedButton5Click(sender); };
    SpeedButton6->OnClick = [this](QObject *sender) { SpeedButton6Click(sender); };
    NumEdit1->OnEnter = [this](QObject *sender) { NumEdit1Enter(sender); };
    NumEdit1->OnExit = [this](QObject *sender) { NumEdit1Exit(sender); };
    NumEdit1->OnKeyDown = [this](QObject *sender, int key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(sender, key, shift); };
    // Qt emits activated only for a choice made by the user, so selecting an item in code does not
    // set a zoom.
    connect(AdrockComboBox1, &QComboBox::activated, this, [this] { AdrockComboBox1Change(AdrockComboBox1); });
    connect(ppViewer1, &reportengine::Viewer::statusChanged, this, [this] { ppViewer1StatusChange(ppViewer1); });
    connect(ppViewer1, &reportengine::Viewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    // The failure arrives as a stored exception; throwing it again inside RunShowingErrors gives
    // it the same message box as an error raised directly in a handler.
    connect(ppViewer1, &reportengine::Viewer::generationFailed, this,
            [this](std::exception_ptr error) { RunShowingErrors(this, [&] { std::rethrow_exception(error); }); });
    setTabOrder(NumEdit1, AdrockComboBox1);
    Label2->setBuddy(NumEdit1);
    Label3->setBuddy(AdrockComboBox1);
    NumEdit1->setAccessibleName(QStringLiteral("Página"));
    AdrockComboBox1->setAccessibleName(QStringLiteral("Zoom"));
    // Lets eventFilter see the viewer's key presses before the viewer does.
    ppViewer1->installEventFilter(this);
    PutWindowShortcutsFirst(NumEdit1);
    KeepEscapeForOpenList(AdrockComboBox1);
}

// The report has to be set first: exec shows the window, and NumEdit1Enter generates nothing while
// the viewer has no report. The call returns when the dialog closes.
void TCF_Preview7::Execute(reportengine::Report *Report)
{
    ppViewer1->SetReport(Report);
    exec();
}

// Blocks until the user closes the preview. Either callback may be empty: without onLink no link
// handler is connected, and without onSaveSpreadsheet the menu has no spreadsheet item.
void TCF_Preview7::ShowReport(QWidget *owner, reportengine::Report *Report, const std::function<void(const QString &key)> &onLink,
                              const std::function<void()> &onSaveSpreadsheet)
{
    // Its destructor runs on a normal return and on an exception alike, so the window is deleted
    // and Instance cleared both ways. If the constructor throws, Instance is not assigned.
    struct Release {
        ~Release()
        {
            delete Instance;
            Instance = nullptr;
        }
    } release;
    Instance = new TCF_Preview7(owner);
    // Instance is the connection's context object, so the connection ends when the window is
    // deleted.
    if (onLink)
        connect(Instance->ppViewer1, &reportengine::Viewer::linkActivated, Instance, onLink);
    if (onSaveSpreadsheet) {
        // Beside "Imprime", the other way to take the report out of the preview.
        QMenu *menu = Instance->PopupMenu1;
        // The item goes before action 1. The constructor added Imprime1 as action 0 and the
        // separator N1 as action 1, so the new item lands between them; changing the order there
        // moves it.
        Instance->SalvarPlanilha1 = addMenuItem(menu, Instance, QStringLiteral("SalvarPlanilha1"), QStringLiteral("Salvar planilha..."),
                                                QKeySequence(QStringLiteral("Ctrl+S")),
                                                [viewer = Instance->ppViewer1, onSaveSpreadsheet](QAction *) {
                                                    // The callback runs only if FinishPages returns
                                                    // true; otherwise the command ends without saving.
                                                    if (viewer->FinishPages())
                                                        onSaveSpreadsheet();
                                                },
                                                menu->actions().at(1));
    }
    Instance->Execute(Report);
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow must come before the focus change: it clears Executed, and a value left true from
    // an earlier showing would make NumEdit1Enter return without generating.
    FormShow(this);
    NumEdit1->setFocus(Qt::ActiveWindowFocusReason);
}

// On the page (a link focused) the keys that move about the report do what they do in the
// page box; Enter stays the link's.
bool TCF_Preview7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ppViewer1 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    static const QList<int> movingKeys{Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                                       Qt::Key_Left,   Qt::Key_Up,       Qt::Key_Right, Qt::Key_Down};
    // Enter, Tab and other keys outside the list go on to the viewer.
    if (!movingKeys.contains(key->key()))
        return false;
    NumEdit1KeyDown(ppViewer1, key->key(), key->modifiers());
    // The key counts as handled, so the viewer does not act on it a second time.
    return true;
}

void TCF_Preview7::FormShow(QObject *)
{
    Executed = false;
    // Only the box's display goes back to the first item; no zoom is sent to the viewer here.
    const bool blocked = AdrockComboBox1->blockSignals(true);
    AdrockComboBox1->setCurrentIndex(0);
    AdrockComboBox1->blockSignals(blocked);
}

void TCF_Preview7::NumEdit1Enter(QObject *)
{
    if (Executed)
        return;
    // Set before the generation starts, so the focus coming back to the box, even during the work,
    // does not start it again. It stays set after an error too: another attempt needs the window
    // to be shown again.
    Executed = true;
    RunShowingErrors(this, [this] {
        if (ppViewer1->Report())
            ppViewer1->PrintToDevices();
    });
}

void TCF_Preview7::NumEdit1Exit(QObject *)
{
    // Rounds the value to a whole number by way of text: 2.6 becomes "3" and then page 3. A number
    // too large for an int fails to parse and asks for page 0.
    const QString text = base::FormatLocale().toString(NumEdit1->Value(), 'f', 0);
    bool ok = false;
    const int page = base::FormatLocale().toInt(text, &ok);
    ppViewer1->GotoPage(ok ? page : 0);
    // A page out of range shows the nearest, which may be the page already shown: no page
    // change then tells the box.
    if (ppViewer1->PageCount() > 0)
        NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

// Handles keys for the page box and, through eventFilter, for the viewer; Sender is only passed on
// to NumEdit1Exit.
void TCF_Preview7::NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift)
{
    reportengine::ScrollBarView vertical = ppViewer1->VertScrollBar();
    reportengine::ScrollBarView horizontal = ppViewer1->HorzScrollBar();
    // The scroll position that shows the page's end: a range of 1200 in a view 800 high gives 400.
    // It is a function, not a stored number, because turning the page can change the range; each
    // call asks the viewer again.
    const auto bottom = [&] { return vertical.Range() - ppViewer1->ClientHeight(); };
    // Masking leaves out the keypad flag, so Ctrl+Home on the numeric keypad counts, while
    // Ctrl+Shift+Home does not.
    const bool ctrlOnly = (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes to the page typed without the focus leaving the box.
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_PageUp:
        // At the top, continues at the end of the prior page, as if the pages were one strip.
        // Elsewhere it moves ten increments: from 120 with an increment of 8, to 40.
        if (vertical.Position() == 0) {
            ppViewer1->PriorPage();
            vertical.SetPosition(bottom());
        } else {
            vertical.SetPosition(vertical.Position() - 10 * vertical.Increment());
        }
        break;
    case Qt::Key_PageDown:
        // The mirror of Page Up: standing exactly at the end opens the next page at its top.
        if (vertical.Position() == bottom()) {
            ppViewer1->NextPage();
            vertical.SetPosition(0);
        } else {
            vertical.SetPosition(vertical.Position() + 10 * vertical.Increment());
        }
        break;
    case Qt::Key_End:
        // Ctrl+End goes to the report's last page, End alone to the end of the page shown; Home
        // works the same way towards the start.
        if (ctrlOnly)
            ppViewer1->LastPage();
        else
            vertical.SetPosition(bottom());
        break;
    case Qt::Key_Home:
        if (ctrlOnly)
            ppViewer1->FirstPage();
        else
            vertical.SetPosition(0);
        break;
    case Qt::Key_Left:
        horizontal.SetPosition(horizontal.Position() - horizontal.Increment());
        break;
    case Qt::Key_Up:
        vertical.SetPosition(vertical.Position() - vertical.Increment());
        break;
    case Qt::Key_Right:
        horizontal.SetPosition(horizontal.Position() + horizontal.Increment());
        break;
    case Qt::Key_Down:
        vertical.SetPosition(vertical.Position() + vertical.Increment());
        break;
    default:
        break;
    }
}

void TCF_Preview7::SpeedButton3Click(QObject *) { ppViewer1->FirstPage(); }
void TCF_Preview7::SpeedButton4Click(QObject *) { ppViewer1->PriorPage(); }
void TCF_Preview7::SpeedButton5Click(QObject *) { ppViewer1->NextPage(); }
void TCF_Preview7::SpeedButton6Click(QObject *) { ppViewer1->LastPage(); }
// An exception from printing becomes a message box, and the preview stays open.
void TCF_Preview7::B_ImprimeClick(QObject *) { RunShowingErrors(this, [this] { ppViewer1->Print(); }); }
// Ends the modal loop in Execute; after that ShowReport deletes the window.
void TCF_Preview7::B_SairClick(QObject *) { reject(); }
void TCF_Preview7::ppViewer1StatusChange(QObject *)
{
    L_Status->setText(ppViewer1->Status());
    // The window answers while its pages are made, and shows that it is busy.
    if (ppViewer1->Generating())
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TCF_Preview7::ppViewer1PageChange(QObject *)
{
    // Keeps the page box in step however the page was changed, be it by button, key or link.
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TCF_Preview7::AdrockComboBox1Change(QObject *)
{
    const QString choice = AdrockComboBox1->currentText();
    if (choice == u"Largura da Página")
        ppViewer1->SetZoomSetting(reportengine::zsPageWidth);
    else if (choice == u"Página Inteira")
        ppViewer1->SetZoomSetting(reportengine::zsWholePage);
    else if (choice == u"Tamanho Normal")
        ppViewer1->SetZoomPercentage(100);
    else if (choice.endsWith(u'%'))
        ppViewer1->SetZoomPercentage(choice.chopped(1).toInt());
    // With the focus back in the page box, the paging keys work at once. Executed is already true
    // by then, so entering the box does not generate the report again.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Goes through the button's Click, so the menu runs whatever handler OnClick holds at that moment.
void TCF_Preview7::Imprime1Click(QObject *) { B_Imprime->Click(); }
void TCF_Preview7::Sair1Click(QObject *) { B_Sair->Click(); }
// Moves only the focus; the page changes later, when Enter or leaving the box runs NumEdit1Exit.
void TCF_Preview7::Irparapgina1Click(QObject *) { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TCF_Preview7::Zoom1Click(QObject *) { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
