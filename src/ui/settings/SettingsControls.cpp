/*
 * Builds the styled widgets that settings pages are made of and gives each an object name. Texts
 * pass through FontManager::styledText with a style number; actionButton and label first look
 * their text up by key, the others take text ready to show. A parent given owns the widget, while
 * page has none and belongs to the caller until it is placed in one. Positions are left to the
 * caller.
 */
#include "SettingsControls.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"

#include <QLabel>

#include <cmath>
#include <memory>

namespace SettingsControls {

ActivatedButton* actionButton(QWidget* parent, const QString& name, const QString& titleKey)
{
    auto cell = std::make_unique<CustomButtonCell>();
    cell->setGradientColorStart(ColorSystem::orangeCorpColor());
    cell->setBorderColor(ColorSystem::orangeCorpColor());
    cell->setCornerRadius(3);
    cell->setMouseHoverON(false);
    // darker(115) divides the colour's HSV value by 1.15, so a value of 230 becomes 200 for the
    // highlight.
    cell->setHighlightGradientColorStart(ColorSystem::orangeCorpColor().darker(115));
    auto* button = new ActivatedButton(parent);
    button->setCell(std::move(cell));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setObjectName(name);
    button->setAttributedTitle(FontManager::styledText(Strings::text(titleKey), 2408));
    return button;
}

StyledLabel* label(QWidget* parent, const QString& name, const QString& key, int style)
{
    auto* made = new StyledLabel(parent);
    made->setObjectName(name);
    made->setAttributedStringValue(FontManager::styledText(Strings::text(key), style));
    return made;
}

QLabel* wrappedText(QWidget* parent, const QString& name, const QString& text, int style)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text keeps QLabel from guessing the format and reading markup in the text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label has one font and one colour, so the attributes at the first character stand for
    // the whole text; one that is absent leaves the label's default.
    const TextAttributes attributes = FontManager::styledText(text, style).attributesAt(0);
    if (attributes.font)
        label->setFont(*attributes.font);
    if (attributes.foregroundColor) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *attributes.foregroundColor);
        label->setPalette(palette);
    }
    return label;
}

QWidget* page(const QString& name)
{
    auto* view = new QWidget;
    view->setObjectName(name);
    // A plain QWidget inside another paints the palette's white only with this on.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(900, 520);
    return view;
}

ActivatedButton* switchButton(QWidget* parent, const QString& name, const QString& title, int style)
{
    auto* button = new ActivatedButton(parent);
    button->setObjectName(name);
    button->setCell(std::make_unique<CheckBoxButtonCell>());
    button->setButtonType(Button::ButtonType::PushOnPushOff);
    button->setBordered(false);
    const AttributedString value = FontManager::styledText(title, style);
    button->setAttributedTitle(value);
    // Rounded up so that a fractional width is not cut: a title 83.2 wide gives 84 + 40 = 124.
    button->resize(int(std::ceil(value.size().width())) + 40, 24);
    return button;
}

ActivatedButton* radioButton(QWidget* parent, const QString& name, const QString& title, int style)
{
    auto* button = new ActivatedButton(parent);
    button->setObjectName(name);
    button->setCell(std::make_unique<RadioButtonCell>());
    button->setBordered(false);
    const AttributedString value = FontManager::styledText(QStringLiteral(" ") + title, style);
    button->setAttributedTitle(value);
    // The measured width includes the leading space added above.
    button->resize(int(std::ceil(value.size().width())) + 34, 24);
    return button;
}

} // namespace SettingsControls
