/*
 * Draws the dark panel of one running task and the thin progress bar along its bottom edge.
 * Notification forwards its changes here on the main thread: a caption leads to a new text layout,
 * a kind to the bar's colour and the close button's visibility, a progress value to the bar. The
 * end timer and the close button both finish in disappearWithTask, which takes the task out of the
 * task area. The panel does not delete itself; Notification's destructor sees to that.
 */
#include "NotificationViews.h"

#include "Notification.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/HighlightedButton.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int BarHeight = 2;
constexpr int CaptionStyle = 220;
// The caption's left margin and the room of the close button on its right.
constexpr int CaptionMargins = 50;
constexpr int CaptionPadding = 6;

} // namespace

// ---- NotificationProgressIndicatorView

NotificationProgressIndicatorView::NotificationProgressIndicatorView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

NotificationProgressIndicatorView::~NotificationProgressIndicatorView()
{
    // The animation is a child that the base class deletes after this body; stopped here, it no
    // longer ticks into a half-destroyed bar.
    if (m_slide)
        m_slide->stop();
}

void NotificationProgressIndicatorView::setBackgroundColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

bool NotificationProgressIndicatorView::isSliding() const
{
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

void NotificationProgressIndicatorView::setProgress(float p)
{
    if (m_isInfinite)
        setInfinite(false);
    // A ratio over a zero total arrives as NaN for 0/0, counted as empty, or infinity for 3/0,
    // counted as full. Other values are not clamped: at width 400, 0.25 gives 100 and 1.5 gives
    // 600, cut off by the widget's edge.
    if (std::isnan(p))
        p = 0;
    const float product = (std::isinf(p) && p > 0 ? 1.0f : p) * float(width());
    if (product == m_progressWidth)
        return;
    m_progressWidth = product;
    m_progress = p;
    m_segmentX = 0;
    update();
}

void NotificationProgressIndicatorView::setInfinite(bool infinite)
{
    if (infinite == m_isInfinite)
        return;
    m_isInfinite = infinite;
    if (!infinite) {
        if (m_slide)
            m_slide->stop();
        update();
        return;
    }
    // At width 400 the segment is 120 wide and runs from -120 to 400, so it starts and ends out of
    // sight. A bar with no width yet keeps just the flag; setFrame starts the slide once there is
    // one.
    m_progressWidth = 0.3f * float(width());
    if (m_progressWidth <= 0 || isSliding())
        return;
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(2000);
        m_slide->setLoopCount(-1);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_segmentX = value.toReal();
            update();
        });
    }
    m_slide->setStartValue(-qreal(m_progressWidth));
    m_slide->setEndValue(qreal(width()));
    m_segmentX = -m_progressWidth;
    m_slide->start();
}

void NotificationProgressIndicatorView::setFrame(const QRect& frame)
{
    setGeometry(frame);
    // The slide's start and end values are fixed when it starts, and setInfinite ignores an
    // unchanged flag: switching off and on makes the slide follow the new width.
    if (m_isInfinite) {
        setInfinite(false);
        setInfinite(true);
    } else if (m_progress > -1) {
        // m_progress starts at -1, which skips this branch until a progress is stored. After that,
        // 0.5 goes from 100 to 150 when the width grows from 200 to 300.
        const float progress = m_progress;
        m_progressWidth = -1; // forces the new width
        setProgress(progress);
    }
}

void NotificationProgressIndicatorView::paintEvent(QPaintEvent*)
{
    if (m_progressWidth <= 0)
        return;
    if (m_isInfinite && !isSliding())
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(m_isInfinite ? m_segmentX : 0, 0, m_progressWidth, BarHeight), m_color);
}

// ---- NotificationManagerView

NotificationManagerView::NotificationManagerView(QWidget* parent)
    : QWidget(parent)
{
    m_titleField = new QLabel(this);
    m_titleField->setObjectName(QStringLiteral("taskAreaNoticeCaption"));
    m_titleField->setTextFormat(Qt::PlainText);
    m_titleField->setAlignment(Qt::AlignCenter);
    m_titleField->setGeometry(20, 8, 370, 15);
    m_titleField->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_quitButton = new HighlightedButton(this);
    m_quitButton->setBordered(false);
    m_quitButton->setAttributedTitle(FontManager::styledText(QStringLiteral("×"), 13, false, Qt::white));
    // The method is named by a string the compiler cannot check: renaming ActionQuitTask means
    // changing it here too.
    m_quitButton->setTarget(this, "ActionQuitTask");
    m_quitButton->hide();
    m_progress = new NotificationProgressIndicatorView(this);
    m_progress->setFrame(QRect(0, 0, 0, BarHeight));
    setProgressEnabled(false);
}

void NotificationManagerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCaption();
    m_quitButton->setGeometry(width() - 24, (height() - 18) / 2, 18, 18);
    // Along the bottom edge (y grows downward here).
    m_progress->setFrame(QRect(0, height() - BarHeight, width(), BarHeight));
}

void NotificationManagerView::setCaption(const QString& caption)
{
    const AttributedString text = FontManager::styledText(caption, CaptionStyle);
    // The font goes in before layoutCaption, which measures with it to choose between one line and
    // wrapping.
    if (const std::optional<QFont> font = text.attributesAt(0).font)
        m_titleField->setFont(*font);
    QPalette palette = m_titleField->palette();
    palette.setColor(QPalette::WindowText, text.attributesAt(0).foregroundColor.value_or(Qt::white));
    m_titleField->setPalette(palette);
    const bool changed = m_caption != caption;
    m_caption = caption;
    m_titleField->setToolTip(caption);
    layoutCaption();
    update();
    // Emitted last, so that a listener calling neededHeight measures the new caption with its
    // font.
    if (changed)
        emit captionChanged();
}

