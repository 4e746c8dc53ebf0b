/*
 * Looks up elements by name across a report's four bands and runs whole generations through a
 * temporary PageGenerator.
 */
#include "reportengine/report.h"

#include "reportengine/page_generator.h"

namespace reportengine {

Report::Report(QString name) : Name(std::move(name)) {}

Report::~Report() = default;

Element *Report::FindElement(const QString &name) const
{
    // When bands share an element name, the earlier band in this list wins.
    for (const Band *band : {HeaderBand.get(), DetailBand.get(), FooterBand.get(), SummaryBand.get()})
        if (Element *found = band ? band->find(name) : nullptr)
            return found;
    return nullptr;
}

QList<Page> Report::Generate()
{
    return PageGenerator(*this, {}).run();
}

}
