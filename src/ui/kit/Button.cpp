/*
 * Joins Qt's button to a title, images and state that a cell draws, and turns clicks into calls on
 * a target. Setters of what is drawn store the value and ask for a repaint, and for a new layout
 * where the size may change. A left press is checked against the target's methods before Qt
 * handles it; the click that follows runs performAction, which finds the method again and calls
 * it.
 */
#include "ui/kit/Button.h"

#include "core/Log.h"
#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitFonts.h"

#include <QGraphicsOpacityEffect>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

QString nameOrNull(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("(null)") : name;
}

// The method of `target` that an action names: a slot or invokable method taking
// nothing, or one pointer to the sending button (or one of its classes).
QMetaMethod actionMethod(const QObject* target, const QByteArray& action, const QObject* sender)
{
    if (!target || action.isEmpty())
        return {};
    const QMetaObject* meta = target->metaObject();
    // Inherited methods come first in this order and the first match wins, so among overloads the
    // order decides, not the parameter count.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != action ||
            (method.methodType() != QMetaMethod::Slot && method.methodType() != QMetaMethod::Method))
            continue;
        if (method.parameterCount() == 0)
            return method;
        if (method.parameterCount() != 1)
            continue;
        const QByteArray type = method.parameterTypes().constFirst();
        // Compares type names from the sender's own class up to QObject, so a method taking
        // Button*, QWidget* or QObject* fits a Button.
        for (const QMetaObject* senderMeta = sender->metaObject(); senderMeta; senderMeta = senderMeta->superClass()) {
            if (type == QByteArray(senderMeta->className()) + '*')
                return method;
        }
    }
    return {};
}

} // namespace

TextAttributes Button::defaultTitleAttributes()
{
    TextAttributes attributes;
    attributes.font = KitFonts::systemFont(13);
    ParagraphStyle paragraph;
    paragraph.alignment = TextAlignment::Center;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

Button::Button(QWidget* parent)
    : QAbstractButton(parent)
{
    setCell(std::make_unique<ButtonCell>());
    // Connected before any owner can connect to clicked, so performAction runs ahead of the
    // owners' slots, which then read the new state.
    connect(this, &QAbstractButton::clicked, this, &Button::performAction);
}

Button::~Button() = default;

void Button::setCell(std::unique_ptr<ButtonCell> cell)
{
    // The cell points back at its button, so the link is cut before the old cell is let go. A null
    // cell is allowed: nothing is painted and the size hint is Qt's.
    if (m_cell)
        m_cell->m_controlView = nullptr;
    m_cell = std::move(cell);
    if (m_cell)
        m_cell->m_controlView = this;
    updateGeometry();
    update();
}

void Button::setTitle(const QString& title)
{
    setAttributedTitle(AttributedString(title, defaultTitleAttributes()));
}

void Button::setAttributedTitle(const AttributedString& title)
{
    m_attributedTitle = title;
    // Qt reads the plain text for shortcuts and accessibility. It ignores an unchanged text, so
    // the two calls below are what shows a change of attributes alone.
    QAbstractButton::setText(title.string());
    updateGeometry();
    update();
}

void Button::setImage(const QImage& image)
{
    m_image = image;
    updateGeometry();
    update();
}

void Button::setAlternateImage(const QImage& image)
{
    m_alternateImage = image;
    update();
}

void Button::setBordered(bool bordered)
{
    m_bordered = bordered;
    updateGeometry();
    update();
}

void Button::setState(bool on)
{
    m_state = on;
    update();
}

void Button::setAlphaValue(qreal alpha)
{
    m_alphaValue = alpha;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // A button that was opaque so far gets no effect; once made, the effect stays and takes later
    // values, 1 included.
    if (alpha >= 1.0 && !effect)
        return;
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

void Button::setTarget(QObject* target, const QByteArray& action)
{
    m_target = target;
    m_action = action;
}

void Button::setFrame(const QRectF& frame)
{
    // Each number is cut by itself: x 10.6 and width 20.6 end at 30, not 31.
    setGeometry(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height()));
}

void Button::setFrameOrigin(const QPointF& origin)
{
    move(int(origin.x()), int(origin.y()));
}

void Button::setFrameSize(const QSizeF& size)
{
    resize(int(size.width()), int(size.height()));
}

QSize Button::sizeHint() const
{
    if (!m_cell)
        return QAbstractButton::sizeHint();
    const QSizeF size = m_cell->cellSize();
    // Rounded up, so that a cell 50.2 wide gets 51 and is not clipped.
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void Button::paintEvent(QPaintEvent*)
{
    if (!m_cell)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_cell->drawWithFrame(painter, QRectF(rect()), this);
}

bool Button::targetAnswersAction() const
{
    return actionMethod(m_target, m_action, this).isValid();
}

void Button::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    const QString actionName = nameOrNull(QString::fromLatin1(m_action));
    const QString targetClass =
        nameOrNull(m_target ? QString::fromLatin1(m_target->metaObject()->className()) : QString());
    const QString buttonClass = QString::fromLatin1(metaObject()->className());

    // A button with neither is let through, as it may work through clicked alone. A target without
    // an action is refused, and so is an action whose target was destroyed, since m_target is then
    // null.
    const bool neitherTargetNorAction = !m_target && m_action.isEmpty();
    if (!neitherTargetNorAction && !targetAnswersAction()) {
        // An action nobody can take: refuse the press rather than look pressed for nothing.
        QV_LOG_ERROR("FAIL RESPONDS TO SELECTOR = %1 | Target = %2 | ButtonClass = %3)", actionName, targetClass,
                     buttonClass);
        // Accepted so that the press does not go on to the parent; without Qt's handling the
        // button does not go down.
        event->accept();
        return;
    }
    if (!isEnabled())
        return;
    QV_LOG_INFO("[USER] BUTTON (SEL = %1 | Target = %2 | ButtonClass = %3)", actionName, targetClass, buttonClass);
    QAbstractButton::mousePressEvent(event);
}

void Button::performAction()
{
    // Switched before the call, so that the target's method reads the new state.
    if (m_buttonType == ButtonType::PushOnPushOff)
        setState(!m_state);
    // Looked up again because a click from the keyboard or from click() has had no press to check
    // it.
    const QMetaMethod method = actionMethod(m_target, m_action, this);
    if (!method.isValid())
        return;
    if (method.parameterCount() == 0) {
        method.invoke(m_target, Qt::DirectConnection);
        return;
    }
    QObject* sender = this;
    // The argument is the address of the pointer, under the parameter's own type name, which
    // invoke checks. A QObject pointer serves for each class in the chain because moc requires
    // QObject to come first among the bases.
    method.invoke(m_target, Qt::DirectConnection,
                  QGenericArgument(method.parameterTypes().constFirst().constData(), &sender));
}
