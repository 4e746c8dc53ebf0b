#include "forms/speed_button.h"

SpeedButton::SpeedButton(const QString &name, const QString &caption, const QString &hint, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void SpeedButton::Click()
{
    if (OnClick)
        OnClick(this);
}
