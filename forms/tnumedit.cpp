/*
 * Edits a number as plain text, with the text as the only store of the value. Each typed character
 * passes a chain of steps in keyPressEvent, which may change the text, replace the character or
 * drop it. Value parses the text on demand, and fixedText writes a number back with the set
 * decimals when the focus arrives or a setter runs. On leaving, the range is checked and the focus
 * is pulled back if it fails; without focus, the box paints DisplayText instead of the text.
 */
#include "forms/tnumedit.h"

#include "base/format_locale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

// The characters a key event carries for these keys. Other control characters, such as the 13 of
// Enter, are refused by filterCharacter.
const QChar kCtrlC(3), kBackspace(8), kCtrlV(22), kCtrlX(24);

QChar decimalSeparator() { return base::FormatLocale().decimalPoint().at(0); }

}

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent), Beep([] { QApplication::beep(); })
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TNumEdit::SetAlignment(Qt::Alignment value)
{
    if (value == alignment())
        return;
    setAlignment(value);
    if (hasFocus())
        selectAll();
}

// The text is rewritten, so lowering the decimals rounds the value for good: 1.239 at two decimals
// becomes 1.24, and going back to three gives 1.240.
void TNumEdit::SetDecimals(int decimals)
{
    const double value = Value();
    decimals_ = std::clamp(decimals, 0, 255);
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetShowSeparator(bool show)
{
    if (show == showSeparator_)
        return;
    showSeparator_ = show;
    update();
}

// Digits and the first decimal separator count; a leading minus makes it negative.
double TNumEdit::Value() const
{
    const QString current = text();
    const QChar separator = decimalSeparator();
    // The leading zero lets an empty text or a lone separator parse as 0. With a comma as
    // separator, "-1.234,5" becomes "01234.5", and the sign is put back at the end.
    QString number = QStringLiteral("0");
    bool hasSeparator = false;
    for (QChar c : current) {
        if (c == separator && !hasSeparator) {
            number += u'.';
            hasSeparator = true;
        } else if (c >= u'0' && c <= u'9') {
            number += c;
        }
    }
    const double value = number.toDouble();
    // Zero is left unsigned, so "-" or "-0" never gives a negative zero.
    return value != 0 && current.startsWith(u'-') ? -value : value;
}

// What Value returns afterwards is `value` rounded to the set decimals; the limits are not checked
// here.
void TNumEdit::SetValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::fixedText(double value) const
{
    QLocale locale = base::FormatLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals_);
}

QString TNumEdit::DisplayText() const
{
    QLocale locale = base::FormatLocale();
    if (!showSeparator_)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Value(), 'f', decimals_);
}

// Also true for an empty text, so signStep lets a minus start a number in an empty box.
bool TNumEdit::wholeTextSelected() const { return selectedText().size() == text().size(); }

// The null character tells keyPressEvent that the key is finished with.
QChar TNumEdit::refuse()
{
    if (Beep)
        Beep();
    return QChar();
}

QChar TNumEdit::filterCharacter(QChar key)
{
    if (key == u',' || key == u'.')
        key = decimalSeparator();
    const bool allowed = key == kCtrlC || key == kBackspace || key == kCtrlV || key == kCtrlX || key == u'-'
                         || key == decimalSeparator() || (key >= u'0' && key <= u'9');
    if (!allowed)
        return refuse();
    // Nothing may go in before the minus, because only a leading one counts: a 5 typed in front of
    // "-12" would read as 512.
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != u'-')
        return refuse();
    if (key == decimalSeparator() && decimals_ == 0)
        return refuse();
    return key;
}

// A minus flips the sign wherever the caret is, and the caret moves with the text: in "12" at 1 it
// goes to 2 in "-12". On zero it does nothing, unless the whole text is selected and the minus
// replaces it.
QChar TNumEdit::signStep()
{
    if (wholeTextSelected())
        return u'-';
    const int caret = cursorPosition();
    const int before = static_cast<int>(text().size());
    const double value = Value();
    if (value > 0)
        setText(u'-' + text());
    else if (value < 0)
        setText(text().mid(1));
    setCursorPosition(std::max(0, caret + static_cast<int>(text().size()) - before));
    return QChar();
}

