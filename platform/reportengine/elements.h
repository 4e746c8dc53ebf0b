#pragma once

#include "reportengine/units.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>

namespace reportengine {

class ChildReport;
class Pipeline;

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

    float Left() const { return mmToInches(box_.left); }
    void SetLeft(float inches) { box_.left = inchesToMm(inches); }
    float Width() const { return mmToInches(box_.width); }
    void SetWidth(float inches) { box_.width = inchesToMm(inches); }
    const MmRect &box() const { return box_; }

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
};

class Label : public TextElement {
public:
    Label(QString name, const MmRect &box, QString caption, Font font, Alignment alignment, bool autoSize = true)
        : TextElement(std::move(name), box, std::move(font), alignment, autoSize), Caption(std::move(caption))
    {
    }
    QString Caption;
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
    double Value = 0;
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
};

// A horizontal line along the top of its box.
class Line : public Element {
public:
    Line(QString name, const MmRect &box, double weightPoints) : Element(std::move(name), box), weightPoints(weightPoints) {}
    double weightPoints;
};

// A picture scaled to fit its box with its proportions, centred.
class Image : public Element {
public:
    using Element::Element;
    QImage Picture;
    int Tag = 0;
};

// A child report printed inside a band, growing with its rows.
class SubReport : public Element {
public:
    SubReport(QString name, const MmRect &box, std::unique_ptr<ChildReport> report);
    ~SubReport() override;
    ChildReport &Report() { return *report_; }

private:
    std::unique_ptr<ChildReport> report_;
};

}
