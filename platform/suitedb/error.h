#pragma once

#include <QString>
#include <stdexcept>

namespace suitedb {

// Every failure of the suite database reaches callers as this error; its text is what a
// user may see, so it never carries statement text or secrets.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

}