bool NotificationManagerView::captionFitsOneLine(int width) const
{
    return m_titleField->fontMetrics().horizontalAdvance(m_caption) <= std::max(0, width - CaptionMargins);
}

int NotificationManagerView::neededHeight(int width, int minimum) const
{
    if (captionFitsOneLine(width))
        return minimum;
    // The counterpart of layoutCaption: text wrapped to a height of 45 needs 45 + 12 + 2 = 59, and
    // a panel of 59 gives the label those 45 back. With different margins or padding in the two,
    // lines could be cut.
    const QRect wrapped = m_titleField->fontMetrics().boundingRect(
        QRect(0, 0, std::max(1, width - CaptionMargins), 10000), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
    return std::max(minimum, wrapped.height() + 2 * CaptionPadding + BarHeight);
}

// One line while the caption fits (a running task's short name); wrapped over the
// panel's height otherwise: a result is never cut, the panel grows to hold it.
void NotificationManagerView::layoutCaption()
{
    const int captionWidth = std::max(0, width() - CaptionMargins);
    if (captionFitsOneLine(width())) {
        m_titleField->setWordWrap(false);
        m_titleField->setGeometry(20, (height() - 15) / 2 - 1, captionWidth, 15);
        m_titleField->setText(m_caption);
        return;
    }
    m_titleField->setWordWrap(true);
    m_titleField->setGeometry(20, CaptionPadding, captionWidth,
                              std::max(15, height() - 2 * CaptionPadding - BarHeight));
    m_titleField->setText(m_caption);
}

QString NotificationManagerView::caption() const
{
    return m_titleField->toolTip();
}

void NotificationManagerView::setTaskKind(int kind)
{
    m_taskKind = kind;
    applyKind();
    update();
}

void NotificationManagerView::applyKind()
{
    QColor colour = Qt::white;
    switch (m_taskKind) {
    case 1:
        colour = QColor::fromRgbF(0.466f, 0.564f, 0.113f);
        break;
    case 2:
        colour = ColorSystem::orangeCorpColor();
        break;
    case 3:
        colour = QColor(255, 59, 48);
        break;
    default:
        break;
    }
    m_progress->setBackgroundColor(colour);
    // The button depends on both the kind and the hidden flag: setHiddenQuitButton(false) on a
    // kind outside 1 to 3 still shows no button.
    m_quitButton->setVisible(m_taskKind >= 1 && m_taskKind <= 3 && !m_quitHidden);
}

bool NotificationManagerView::isQuitButtonShown() const
{
    return m_quitButton->isVisibleTo(this);
}

void NotificationManagerView::setProgressTo(float progress)
{
    // This also ends the sliding mode. Notification::didBegin sends 0, so an infinite bar has to
    // be requested after it.
    m_progress->setProgress(progress);
}

void NotificationManagerView::setInfiniteProgressBar(bool infinite)
{
    m_progress->setInfinite(infinite);
}

void NotificationManagerView::setHiddenQuitButton(bool hidden)
{
    m_quitHidden = hidden;
    applyKind();
}

void NotificationManagerView::ActionQuitTask()
{
    if (const std::shared_ptr<Notification> task = m_delegate.lock())
        task->quitTask();
}

void NotificationManagerView::disappearWithTask(const std::shared_ptr<Notification>& task)
{
    // A click on the close button during the end delay is followed by the timer's own call. The
    // flag is never reset, so the second call does nothing and one fade runs.
    if (m_disappearing)
        return;
    m_disappearing = true;
    // A panel the task area never showed (another notice came in at the same moment)
    // has nothing to fade: it leaves the task list at once rather than stay there.
    if (!parentWidget()) {
        if (task)
            task->removeFromTaskArea();
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(300);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.69, 0), QPointF(0.32, 1), QPointF(1, 1));
    fade->setEasingCurve(curve);
    // The fade does not keep the task alive. At its end the panel leaves its parent, which then no
    // longer deletes it. If the removal drops the other references, the task's destructor uses
    // deleteLater, so the panel stays valid while this handler runs.
    const std::weak_ptr<Notification> weakTask = task;
    connect(fade, &QPropertyAnimation::finished, this, [this, weakTask] {
        hide();
        setParent(nullptr);
        if (const std::shared_ptr<Notification> ended = weakTask.lock())
            ended->removeFromTaskArea();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotificationManagerView::paintEvent(QPaintEvent*)
{
    if (rect().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 4, 4);
    painter.setClipPath(outline);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgbF(0.325f, 0.325f, 0.325f));
    gradient.setColorAt(1, QColor::fromRgbF(0.227f, 0.227f, 0.227f));
    painter.fillRect(rect(), gradient);
    // Inner shadow: a soft dark rim inside the rounded rectangle.
    QPainterPath inner;
    inner.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    // Four rings, each one point further in, with alpha 60, 46, 32 and 18; the half-point offset
    // centres the 1-point lines on pixels.
    for (int i = 0; i < 4; ++i) {
        painter.setPen(QPen(QColor(0, 0, 0, 60 - i * 14), 1));
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(0.5 + i, 0.5 + i, -0.5 - i, -0.5 - i), 2, 2);
        painter.drawPath(ring);
    }
}
