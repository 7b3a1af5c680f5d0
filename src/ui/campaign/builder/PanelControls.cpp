/*
 * Helpers that set up plain Qt widgets for the panels: a palette, a scroll area, a pixel field and
 * a font menu. They keep no state, and the widgets they create belong to their Qt parents.
 */
#include "PanelControls.h"

#include "html/HTMLutilsStyles.h"

#include <QComboBox>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace PanelControls {

void setLightBackground(QWidget* panel)
{
    // Without this a plain child widget would not paint the Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    palette.setColor(QPalette::WindowText, QColor(0x3A, 0x3A, 0x3A));
    palette.setColor(QPalette::Text, QColor(0x3A, 0x3A, 0x3A));
    panel->setPalette(palette);
}

QWidget* scrolledContent(QWidget* panel, int margin)
{
    // Installs the panel's layout, so the panel must not have one yet.
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(margin, margin, margin, margin);
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("controlView"));
    scroll->setWidget(content);
    return content;
}

QSpinBox* pixelField(const QString& name, int maximum, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, maximum);
    box->setKeyboardTracking(false);
    box->setSuffix(QStringLiteral(" px"));
    return box;
}

void addFonts(QComboBox* menu)
{
    for (const QString& family : HTMLutils::fontsArray()) {
        menu->addItem(family);
        // Only the font used for drawing is replaced; the item's text stays "Lucida".
        QFont drawn(family == u"Lucida" ? QStringLiteral("Lucida Sans Unicode") : family);
        drawn.setPixelSize(13);
        // addItem appends, so the new entry is at count() - 1 even when the menu already had
        // items.
        menu->setItemData(menu->count() - 1, QVariant::fromValue(drawn), Qt::FontRole);
    }
}

} // namespace PanelControls
