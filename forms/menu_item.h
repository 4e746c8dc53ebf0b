#pragma once

#include <QAction>
#include <QMenu>
#include <functional>

// A popup-menu item with its shortcut, also added to `window` so that the shortcut works
// whichever of the window's controls has the focus; placed before the item `before`, or last.
inline QAction *addMenuItem(QMenu *menu, QWidget *window, const QString &name, const QString &caption, const QKeySequence &shortcut,
                            const std::function<void(QAction *)> &handler, QAction *before = nullptr)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, menu, [action, handler] { handler(action); });
    menu->insertAction(before, action);
    window->addAction(action);
    return action;
}
