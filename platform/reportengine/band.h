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

    // The element named `name` on this band or inside one of its elements; null when none.
    Element *find(const QString &name) const
    {
        for (const auto &element : elements_)
            if (Element *found = element->find(name))
                return found;
        return nullptr;
    }
    // Where the band's visible growing element starts; the whole band is fixed without one.
    std::optional<double> growsFrom() const
    {
        std::optional<double> top;
        for (const auto &element : elements_)
            if (element->Visible && element->growsFrom())
                top = element->growsFrom();
        return top;
    }

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

}
