#pragma once

#include <QLineEdit>
#include <functional>

// A one-line edit for one number. While focused the user edits plain text under a
// keystroke filter that keeps it a number with at most Decimals decimals; unfocused, the
// box paints the number with exactly Decimals decimals (grouped when ShowSeparator is on).
// The value is read back from the text whenever it is needed.
class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment alignment);
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool show);
    double MaxValue = 0;
    double MinValue = 0;
    double Value() const;
    void SetValue(double value);

    // The text the box paints while it has no focus.
    QString DisplayText() const;

    std::function<void(QObject *sender)> OnOutOfRange;
    std::function<void(QObject *sender)> OnEnter;
    std::function<void(QObject *sender)> OnExit;
    // Key-down, before the box handles the key (which it still does).
    std::function<void(QObject *sender, int key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void()> Beep;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QChar filterCharacter(QChar key);
    QChar signStep();
    QChar decimalSeparatorStep(QChar key);
    QChar decimalLimitStep(QChar key);
    QChar refuse();
    bool wholeTextSelected() const;
    QString fixedText(double value) const;
    bool fitsTheBox(const QString &text) const;

    int decimals_ = 2;
    bool showSeparator_ = true;
    bool selectOnClick_ = false;
};
