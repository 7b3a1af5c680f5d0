/*
 * Runs the in-place confirmation as a small state machine: a mouse release starts the growth or
 * confirms, and losing the focus starts the shrinking. Each step repaints, advances a shared
 * counter and queues the next one through schedule(), so nothing blocks between frames. Painting
 * works out the pill from the state, the counter and the current width, and moves the label along
 * with it. The delegate is optional and is told at the turning points.
 */
#include "ui/kit/DeleteButton.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kLabelStyle = 38;
constexpr qreal kSize = 16;

} // namespace

DeleteButton::DeleteButton(QWidget* parent)
    : QWidget(parent)
{
    // The cancel path depends on this policy: a click gives the button the focus, and losing it
    // later starts the shrinking.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    m_label = new StyledLabel(this);
    m_label->setEnabled(false);
    AttributedString text =
        FontManager::styledText(Strings::text(QStringLiteral("UcCampAttachment_RemoveAttachmentGrid")), kLabelStyle);
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    text.setParagraphStyle(centred);
    m_label->setAttributedStringValue(text);
    m_label->hide();
}

DeleteButton::~DeleteButton()
{
    m_delegate = nullptr;
}

void DeleteButton::setScheduler(Scheduler scheduler)
{
    m_scheduler = std::move(scheduler);
}

void DeleteButton::schedule(void (DeleteButton::*step)())
{
    // A custom scheduler may run the step after the button is destroyed, so the closure holds a
    // QPointer and does nothing once that is null.
    QPointer<DeleteButton> self(this);
    auto run = [self, step] {
        if (self)
            (self.data()->*step)();
    };
    if (m_scheduler)
        m_scheduler(run);
    else
        QTimer::singleShot(kStepMs, this, run);
}

void DeleteButton::mousePressEvent(QMouseEvent* event)
{
    // The press only takes the focus; the control acts on release.
    event->accept();
}

void DeleteButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_state == Expanded) {
        m_state = Normal;
        update();
        if (m_delegate)
            m_delegate->didConfirmDeletion();
    } else if (m_state == Normal) {
        m_animStep = 0;
        m_state = Growing;
        m_label->show();
        // Called before the first step because pillRect() measures against width(), which the
        // delegate is to enlarge.
        if (m_delegate)
            m_delegate->prepareForExpansion();
        fireAnimStep();
    }
}

void DeleteButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    fireCancelAnimStep();
}

void DeleteButton::fireAnimStep()
{
    if (m_state == Normal)
        return;
    update();
    // Calls that find the counter at 0 to 15 advance it and queue another; the one that finds 16
    // ends the growth, so a full run takes 17 calls and 16 waits.
    if (m_animStep <= kSteps - 1) {
        ++m_animStep;
        schedule(&DeleteButton::fireAnimStep);
    } else {
        m_animStep = 0;
        m_state = Expanded;
    }
}

void DeleteButton::fireCancelAnimStep()
{
    if (m_state == Normal)
        return;
    m_state = Shrinking;
    update();
    if (m_animStep > kSteps - 1) {
        m_animStep = 0;
        // Back to Normal first, so the delegate finds the button already at rest.
        cancelDeletion();
        if (m_delegate)
            m_delegate->goBackToNormal();
    } else {
        ++m_animStep;
        schedule(&DeleteButton::fireCancelAnimStep);
    }
}

void DeleteButton::reset()
{
    m_label->hide();
    m_state = Normal;
    if (m_delegate)
        m_delegate->goBackToNormal();
}

void DeleteButton::cancelDeletion()
{
    m_label->hide();
    m_state = Normal;
    update();
}

QRectF DeleteButton::pillRect() const
{
    const float full = float(width());
    float pill = 0;
    switch (m_state) {
    case Growing:
        // 0.0625 is 1/16, the share of one step: in a control 116 wide, step 8 gives 8 / 16 * 100
        // + 16 = 66.
        pill = float(m_animStep) * 0.0625f * (full - float(kSize)) + float(kSize);
        break;
    case Expanded:
        pill = full;
        break;
    case Shrinking:
        // kSize serves as the step count here, both being 16: at step 4 and width 116 the pill is
        // 12 / 16 * 100 + 16 = 91 wide.
        pill = float(kSize - m_animStep) * 0.0625f * (full - float(kSize)) + float(kSize);
        break;
    default:
        return QRectF();
    }
    return QRectF(full - pill, 0, pill, kSize);
}

void DeleteButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_state == Normal) {
        // The round cross at the right edge.
        const QRectF circle(width() - kSize, 0, kSize, kSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(160, 160, 160));
        painter.drawEllipse(circle);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = circle.center();
        painter.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
        painter.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
        return;
    }
    const QRectF pill = pillRect();
    if (pill.isEmpty())
        return;
    QPainterPath path;
    path.addRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), kSize / 2, kSize / 2);
    painter.fillPath(path, pillColor());
    painter.setPen(QPen(pillBorderColor(), 1));
    painter.drawPath(path);
    // The label stays centred on the pill as it grows and shrinks.
    m_label->setGeometry(pill.toAlignedRect());
}
