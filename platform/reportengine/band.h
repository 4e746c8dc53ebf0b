#pragma once

#include "reportengine/elements.h"

#include <functional>
#include <memory>
#include <vector>

namespace reportengine {

class Band {
public:
    Band(QString name, double heightMm) : Name(std::move(name)), Height(heightMm) {}

    QString Name;
    double Height; // millimetres
    std::function<void(Band &sender)> BeforePrint;

    template <typename T, typename... Args>
    T &add(Args &&...args)
    {
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T &ref = *element;
        elements_.push_back(std::move(element));
        return ref;
    }
    const std::vector<std::unique_ptr<Element>> &elements() const { return elements_; }

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

}
