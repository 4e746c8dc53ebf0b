/*
 * Decides who gets a key that both a control and a window shortcut want. Qt first offers such a
 * key to the focused control as a ShortcutOverride event: accepted, it becomes an ordinary key
 * press; ignored, the shortcut runs. One filter here forces the second outcome, the other the
 * first. Each filter is a child of the control it serves and is deleted with it.
 */
#include "forms/window_shortcuts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

namespace {

class WindowShortcutsFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        // The actions are read anew at each key, so ones added to the window later count too.
        for (const QAction *action : static_cast<QWidget *>(watched)->window()->actions()) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore(); // not overridden: the shortcut map runs the action
                // Stops the event here, before the control could accept it.
                return true;
            }
        }
        return false;
    }
};

class EscapeClosesTheList : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        event->accept(); // overridden: the key goes to the list
        return true;
    }
};

}

void PutWindowShortcutsFirst(QWidget *control)
{
    control->installEventFilter(new WindowShortcutsFirst(control));
}

void KeepEscapeForOpenList(QComboBox *list)
{
    auto *filter = new EscapeClosesTheList(list);
    list->view()->installEventFilter(filter);
    list->view()->window()->installEventFilter(filter);
}
