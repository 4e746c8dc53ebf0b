/*
 * Makes the line that sets groups of tool-bar buttons apart; `toolBar` becomes its parent and
 * deletes it.
 */
#include "forms/tool_bar_divider.h"

#include <QFrame>

QFrame *ToolBarDivider(QWidget *toolBar, const QString &name, const QRect &geometry)
{
    auto *divider = new QFrame(toolBar);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setGeometry(geometry);
    return divider;
}
