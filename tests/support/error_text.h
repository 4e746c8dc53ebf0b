#pragma once

#include <QString>
#include <exception>
#include <functional>

// The text of the error `call` throws, or "no error".
inline QString errorText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("no error");
}
