#include "ui/screen/popins/PopinButtons.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QAbstractButton>
#include <QPainter>

#include <memory>

namespace PopinButtons {

namespace {

// The popins' own buttons: a button that cannot be pressed fades whole, bezel and title,
// so that an OK waiting for a valid form does not look ready.
class PopinButtonCell : public CustomButtonCell
{
public:
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override
    {
        painter.save();
        if (!isEnabled())
            painter.setOpacity(painter.opacity() * 0.5);
        CustomButtonCell::drawBezelWithFrame(painter, frame, controlView);
        painter.restore();
    }
};

PointingHandCursorButton* makeButton(QWidget* parent, std::unique_ptr<CustomButtonCell> cell)
{
    auto* button = new PointingHandCursorButton(parent);
    button->setCell(std::move(cell));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

PointingHandCursorButton* makeConfirmButton(QWidget* parent)
{
    auto cell = std::make_unique<PopinButtonCell>();
    cell->setGradientColorStart(ColorSystem::orangeCorpColor());
    cell->setBorderColor(ColorSystem::orangeCorpColor());
    cell->setCornerRadius(3);
    cell->setMouseHoverON(false);
    cell->setHighlightGradientColorStart(ColorSystem::orangeCorpColor().darker(115));
    PointingHandCursorButton* button = makeButton(parent, std::move(cell));
    button->setObjectName(QStringLiteral("popinConfirm"));
    setKey(button, Key::Confirm);
    return button;
}

PointingHandCursorButton* makeAlternativeButton(QWidget* parent)
{
    auto cell = std::make_unique<PopinButtonCell>();
    cell->setGradientColorStart(ColorSystem::greyColor());
    cell->setBorderColor(ColorSystem::greyColor());
    cell->setCornerRadius(3);
    cell->setMouseHoverON(false);
    cell->setHighlightGradientColorStart(ColorSystem::darkGreyColor());
    return makeButton(parent, std::move(cell));
}

PointingHandCursorButton* makeDismissButton(QWidget* parent)
{
    auto cell = std::make_unique<PopinButtonCell>();
    cell->setGradientColorStart(Qt::white);
    cell->setBorderColor(ColorSystem::borderGreyColor());
    cell->setCornerRadius(3);
    PointingHandCursorButton* button = makeButton(parent, std::move(cell));
    button->setObjectName(QStringLiteral("popinDismiss"));
    setKey(button, Key::Dismiss);
    return button;
}

namespace {
constexpr char KeyProperty[] = "popinKey";
constexpr char ReturnProperty[] = "popinFieldAnswersReturn";
} // namespace

void setAnswersReturn(QWidget* field)
{
    if (field)
        field->setProperty(ReturnProperty, true);
}

bool answersReturn(const QWidget* field)
{
    return field && field->property(ReturnProperty).toBool();
}

void setKey(QAbstractButton* button, Key key)
{
    if (button)
        button->setProperty(KeyProperty, int(key));
}

QAbstractButton* buttonFor(const QWidget* view, Key key)
{
    if (!view)
        return nullptr;
    QAbstractButton* found = nullptr;
    for (QAbstractButton* button : view->findChildren<QAbstractButton*>()) {
        if (button->property(KeyProperty).toInt() != int(key) || !button->isVisibleTo(view) || !button->isEnabled())
            continue;
        if (found)
            return nullptr;
        found = button;
    }
    return found;
}

} // namespace PopinButtons
