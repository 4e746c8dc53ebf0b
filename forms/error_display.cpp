/*
 * Turns exceptions into message boxes: RunShowingErrors runs a handler through ErrorOf, which
 * catches whatever it throws and returns a text, and passes that text to ShowError. Nothing
 * returned means that the handler finished without throwing.
 */
#include "forms/error_display.h"

#include "base/error.h"

#include <QMessageBox>

void ShowError(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erro"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorDisplay"));
    box.exec();
}

std::optional<QString> ErrorOf(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        return base::ErrorText(e);
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
    return std::nullopt;
}

void RunShowingErrors(QWidget *parent, const std::function<void()> &handler)
{
    if (const auto error = ErrorOf(handler))
        ShowError(parent, *error);
}
