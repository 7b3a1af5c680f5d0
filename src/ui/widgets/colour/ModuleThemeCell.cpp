/*
 * Builds one theme row whose child widgets are created once in the constructor, then shown, hidden
 * and recoloured by the two sync methods. Both pass through syncCommon() for the name, line and
 * selection, then set the swatches and delete button in their own way. Hover shading follows the
 * selected background: while that is shown, entering and leaving change nothing. Clicks and
 * deletion leave as signals, and the row does not select itself.
 */
#include "ModuleThemeCell.h"

#include "ColorView.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kHeight = 25;

// Frames are given with the origin at the bottom left of the 25-point row.
QRect bottomLeft(int x, int y, int w, int h)
{
    // Qt's y grows downward, so the given y is flipped: a swatch at y 7 with height 11 gets the
    // top 25 - 7 - 11 = 7.
    return QRect(x, kHeight - y - h, w, h);
}

QIcon trashIcon()
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey = ColorSystem::greyColor();
    painter.setPen(QPen(grey, 1.5));
    painter.drawLine(QPointF(5, 6), QPointF(17, 6));
    painter.drawLine(QPointF(9, 4), QPointF(13, 4));
    painter.drawRect(QRectF(6.5, 7.5, 9, 11));
    painter.drawLine(QPointF(9.5, 10), QPointF(9.5, 16));
    painter.drawLine(QPointF(12.5, 10), QPointF(12.5, 16));
    return QIcon(pixmap);
}

} // namespace

ModuleThemeCell::ModuleThemeCell(int width, QWidget* parent)
    : QWidget(parent)
    , m_selectedBackground(new ColorView(this))
    , m_hoverBackground(new ColorView(this))
    , m_deleteButton(new QToolButton(this))
    , m_name(new QLabel(this))
    , m_bottomLine(new ColorView(this))
{
    resize(width, kHeight);
    // The right-hand parts are placed from this: at width 300 it is 255, the delete button starts
    // at 153 and the swatches at 135, 175, 215 and 255, ending at 295.
    const int x0 = int(width - 45);
    m_selectedBackground->setGeometry(rect());
    m_selectedBackground->colorizedWithColor(QColor(205, 205, 205));
    m_hoverBackground->setGeometry(rect());
    m_hoverBackground->colorizedWithColor(QColor(229, 229, 229));
    m_hoverBackground->hide();
    m_deleteButton->setGeometry(bottomLeft(x0 - 102, 4, 18, 18));
    m_deleteButton->setIcon(trashIcon());
    m_deleteButton->setIconSize(QSize(18, 18));
    m_deleteButton->setAutoRaise(true);
    m_deleteButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_deleteButton->setToolTip(Strings::text(QStringLiteral("NormalButtonEdition_RemoveButtonTheme")));
    m_deleteButton->setCursor(Qt::PointingHandCursor);
    m_deleteButton->hide();
    connect(m_deleteButton, &QToolButton::clicked, this, &ModuleThemeCell::deleteRequested);
    for (int i = 0; i < 4; ++i) {
        auto* swatch = new ColorView(this);
        swatch->setGeometry(bottomLeft(x0 - 120 + 40 * i, 7, 40, 11));
        m_colours.append(swatch);
    }
    m_name->setGeometry(bottomLeft(4, 0, 125, 21));
    m_bottomLine->setGeometry(bottomLeft(0, 0, width, 1));
    m_bottomLine->colorizedWithColor(QColor(177, 177, 177));
    // Raised in this order, the name and swatches lie over both backgrounds, and the delete button
    // ends on top of the first swatch's place.
    m_name->raise();
    for (ColorView* swatch : m_colours)
        swatch->raise();
    m_deleteButton->raise();
    setCursor(Qt::PointingHandCursor);
}

void ModuleThemeCell::syncCommon(const QString& name, bool selected)
{
    // Text style 39: Arial 12 in the palette's grey.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    m_name->setFont(font);
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, ColorSystem::greyColor());
    m_name->setPalette(palette);
    m_name->setText(name);
    m_bottomLine->setVisible(!m_isLast);
    m_selectedBackground->setVisible(selected);
    // The hover background lies above the selected one and leaveEvent() skips selected rows, so
    // left shown it would cover the selection.
    if (selected)
        m_hoverBackground->hide();
    m_isSelected = selected;
}

void ModuleThemeCell::syncWithButtonTheme(const QString& name, const QList<QColor>& colours, bool deletable,
                                          bool selected)
{
    syncCommon(name, selected);
    m_deleteButton->setVisible(deletable);
    // The delete button lies within this swatch's place, so a button theme uses the last three
    // only.
    m_colours[0]->hide();
    // Missing entries fall back to white, while an invalid colour in the list leaves the swatch as
    // it was.
    for (int i = 0; i < 3; ++i)
        m_colours[i + 1]->colorizedWithColor(colours.value(i, Qt::white));
}

void ModuleThemeCell::syncWithTheme(const QString& name, const QList<QColor>& colours, bool selected)
{
    syncCommon(name, selected);
    m_deleteButton->hide();
    for (int i = 0; i < 4; ++i) {
        // The first swatch may have been hidden by an earlier sync as a button theme.
        m_colours[i]->show();
        m_colours[i]->colorizedWithColor(colours.value(i, Qt::white));
    }
}

void ModuleThemeCell::deselect()
{
    m_selectedBackground->hide();
    m_isSelected = false;
}

bool ModuleThemeCell::hoverShown() const
{
    // isHidden() reads the widget's own state, so the answer holds even when the row's window is
    // not shown; isVisible() would then be false.
    return !m_hoverBackground->isHidden();
}

bool ModuleThemeCell::bottomLineShown() const
{
    return !m_bottomLine->isHidden();
}

bool ModuleThemeCell::selectedBackgroundShown() const
{
    return !m_selectedBackground->isHidden();
}

void ModuleThemeCell::enterEvent(QEnterEvent*)
{
    if (m_selectedBackground->isHidden())
        m_hoverBackground->show();
}

void ModuleThemeCell::leaveEvent(QEvent*)
{
    if (m_selectedBackground->isHidden())
        m_hoverBackground->hide();
}

void ModuleThemeCell::mousePressEvent(QMouseEvent* event)
{
    // The delete button takes its own left presses, so pressing it does not also emit clicked()
    // for the row.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}
