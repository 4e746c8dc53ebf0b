/*
 * Makes and shows a report's pages in a scroll area. A timer asks the generator for one page per
 * turn of the event loop; each page handed over is appended to the list, and only the first brings
 * itself into view. Page, zoom and size changes recompute the scroll bars from the current page's
 * size and scale, which painting uses too. While generation_ is set the pages are incomplete, so
 * work that needs the report itself goes through FinishPages first.
 */
#include "reportengine_widgets/viewer.h"

#include "reportengine/page_generator.h"
#include "reportengine/page_painter.h"
#include "reportengine_widgets/report_printer.h"

#include <QHideEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace reportengine {

int ScrollBarView::Position() const { return bar_->value(); }
void ScrollBarView::SetPosition(int position) { bar_->setValue(position); }
// Qt's maximum leaves out the visible part: content of 1000 in a height of 400 has maximum 600 and
// page step 400, so the whole is 1000.
int ScrollBarView::Range() const { return bar_->maximum() + bar_->pageStep(); }
int ScrollBarView::Increment() const { return bar_->singleStep(); }

Viewer::Viewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(8);
    horizontalScrollBar()->setSingleStep(8);
    viewport()->setMouseTracking(true); // the pointing hand over links
    nextPage_ = new QTimer(this);
    // A zero interval fires once pending events are handled, so input and painting get their turn
    // between pages. It keeps firing until endPages stops it.
    nextPage_->setInterval(0);
    connect(nextPage_, &QTimer::timeout, this, [this] { makePages(false); });
}

// Defined here because destroying generation_ needs the complete PageGenerator, which the header
// only declares.
Viewer::~Viewer() = default;

void Viewer::SetReport(reportengine::Report *report) { report_ = report; }

void Viewer::PrintToDevices()
{
    if (!report_)
        return;
    // Printing returns before the pages are cleared, so those on screen survive it.
    if (report_->DeviceType == Device::Printer) {
        PrintReport(*report_, window());
        return;
    }
    pages_.clear();
    current_ = 0;
    generation_ = std::make_unique<PageGenerator>(*report_, [this](const Page &page) { addPage(page); });
    nextPage_->start();
    setStatus(pageStatus());
}

void Viewer::Print()
{
    // The report's pipeline belongs to the generation on screen until its last page.
    if (!report_ || !FinishPages())
        return;
    setStatus(QStringLiteral("Imprimindo..."));
    try {
        DeviceScope printer(*report_, Device::Printer);
        PrintToDevices();
    } catch (...) {
        // Without this a failed printing would leave the printing text standing.
        setStatus(pageStatus());
        throw;
    }
    setStatus(pageStatus());
}

QString Viewer::pageStatus() const
{
    if (!generation_) {
        const QString page = QStringLiteral("Página %1 de %2").arg(AbsolutePageNo()).arg(PageCount());
        // The count is tested first, so first() is not reached on an empty list.
        if (PageCount() == 1 && pages_.first().noData && report_ && !report_->NoDataText.isEmpty())
            return QStringLiteral("%1 — %2").arg(page, report_->NoDataText);
        return page;
    }
    if (pages_.isEmpty())
        return QStringLiteral("Gerando página 1…");
    // With three pages made and the second shown: "Página 2 de 3, gerando página 4…".
    return QStringLiteral("Página %1 de %2, gerando página %3…").arg(AbsolutePageNo()).arg(PageCount()).arg(PageCount() + 1);
}

void Viewer::addPage(const Page &page)
{
    pages_.append(page);
    if (pages_.size() == 1) {
        showPage(0);
        // Painted at once, not queued: FinishPages may make all the other pages before the event
        // loop runs again.
        viewport()->repaint();
    }
    setStatus(pageStatus());
}

// The next page of the generation under way, or all the rest; false when it failed. A
// report destroyed meanwhile ends the generation at the pages made.
bool Viewer::makePages(bool all)
{
    try {
        bool more = report_ && generation_->step();
        while (more && all)
            more = generation_->step();
        if (!more)
            endPages();
        return true;
    } catch (...) {
        // Ended before the signal, so its handlers find Generating() false and the pages made
        // still there.
        endPages();
        emit generationFailed(std::current_exception());
        return false;
    }
}

// With no generation under way there is nothing to wait for, which counts as success.
bool Viewer::FinishPages() { return !generation_ || makePages(true); }

void Viewer::endPages()
{
    nextPage_->stop();
    generation_.reset();
    updateScrollBars();
    viewport()->update();
    setStatus(pageStatus());
}

void Viewer::setStatus(const QString &status)
{
    if (status == status_)
        return;
    status_ = status;
    emit statusChanged();
}

