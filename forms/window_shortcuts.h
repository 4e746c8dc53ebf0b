#pragma once

class QComboBox;
class QWidget;

// The window's menu shortcuts work whichever control has the focus: `control` gives up
// keys it would otherwise keep for itself (a line edit keeps Ctrl+Z for Undo) when one of
// its window's actions has them as shortcut.
void PutWindowShortcutsFirst(QWidget *control);

// An open drop-down list keeps Escape for itself, to close the list, instead of leaving
// it to a window shortcut that would close the whole window.
void KeepEscapeForOpenList(QComboBox *list);
