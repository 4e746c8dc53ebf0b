/*
 * Base dialog that builds the tool-bar strip and lets FormKeyPress see typed characters before the
 * focused control. The application-wide event filter picks out this window's key presses and hands
 * over the first character by reference; a handler that nulls it swallows the key. Enter moves the
 * focus on, or the current cell in a table. Two helpers set the provider flags of dataset fields.
 */
#include "forms/tcf_global_form7.h"

#include "dataaccess/dataset.h"
#include "forms/window_font.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QTableView>

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFixedSize(615, 335);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(WindowFont());

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setGeometry(0, 0, width(), 37);
    // White on a light desktop; the strip follows the desktop's theme.
    Panel_ToolBar->setBackgroundRole(QPalette::Base);
    Panel_ToolBar->setAutoFillBackground(true);
    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setGeometry(0, 0, width(), 5);
    ToolBar1 = new QWidget(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 5, width(), 30);
    Template_Separator1 = new QWidget(ToolBar1);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setGeometry(0, 0, 4, 26);
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setGeometry(4, 0, 1, 26);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setGeometry(0, 34, width(), 3);

    // Installed on the application, so events of other windows arrive too and eventFilter has to
    // sort them out.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7() { qApp->removeEventFilter(this); }

// Key preview: every character typed in this window passes here first.
bool TCF_Global_Form7::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // A key the control ignores is offered to its parents in turn, each time through this filter;
    // accepting only the focused widget handles it once.
    if (target->window() != this || target != QApplication::focusWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys without text, such as the arrows, give a null character and go on untouched.
    QChar character = key->text().isEmpty() ? QChar() : key->text().at(0);
    if (character.isNull())
        return false;
    FormKeyPress(this, character);
    return character.isNull();
}

// These windows are worked from the keyboard: the focused control shows its mark from the
// start, not only after the first Tab.
void TCF_Global_Form7::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_KeyboardFocusChange);
    QDialog::showEvent(event);
}

// A dialog closes on Escape; this window leaves that key, as every key but Enter, to its
// controls, so a stray Escape loses no filter the user chose.
void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::FormKeyPress(QObject *, QChar &Key)
{
    if (Key != u'\r')
        return;
    if (auto *grid = qobject_cast<QTableView *>(QApplication::focusWidget())) {
        const QModelIndex current = grid->currentIndex();
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        // Moves right and wraps to column 0 of the same row: with 4 columns, 1 goes to 2 and 3 to
        // 0. With no current cell both indexes are -1, which leads to row 0, column 0.
        const int next = current.column() < columns - 1 ? current.column() + 1 : 0;
        if (grid->model())
            grid->setCurrentIndex(grid->model()->index(std::max(current.row(), 0), next));
        return;
    }
    // Nulling the character stops Enter here, so it does not also reach the control being left.
    Key = QChar();
    focusNextChild();
}

void TCF_Global_Form7::SetFlagField(dataaccess::DataSet &DataSet, const QStringList &Field, dataaccess::ProviderFlags Flags)
{
    for (const QString &name : Field) {
        dataaccess::Field &field = DataSet.FieldByName(name);
        // Replaces the field's flags whole, unlike SetFlagKey, which takes one flag away from the
        // fields that are not keys.
        field.ProviderFlags = Flags;
        field.Required = false;
    }
}

void TCF_Global_Form7::SetFlagKey(dataaccess::DataSet &DataSet, const QStringList &Keys)
{
    // An empty list would otherwise strip pfInWhere from all the fields.
    if (Keys.isEmpty())
        return;
    for (dataaccess::Field *field : DataSet.Fields()) {
        if (Keys.contains(field->FieldName()))
            field->ProviderFlags = dataaccess::ProviderFlags(dataaccess::pfInUpdate) | dataaccess::pfInWhere | dataaccess::pfInKey;
        else
            field->ProviderFlags &= ~dataaccess::ProviderFlags(dataaccess::pfInWhere);
    }
}
