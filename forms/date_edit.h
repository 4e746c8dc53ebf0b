#pragma once

#include <QDateEdit>

// A date field with a drop-down calendar that behaves as the suite's drop-down lists do:
// F4 and Alt+Down open the calendar, and a click into a part of the date (day, month,
// year) selects that part, so the digits typed next replace it.
class DateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

    void ShowCalendar();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
