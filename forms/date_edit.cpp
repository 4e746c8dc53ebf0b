#include "forms/date_edit.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) { typed_ = impossible(text) ? text : QString(); });
    // A day chosen in the calendar replaces it as typing does; the calendar is still open
    // when the date changes, and closing it gives this field the focus again.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (calendarWidget()->isVisible())
            typed_.clear();
    });
    // After Qt's own answer to a move into another part of the date, which reads it again.
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, &DateEdit::keepTypedDate);
}

bool DateEdit::event(QEvent *event)
{
    const bool handled = QDateEdit::event(event);
    keepTypedDate();
    return handled;
}

// Qt reads the field again on a move to another part of the date, a step, Enter or the
// focus coming back, and puts the month's last day in place of a day the month does not
// have; the date typed is put back.
void DateEdit::keepTypedDate()
{
    if (typed_.isEmpty() || text() == typed_)
        return;
    const int cursor = lineEdit()->cursorPosition();
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typed_);
    lineEdit()->setCursorPosition(cursor);
}

// A date the program sets later replaces what was typed.
void DateEdit::hideEvent(QHideEvent *event)
{
    typed_.clear();
    QDateEdit::hideEvent(event);
}

// Qt opens the calendar only for a press on the drop-down arrow, so the keys press there.
void DateEdit::ShowCalendar()
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = hasFrame();
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        ShowCalendar();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

// The click lands on the text; once it has placed the caret, the part under it is selected.
bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText())
        QMetaObject::invokeMethod(this, [this] { setSelectedSection(currentSection()); }, Qt::QueuedConnection);
    return QDateEdit::eventFilter(watched, event);
}

bool DateEdit::impossible(const QString &text) const
{
    static const QRegularExpression wholeDate(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    return wholeDate.match(text).hasMatch() && !QDate::fromString(text, displayFormat()).isValid();
}

bool DateEdit::HoldsImpossibleDate() const { return impossible(text()); }

// Qt puts the month's last day in place of a day the month does not have; the day typed
// is kept instead, held as unfinished.
QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    const QString typed = input;
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (input != typed && input.mid(2) == typed.mid(2)) {
        input = typed;
        return QValidator::Intermediate;
    }
    return impossible(input) ? QValidator::Intermediate : state;
}

// Tab would move to the next part of the date, where Qt puts a day the month has.
bool DateEdit::focusNextPrevChild(bool next)
{
    if (!HoldsImpossibleDate())
        return QDateEdit::focusNextPrevChild(next);
    refuseImpossibleDate();
    return true;
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // Another window coming up (the message itself, a popup) is no leaving of the field.
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (!HoldsImpossibleDate()) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    if (leaving)
        QMetaObject::invokeMethod(this, [this] { refuseImpossibleDate(); }, Qt::QueuedConnection);
}

void DateEdit::refuseImpossibleDate()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Data inválida"), QStringLiteral("A data %1 não existe.").arg(text()), QMessageBox::Ok,
                    window());
    box.exec();
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}
