#include "reportengine_widgets/viewer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace reportengine {
namespace {

// Room kept around a link that the keyboard scrolls into view, in pixels.
constexpr int kLinkMargin = 12;

void scrollToShow(QScrollBar *bar, double start, double end, int visible)
{
    if (start < kLinkMargin)
        bar->setValue(bar->value() + qFloor(start) - kLinkMargin);
    else if (end > visible - kLinkMargin)
        bar->setValue(bar->value() + qCeil(end) - visible + kLinkMargin);
}

}

int Viewer::linkCount() const { return pages_.isEmpty() ? 0 : static_cast<int>(pages_[current_].links.size()); }

QRectF Viewer::linkRect(int index) const
{
    const MmRect &mm = pages_[current_].links[index].rect;
    const double scale = pixelsPerMm();
    return QRectF(pageOrigin() + QPointF(mm.left, mm.top) * scale, QSizeF(mm.width, mm.height) * scale);
}

int Viewer::linkAt(QPointF position) const
{
    for (int i = 0; i < linkCount(); ++i)
        if (linkRect(i).contains(position))
            return i;
    return -1;
}

void Viewer::selectLink(int index)
{
    selectedLink_ = index;
    if (index >= 0) {
        const QRectF rect = linkRect(index);
        scrollToShow(verticalScrollBar(), rect.top(), rect.bottom(), viewport()->height());
        scrollToShow(horizontalScrollBar(), rect.left(), rect.right(), viewport()->width());
    }
    viewport()->update();
}

// The link's handler may read the report, whose pipeline the generation holds until its
// last page.
void Viewer::activateLink(int index)
{
    const QString key = pages_[current_].links[index].key;
    if (FinishPages())
        emit linkActivated(key);
}

void Viewer::paintSelectedLink(QPainter &painter) const
{
    if (!hasFocus() || selectedLink_ < 0 || selectedLink_ >= linkCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(linkRect(selectedLink_).adjusted(-1, -1, 1, 1));
    painter.restore();
}

void Viewer::mouseMoveEvent(QMouseEvent *event)
{
    if (linkAt(event->position()) >= 0)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void Viewer::mousePressEvent(QMouseEvent *event)
{
    pressedLink_ = event->button() == Qt::LeftButton ? linkAt(event->position()) : -1;
    if (pressedLink_ >= 0)
        event->accept();
    else
        QAbstractScrollArea::mousePressEvent(event);
}

// A click is a press and a release on the same link.
void Viewer::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = std::exchange(pressedLink_, -1);
    if (pressed < 0) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton && linkAt(event->position()) == pressed)
        activateLink(pressed);
}

void Viewer::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && selectedLink_ >= 0 && selectedLink_ < linkCount()) {
        activateLink(selectedLink_);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Tabbing in starts at the first link of the page (the last one going backwards); a
// focus coming back from a dialog keeps the link that was selected.
void Viewer::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::TabFocusReason && linkCount() > 0)
        selectLink(0);
    else if (event->reason() == Qt::BacktabFocusReason && linkCount() > 0)
        selectLink(linkCount() - 1);
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void Viewer::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Tab and Shift+Tab step through the page's links and leave the viewer past either end.
bool Viewer::focusNextPrevChild(bool next)
{
    if (hasFocus() && linkCount() > 0) {
        const int target = selectedLink_ < 0 ? (next ? 0 : linkCount() - 1) : selectedLink_ + (next ? 1 : -1);
        if (target >= 0 && target < linkCount()) {
            selectLink(target);
            return true;
        }
        selectedLink_ = -1;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

}