void Viewer::FirstPage() { GotoPage(1); }
void Viewer::PriorPage() { GotoPage(AbsolutePageNo() - 1); }
void Viewer::NextPage() { GotoPage(AbsolutePageNo() + 1); }
void Viewer::LastPage() { GotoPage(PageCount()); }

void Viewer::GotoPage(int number)
{
    // An empty list would give clamp an upper limit below its lower one, which is undefined.
    if (pages_.isEmpty())
        return;
    // Out-of-range numbers land on the nearest page: 0 becomes index 0, and 9 of 5 pages becomes
    // index 4.
    showPage(std::clamp(number, 1, PageCount()) - 1);
}

void Viewer::showPage(int index)
{
    // The first page has index 0, which current_ already holds, so a list of one page counts as a
    // change too; otherwise its pageChanged would not be sent.
    const bool changed = index != current_ || pages_.size() == 1;
    if (changed)
        selectedLink_ = -1;
    // Set before the scroll bars are updated, since they measure the page it points to.
    current_ = index;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    if (!pages_.isEmpty())
        setStatus(pageStatus());
    if (changed)
        emit pageChanged();
}

void Viewer::SetZoomSetting(ZoomSetting setting)
{
    zoomSetting_ = setting;
    updateScrollBars();
    viewport()->update();
}

void Viewer::SetZoomPercentage(int percent)
{
    zoomPercentage_ = std::clamp(percent, 1, 1000);
    zoomSetting_ = zsPercentage;
    updateScrollBars();
    viewport()->update();
}

QSizeF Viewer::pageSizeMm() const
{
    if (!pages_.isEmpty())
        return {pages_[current_].widthMm, pages_[current_].heightMm};
    if (report_)
        return {report_->pageSetup.paperWidthMm, report_->pageSetup.paperHeightMm};
    return {297, 210};
}

double Viewer::pixelsPerMm() const
{
    const QSizeF page = pageSizeMm();
    // The floor of one pixel keeps the scale positive in a viewport smaller than its margins. With
    // 30 on each side, a width of 900 and a page of 210 mm give (900 - 60) / 210 = 4 pixels per
    // mm.
    const double widthFit = std::max(1.0, viewport()->width() - 2.0 * DeadSpace) / page.width();
    const double heightFit = std::max(1.0, viewport()->height() - 2.0 * DeadSpace) / page.height();
    switch (zoomSetting_) {
    case zsPageWidth:
        return widthFit;
    case zsWholePage:
        return std::min(widthFit, heightFit);
    default:
        // At 96 dpi, 100% is 96 / 25.4, about 3.78 pixels per mm.
        return zoomPercentage_ / 100.0 * logicalDpiX() / 25.4;
    }
}

void Viewer::updateScrollBars()
{
    const QSizeF page = pageSizeMm() * pixelsPerMm();
    const int contentWidth = qCeil(page.width()) + 2 * DeadSpace;
    const int contentHeight = qCeil(page.height()) + 2 * DeadSpace;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // A page 1188 pixels high plus margins of 60 is 1248; in a viewport of 654 the bar runs from 0
    // to 594.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
}

ScrollBarView Viewer::VertScrollBar() const { return ScrollBarView(verticalScrollBar()); }
ScrollBarView Viewer::HorzScrollBar() const { return ScrollBarView(horizontalScrollBar()); }
int Viewer::ClientHeight() const { return viewport()->height(); }

void Viewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// A window closed before its last page stops making pages; a minimised one goes on.
void Viewer::hideEvent(QHideEvent *event)
{
    QAbstractScrollArea::hideEvent(event);
    // A spontaneous hide comes from the window system, as minimising does; the application's own
    // hide or close is not spontaneous.
    if (!event->spontaneous() && generation_)
        endPages();
}

QPointF Viewer::pageOrigin() const
{
    const double pageWidth = pageSizeMm().width() * pixelsPerMm();
    // A page narrower than the viewport is centred: 400 in 900 starts at 250. A wider one follows
    // the bar: scrolled by 100 with a margin of 30, it starts at -70.
    const double left = pageWidth + 2 * DeadSpace < viewport()->width() ? (viewport()->width() - pageWidth) / 2
                                                                         : DeadSpace - horizontalScrollBar()->value();
    return {left, static_cast<double>(DeadSpace - verticalScrollBar()->value())};
}

void Viewer::paintEvent(QPaintEvent *)
{
    if (pages_.isEmpty())
        return;
    QPainter painter(viewport());
    paintPage(painter, pages_[current_], pixelsPerMm(), pageOrigin());
    paintSelectedLink(painter);
}

}
