#pragma once

#include <functional>

class QMessageBox;
class QString;
class QWidget;
class TCF_Preview7;

// Drives windows that run their own event loops (message boxes, the modal preview).

QMessageBox *visibleMessageBox();

// Shows `window` and waits until it is the active window, as a person's window is.
void activate(QWidget &window);

// Where a key a person presses goes: the open drop-down list or calendar, else the
// focused control.
QWidget *keyTarget();

// Closes the next message box that shows, keeping its text. Both give up when nothing shows
// within a few seconds or when the test that asked has ended.
void closeNextMessageBox(QString *text);

// Runs `check` on the preview once it is showing, then closes it.
void whenThePreviewShows(const std::function<void(TCF_Preview7 &)> &check);

// Runs `check` on the top-level window named `objectName` once it is active, then presses
// Esc in it (`check` may close it itself).
void whenTheWindowShows(const QString &objectName, const std::function<void(QWidget &)> &check);
