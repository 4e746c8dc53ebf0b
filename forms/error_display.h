#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>

class QWidget;

// The window framework's default error display: a message box with the error's text.
void ShowError(QWidget *parent, const QString &text);

// Runs a handler and gives the text of the error it raised, if any.
std::optional<QString> ErrorOf(const std::function<void()> &handler);

// Runs a window event's handler; an error it raises goes to the default error display
// instead of the event loop.
void RunShowingErrors(QWidget *parent, const std::function<void()> &handler);
