#pragma once

#include <QString>
#include <QVariant>

namespace reportengine {

// The rows a report or sub-report walks, in their order.
class Pipeline {
public:
    virtual ~Pipeline() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    // The value of a field at the current row; a null QVariant when there is none.
    virtual QVariant value(const QString &field) const = 0;
};

}
