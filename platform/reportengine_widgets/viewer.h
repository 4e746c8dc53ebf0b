#pragma once

#include "reportengine/report.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <exception>
#include <memory>

class QPainter;
class QScrollBar;
class QTimer;

namespace reportengine {

class PageGenerator;

enum ZoomSetting { zsWholePage, zsPageWidth, zsPercentage };

// A scroll bar as the viewer's users see it: Range is the whole extent, so the bottom
// position is Range minus the visible height.
class ScrollBarView {
public:
    explicit ScrollBarView(QScrollBar *bar) : bar_(bar) {}
    int Position() const;
    void SetPosition(int position); // kept within the bar's limits
    int Range() const;
    int Increment() const;

private:
    QScrollBar *bar_;
};

// Shows a report's generated pages one at a time, zoomed, with the pages kept in memory.
// It asks the report for pages and keeps only a guarded pointer to it: a report destroyed
// first leaves the viewer with the pages it already has. The pages are made a page at a
// time in turns of the event loop, so the viewer answers while they are made.
class Viewer : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit Viewer(QWidget *parent = nullptr);
    ~Viewer() override;

    void SetReport(reportengine::Report *report);
    reportengine::Report *Report() const { return report_; }

    // Generates the bound report for its device: on the report's printer, or onto this
    // viewer, a page at a time from the next turn of the event loop on, the first page
    // showing as soon as it exists. Hiding the viewer stops the pages where they are.
    void PrintToDevices();
    // Prints the bound report on its printer (a new generation) once the pages on screen
    // are all made.
    void Print();
    // The pages are being made onto the viewer.
    bool Generating() const { return generation_ != nullptr; }
    // Makes the pages left at once, as anything that reads the report's rows must first:
    // the generation holds its pipeline until the last page. False when making them failed.
    bool FinishPages();

    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    // Shows page `number`, or the nearest page that exists.
    void GotoPage(int number);

    int AbsolutePageNo() const { return pages_.isEmpty() ? 0 : current_ + 1; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    QString Status() const { return status_; }

    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void SetZoomSetting(ZoomSetting setting);
    int ZoomPercentage() const { return zoomPercentage_; }
    void SetZoomPercentage(int percent);
    // The page's scale on screen, in device-independent pixels per millimetre.
    double pixelsPerMm() const;

    int DeadSpace = 30;
    ScrollBarView VertScrollBar() const;
    ScrollBarView HorzScrollBar() const;
    int ClientHeight() const;

signals:
    void pageChanged();
    void statusChanged();
    // A link of the page shown was clicked, or chosen with Tab and Enter; the pages are
    // all made by then.
    void linkActivated(const QString &key);
    // Making the pages failed; they stop at the pages made.
    void generationFailed(std::exception_ptr error);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Links (viewer_links.cpp): a pointing hand over them, a click, Tab and Shift+Tab
    // through the links of the page shown, Enter on the selected one.
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void addPage(const Page &page);
    bool makePages(bool all);
    void endPages();
    void activateLink(int index);
    void setStatus(const QString &status);
    QString pageStatus() const;
    void showPage(int index);
    void updateScrollBars();
    QSizeF pageSizeMm() const;
    QPointF pageOrigin() const; // the page's top-left corner in the viewport

    int linkCount() const;
    int linkAt(QPointF position) const;
    QRectF linkRect(int index) const;
    void selectLink(int index);
    void paintSelectedLink(QPainter &painter) const;

    QPointer<reportengine::Report> report_;
    std::unique_ptr<PageGenerator> generation_;
    QTimer *nextPage_;
    QList<Page> pages_;
    int current_ = 0;
    QString status_;
    ZoomSetting zoomSetting_ = zsPageWidth;
    int zoomPercentage_ = 100;
    int selectedLink_ = -1; // of the page shown
    int pressedLink_ = -1;
};

}
