#pragma once

#include <QToolButton>
#include <functional>

class QObject;

// A click handler that takes the sender, as the window framework records them.
using ClickEvent = std::function<void(QObject *sender)>;

// A flat tool-bar button that never takes the input focus; its click handler can be
// read, replaced and run in code (Click) like a user's press. Its caption sits under the
// picture, whole: the picture gets what height the caption leaves.
class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    SpeedButton(const QString &name, const QString &caption, const QString &hint, QWidget *parent);

    ClickEvent OnClick;
    void Click();

    // Where the caption goes: the bottom of the button, one line high, full width.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
