#pragma once

#include <QRegularExpression>
#include <QString>
#include <new>
#include <stdexcept>

namespace base {

// The one error of the project. Its text is what a user may see, so it never carries
// statement text or secrets. A database server's code ("ORA-01017") is kept apart from
// its message, so callers can tell failures apart without parsing the text.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString())
    {
        static const QRegularExpression serverCode(QStringLiteral("^([A-Z]{3}-\\d{5}): (.*)$"),
                                                   QRegularExpression::DotMatchesEverythingOption);
        if (const auto m = serverCode.match(text); m.hasMatch()) {
            code_ = m.captured(1);
            message_ = m.captured(2);
        } else {
            message_ = text;
        }
    }
    Error(const QString &code, const QString &message) : Error(QStringLiteral("%1: %2").arg(code, message)) {}

    QString text() const { return QString::fromStdString(what()); }
    // The server's code, empty when the failure did not come from the server.
    QString code() const { return code_; }
    QString message() const { return message_; }

private:
    QString code_;
    QString message_;
};

// An input, or a text that may quote one, as an error text holds it: at most 200 characters,
// so that an input of megabytes makes no text of megabytes.
inline QString Clipped(const QString &text)
{
    constexpr qsizetype kMost = 200;
    return text.size() <= kMost ? text : text.left(kMost) + QStringLiteral("…");
}

// The text a user sees for any exception: the standard library's own texts are English and
// name nothing a user could act on.
inline QString ErrorText(const std::exception &e)
{
    if (dynamic_cast<const std::bad_alloc *>(&e) || dynamic_cast<const std::length_error *>(&e))
        return QStringLiteral("Memória insuficiente para concluir a operação");
    return QString::fromUtf8(e.what());
}

}
