#pragma once

#include <QDateEdit>

// A date field with a drop-down calendar that behaves as the suite's drop-down lists do:
// F4 and Alt+Down open the calendar, and a click into a part of the date (day, month,
// year) selects that part, so the digits typed next replace it. A date that does not
// exist (31/02/2026) is refused with a message when the user leaves the field, which
// keeps the focus; it stays as typed until the user changes it, never turned into a near date.
class DateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

    void ShowCalendar();

    // Whether the text typed is a whole date that does not exist.
    bool HoldsImpossibleDate() const;

protected:
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool impossible(const QString &text) const;
    void refuseImpossibleDate();
    void keepTypedDate();

    QString typed_; // a date that does not exist, as the user typed it
};
