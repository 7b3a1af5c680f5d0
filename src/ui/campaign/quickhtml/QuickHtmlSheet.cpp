/*
 * Gives the editor's sheets a shared dialog shell and builds their labels and buttons. One key
 * serves both as the text to look up and as the object name, and applyStyle then sets the font.
 */
#include "QuickHtmlSheet.h"

#include "core/Strings.h"
#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManager.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

QuickHtmlSheet::QuickHtmlSheet(QWidget* window)
    : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
}

void QuickHtmlSheet::present()
{
    show();
    raise();
    activateWindow();
}

void QuickHtmlSheet::applyStyle(QWidget* widget, int style)
{
    // One letter is enough to carry the style, whose attributes are read back at position 0.
    const AttributedString styled = FontManager::styledText(QStringLiteral("x"), style);
    const TextAttributes attributes = styled.attributesAt(0);
    if (attributes.font)
        widget->setFont(*attributes.font);
}

QLabel* QuickHtmlSheet::styledLabel(const char* key, int style, QWidget* parent)
{
    auto* label = new QLabel(Strings::text(QString::fromLatin1(key)), parent ? parent : this);
    label->setObjectName(QString::fromLatin1(key));
    label->setWordWrap(true);
    applyStyle(label, style);
    return label;
}

QPushButton* QuickHtmlSheet::styledButton(const char* key, int style, QWidget* parent)
{
    auto* button = new QPushButton(Strings::text(QString::fromLatin1(key)), parent ? parent : this);
    button->setObjectName(QString::fromLatin1(key));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    applyStyle(button, style);
    // Measured after applyStyle, since the font changes the size hint: a hint of 60 gives the
    // minimum of 90, a hint of 100 gives 120.
    button->setMinimumSize(std::max(90, button->sizeHint().width() + 20), 30);
    return button;
}
