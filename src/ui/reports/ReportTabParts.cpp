/*
 * Builds the report tabs' shared widgets, each with its look set on creation. The refresh button
 * is the common framed button with its own state and texts on top.
 */
#include "ReportTabParts.h"

#include "core/Strings.h"

#include <QPushButton>

namespace ReportTabParts {

QWidget* page(const QString& objectName)
{
    // Created without a parent, so the caller must place it in a layout or own it.
    auto* view = new QWidget;
    view->setObjectName(objectName);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    // The automatic background fill paints with the palette's Window colour, so the page is white
    // only with both settings.
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    return view;
}

QPushButton* button(const QString& objectName, const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { padding: 4px 12px; border: 1px solid rgb(190, 190, 190); border-radius: 3px; background: white; "
        "color: rgb(60, 60, 60); } QPushButton:disabled { color: rgb(170, 170, 170); }"
        "QPushButton:checked { background: rgb(240, 130, 40); color: white; border-color: rgb(220, 110, 20); }"));
    return button;
}

QPushButton* refreshButton(const QString& objectName, QWidget* parent)
{
    QPushButton* refresh = button(objectName, Strings::text(QStringLiteral("UcStatCampaign_Refresh")), parent);
    // Checkable so that the stylesheet's checked colours can apply; it starts unchecked and
    // disabled, and the tab has to light it.
    refresh->setCheckable(true);
    refresh->setEnabled(false);
    refresh->setToolTip(Strings::text(QStringLiteral("UcStatCampaign_RefreshNewActivity")));
    return refresh;
}

QWidget* separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedSize(1, 22);
    line->setStyleSheet(QStringLiteral("background: rgb(210, 210, 210);"));
    return line;
}

} // namespace ReportTabParts
