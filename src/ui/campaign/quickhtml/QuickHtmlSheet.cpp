#include "QuickHtmlSheet.h"

#include "core/Strings.h"
#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QLabel>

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

PointingHandCursorButton* QuickHtmlSheet::styledButton(const char* key, int style, QWidget* parent)
{
    auto* button = new PointingHandCursorButton(parent ? parent : this);
    button->setObjectName(QString::fromLatin1(key));
    const AttributedString title = FontManager::styledText(Strings::text(QString::fromLatin1(key)), style);
    button->setAttributedTitle(title);
    button->setMinimumSize(std::max(90, int(std::ceil(title.size().width())) + 30), 30);
    return button;
}
