#include "ui/kit/ValidatorView.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/TextField.h"

#include <cmath>

ValidatorView::ValidatorView(QWidget* parent)
    : CustomColoredView(parent)
{
}

void ValidatorView::setUpAfterLoad()
{
    if (!m_yesno) {
        m_yesno = new TextField(this);
        m_yesno->QLineEdit::setFrame(false);
        m_yesno->setReadOnly(true);
        m_yesno->setEnabled(false);
        m_yesno->setFocusPolicy(Qt::NoFocus);
        m_yesno->setStyleSheet(QStringLiteral("background: transparent;"));
        m_yesno->setAlignment(Qt::AlignCenter);
    }
    m_yesno->setGeometry(0, 0, width(), height());
    setIsOn(false);
}

void ValidatorView::setIsOn(bool on)
{
    m_isOn = on;
    if (m_yesno) {
        m_yesno->setAttributedStringValue(FontManager::styledText(Strings::text(m_localized), 27));
        m_yesno->setAlignment(Qt::AlignCenter);
    }
    setBackgroundColor(on ? QColor(120, 191, 17) : ColorSystem::inactiveGrayColor());
    update();
}

void ValidatorView::setAttributedStringValue(const QString& value)
{
    if (!m_yesno)
        return;
    const AttributedString styled = FontManager::styledText(value, 27);
    m_yesno->setAttributedStringValue(styled);
    m_yesno->setAlignment(Qt::AlignCenter);
    // The label sized to fit its text; the badge only ever grows, keeping its right edge.
    const int labelWidth = int(std::ceil(styled.size().width())) + 4;
    const int newWidth = labelWidth > width() ? labelWidth : width();
    setGeometry(x() + width() - newWidth, y(), newWidth, height());
    m_yesno->setGeometry(0, 0, width(), height());
}
