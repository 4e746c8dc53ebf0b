#pragma once

#include <QString>
#include <stdexcept>

namespace dataaccess {

// The access layer's error; database errors arrive here with the server's own text.
class DataAccessError : public std::runtime_error {
public:
    explicit DataAccessError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

}
