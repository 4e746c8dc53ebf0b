#include "forms/speed_button.h"

#include "forms/window_colours.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// Between the button's edge and its picture and caption.
constexpr int kMargin = 1;

}

SpeedButton::SpeedButton(const QString &name, const QString &caption, const QString &hint, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    // A picture-only button is known by its hint.
    setAccessibleName(caption.isEmpty() ? hint : QString(caption).remove(u'&'));
    setAccessibleDescription(hint);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void SpeedButton::Click()
{
    if (OnClick)
        OnClick(this);
}

QRect SpeedButton::captionRect() const
{
    if (text().isEmpty())
        return {};
    const QRect inside = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int height = fontMetrics().height();
    return {inside.left(), inside.bottom() + 1 - height, inside.width(), height};
}

// The style draws the button's face only; picture and caption are placed here, because
// the style's own layout elides a caption that does not fit beside or under the picture.
void SpeedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton face;
    initStyleOption(&face);
    face.text.clear();
    face.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, face);

    const QRect caption = captionRect();
    const QRect inside = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QRect pictureArea(inside.topLeft(), QPoint(inside.right(), caption.isNull() ? inside.bottom() : caption.top() - 1));
    const int side = std::min({iconSize().width(), pictureArea.width(), pictureArea.height()});
    if (side > 0 && !icon().isNull()) {
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : underMouse() ? QIcon::Active : QIcon::Normal;
        const QPixmap picture = icon().pixmap(QSize(side, side), devicePixelRatio(), mode);
        painter.drawItemPixmap(pictureArea, Qt::AlignCenter, picture);
    }
    if (!caption.isNull()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::ButtonText, CaptionColour(palette));
        painter.drawItemText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette, isEnabled(), text(), QPalette::ButtonText);
    }
}