// With a separator already there, the caret just jumps past it. Otherwise the tail is cut to the
// allowed decimals first: a separator typed in "12345" at caret 1, with two decimals, leaves "123"
// and then gives "1,23".
QChar TNumEdit::decimalSeparatorStep(QChar key)
{
    const QChar separator = decimalSeparator();
    if (text().contains(separator) && !wholeTextSelected()) {
        setCursorPosition(static_cast<int>(text().indexOf(separator)) + 1);
        return QChar();
    }
    const int caret = cursorPosition();
    if (!wholeTextSelected() && caret + decimals_ < text().size()) {
        setText(text().left(caret + decimals_));
        setCursorPosition(caret);
    }
    return key;
}

// Once the decimals are full, a digit typed among them pushes out the last one: 9 typed right
// after the separator of "1,23" gives "1,92". At the end of the text it is refused.
QChar TNumEdit::decimalLimitStep(QChar key)
{
    const qsizetype separator = text().indexOf(decimalSeparator());
    const int caret = cursorPosition();
    if (separator < 0 || caret <= separator || hasSelectedText() || text().size() - separator - 1 < decimals_)
        return key;
    if (caret < text().size()) {
        if (key != kBackspace) {
            setText(text().left(text().size() - 1));
            setCursorPosition(caret);
        }
        return key;
    }
    return key == kBackspace ? key : refuse();
}

bool TNumEdit::fitsTheBox(const QString &candidate) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The 4 pixels are the 2 that paintEvent leaves free on each side.
    return fontMetrics().horizontalAdvance(candidate) <= inside.width() - 4;
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    // Runs before the filter, so a handler also sees keys whose character is refused below, such
    // as Enter.
    if (OnKeyDown)
        OnKeyDown(this, event->key(), event->modifiers());
    const QString typed = event->text();
    QChar key = typed.size() == 1 ? typed.at(0) : QChar();
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event); // caret keys, Delete and the like
        return;
    }
    key = filterCharacter(key);
    if (key == u'-')
        key = signStep();
    if (key == decimalSeparator())
        key = decimalSeparatorStep(key);
    if (!key.isNull())
        key = decimalLimitStep(key);
    if (key.isNull())
        return;
    if (key == kBackspace || key == kCtrlC || key == kCtrlV || key == kCtrlX) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The text does not scroll: typing stops when it fills the box.
    QString candidate = text();
    // Builds the text as insert would leave it, with the selection replaced; selectionStart is -1
    // when there is none.
    candidate.replace(selectionStart() < 0 ? cursorPosition() : selectionStart(), selectedText().size(), key);
    if (!fitsTheBox(candidate))
        return;
    // The character is inserted directly, not through the event, because a typed point may have
    // become the locale's separator.
    insert(QString(key));
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    setText(fixedText(Value()));
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
    // Comes after OnEnter, so a value set by the handler is selected too.
    selectAll();
    // When a click brought the focus, its press is still to come and would undo the selection;
    // mousePressEvent then selects again, this once.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving is the focus going to another control of the window, as with the date field: not
    // the window losing the focus to another window or a popup, nor to its own hiding while it is
    // destroyed, when the exit handler's window is already half gone.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const double value = Value();
    // Both limits at 0 mean no range. With 1 and 12, a value of 0 is out of range and OnExit is
    // not called.
    const bool inRange = (MaxValue == 0 && MinValue == 0) || (MinValue <= value && value <= MaxValue);
    if (inRange) {
        update();
        if (OnExit)
            OnExit(this);
        return;
    }
    if (OnOutOfRange)
        OnOutOfRange(this);
    else if (Beep)
        Beep();
    selectAll();
    // Waits until the focus change under way has finished; the timer is dropped if the box is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_)
        selectAll();
    selectOnClick_ = false;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Unfocused, the box shows the number, not the text as typed.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(2, 0, -2, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(inside);
    painter.drawText(inside, static_cast<int>(alignment()) | Qt::AlignVCenter, DisplayText());
}
