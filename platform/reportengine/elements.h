#pragma once

#include "reportengine/units.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace reportengine {

class ChildReport;
class Pipeline;
class Placement;
class RunSums;

enum class Alignment { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

struct MmRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Anything placed on a band. The layout is in millimetres; left and width are also
// reachable in inches, the unit the report's run-time properties use.
class Element {
public:
    Element(QString name, const MmRect &box) : Name(std::move(name)), box_(box) {}
    virtual ~Element() = default;

    QString Name;
    bool Visible = true;
    // The key of the link the element makes where it is placed (it may depend on the row
    // printing); unset or empty: no link.
    std::function<QString(const Placement &)> LinkKey;

    float Left() const { return mmToInches(box_.left); }
    void SetLeft(float inches) { box_.left = inchesToMm(inches); }
    float Width() const { return mmToInches(box_.width); }
    void SetWidth(float inches) { box_.width = inchesToMm(inches); }
    const MmRect &box() const { return box_; }

    // Puts the element on the page being generated; `onPage` is its box on that page.
    virtual void place(Placement &placement, const MmRect &onPage) const = 0;
    // This element or one inside it named `name`; null when there is none.
    virtual Element *find(const QString &name) { return Name == name ? this : nullptr; }
    // Takes in a detail row of the generation (calculations add their field).
    virtual void addRow(RunSums &, const Pipeline &) const {}
    // Where a growing element starts within its band; nothing for fixed-size elements.
    virtual std::optional<double> growsFrom() const { return std::nullopt; }

private:
    MmRect box_;
};

// Texts: one line each, black on a transparent background. A self-sizing text takes
// the width of its text and stays anchored on its alignment side.
class TextElement : public Element {
public:
    TextElement(QString name, const MmRect &box, Font font, Alignment alignment, bool autoSize)
        : Element(std::move(name), box), font(std::move(font)), alignment(alignment), AutoSize(autoSize)
    {
    }
    Font font;
    Alignment alignment;
    bool AutoSize;
    // A text wider than its fixed box prints in a font small enough to fit it.
    bool ShrinkToFit = false;

    void place(Placement &placement, const MmRect &onPage) const override;
    // The text the element prints at this point of the generation.
    virtual QString text(const Placement &placement) const = 0;
};

class Label : public TextElement {
public:
    Label(QString name, const MmRect &box, QString caption, Font font, Alignment alignment, bool autoSize = true)
        : TextElement(std::move(name), box, std::move(font), alignment, autoSize), Caption(std::move(caption))
    {
    }
    QString Caption;
    QString text(const Placement &) const override { return Caption; }
};

// The value of a field of the report's (or sub-report's) pipeline at the row printing.
class DBText : public TextElement {
public:
    DBText(QString name, const MmRect &box, QString field, Font font, Alignment alignment, QString displayFormat = {},
           bool autoSize = false)
        : TextElement(std::move(name), box, std::move(font), alignment, autoSize), DataField(std::move(field)),
          DisplayFormat(std::move(displayFormat))
    {
    }
    QString DataField;
    QString DisplayFormat;
    QString text(const Placement &placement) const override;
};

// The sum of a field over the detail rows of one generation.
class DBCalc : public TextElement {
public:
    DBCalc(QString name, const MmRect &box, QString field, Font font, Alignment alignment, QString displayFormat,
           bool autoSize = false)
        : TextElement(std::move(name), box, std::move(font), alignment, autoSize), DataField(std::move(field)),
          DisplayFormat(std::move(displayFormat))
    {
    }
    QString DataField;
    QString DisplayFormat;
    QString text(const Placement &placement) const override;
    void addRow(RunSums &sums, const Pipeline &rows) const override;
};

enum class SystemVariableKind { PageNumber, PrintDateTime };

class SystemVariable : public TextElement {
public:
    SystemVariable(QString name, const MmRect &box, SystemVariableKind kind, Font font, Alignment alignment, bool autoSize = true)
        : TextElement(std::move(name), box, std::move(font), alignment, autoSize), kind(kind)
    {
    }
    SystemVariableKind kind;
    // Pattern of the print date (day, month and year letters, "/" the locale's date
    // separator); the time follows in the locale's long time format.
    QString datePattern = QStringLiteral("dd/mm/yyyy");
    QString text(const Placement &placement) const override;
};

// A frame (thin black border, white fill) or a grey box.
class Shape : public Element {
public:
    Shape(QString name, const MmRect &box, QColor fill = Qt::white, bool border = true)
        : Element(std::move(name), box), fill(fill), border(border)
    {
    }
    QColor fill;
    bool border;
    void place(Placement &placement, const MmRect &onPage) const override;
};

// A horizontal line along the top of its box.
class Line : public Element {
public:
    Line(QString name, const MmRect &box, double weightPoints) : Element(std::move(name), box), weightPoints(weightPoints) {}
    double weightPoints;
    void place(Placement &placement, const MmRect &onPage) const override;
};

// A picture scaled to fit its box with its proportions, centred.
class Image : public Element {
public:
    using Element::Element;
    QImage Picture;
    int Tag = 0;
    void place(Placement &placement, const MmRect &onPage) const override;
};

// A child report printed inside a band, growing with its rows.
class SubReport : public Element {
public:
    SubReport(QString name, const MmRect &box, std::unique_ptr<ChildReport> report);
    ~SubReport() override;
    ChildReport &Report() const { return *report_; }

    // The generation lays the child report out after the band's own elements.
    void place(Placement &placement, const MmRect &onPage) const override;
    Element *find(const QString &name) override;
    std::optional<double> growsFrom() const override { return box().top; }

private:
    std::unique_ptr<ChildReport> report_;
};

}
