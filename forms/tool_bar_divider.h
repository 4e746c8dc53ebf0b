#pragma once

#include <QRect>
#include <QString>

class QFrame;
class QWidget;

// A tool-bar divider: a sunken vertical line in the middle of `geometry`, drawn in the
// palette's own shades.
QFrame *ToolBarDivider(QWidget *toolBar, const QString &name, const QRect &geometry);
