/*
 * Shows one extension as a card with a picture, a text, a link and either a switch or a notice
 * that it comes later. The constructor creates the children and sets their state, and layoutCard
 * places them again at each resize, redrawing the picture for the new width. A click changes the
 * switch at once and reports it through the m_switched callback. That callback is given a function
 * to call with the outcome, which puts the switch back if the change was not stored.
 */
#include "ExtensionCard.h"

#include "ExtensionSwitch.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/SettingsControls.h"
#include "ui/viewutils/TextFieldSize.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int Inset = 16;
constexpr int PictureHeight = 120;
constexpr int BottomRow = 40;

// The picture of the feature: its image when the program has one, else a coloured
// banner with the feature's initial.
QPixmap pictureOf(const Extension& extension, const QSize& size)
{
    const QImage image = KitImages::imageNamed(extension.imageName);
    // The proportions are kept, so the result may be smaller than the asked size: a square image
    // in 268 by 120 becomes 120 by 120.
    if (!image.isNull())
        return QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    static const QColor colours[] = {QColor(237, 72, 0),   QColor(242, 153, 0), QColor(38, 166, 154),
                                     QColor(63, 81, 181),  QColor(0, 121, 107), QColor(233, 84, 32),
                                     QColor(33, 117, 155), QColor(124, 77, 255)};
    QPixmap pixmap(size);
    // A new pixmap's content is undefined, so without this the corners outside the rounded banner
    // could show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Codes outside the table take its nearest end: -1 gives the first colour and 12 the last. A
    // longer table needs the upper bound raised with it.
    const QColor colour = colours[std::clamp(extension.extensionCode, 0, 7)];
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, colour.lighter(125));
    gradient.setColorAt(1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 3, 3);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), 38, 38);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // An empty title simply draws no letter, since left(1) of an empty string is empty.
    painter.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, extension.title.left(1).toUpper());
    return pixmap;
}

QString onOffText(bool on)
{
    return Strings::text(on ? QStringLiteral("UcExtensions_On") : QStringLiteral("UcExtensions_Off"));
}

} // namespace

// The children are created before the final resize and layout, because layoutCard dereferences
// them without testing.
ExtensionCard::ExtensionCard(const Extension& extension, Switched switched, LearnMore learnMore, QWidget* parent)
    : QWidget(parent)
    , m_extension(extension)
    , m_switched(std::move(switched))
    , m_openLink(std::move(learnMore))
{
    setObjectName(QStringLiteral("extensionCard_%1").arg(extension.extensionCode));
    setMinimumSize(MinimumWidth, MinimumHeight);
    setMaximumHeight(MaximumHeight);
    m_image = new QLabel(this);
    m_title = new StyledLabel(this);
    m_title->setAttributedStringValue(FontManager::styledText(extension.title, 266));
    m_description = SettingsControls::wrappedText(
        this, QStringLiteral("extensionDescription_%1").arg(extension.extensionCode), extension.descriptionText, 301);
    m_learnMore = new PointingHandCursorButton(this);
    m_learnMore->setObjectName(QStringLiteral("extensionLearnMore_%1").arg(extension.extensionCode));
    m_learnMore->setBordered(false);
    m_learnMore->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcExtensions_LearnMore")), 2503));
    m_learnMore->underline();
    // Measured from the title set just above, so it has to stay after setAttributedTitle.
    m_learnMore->resize(int(std::ceil(m_learnMore->attributedTitle().size().width())) + 8, 20);
    connect(m_learnMore, &QAbstractButton::clicked, this, [this] {
        if (m_openLink)
            m_openLink(m_extension.learnMoreLink);
    });
    m_availableSoon = new StyledLabel(this);
    m_availableSoon->setObjectName(QStringLiteral("extensionSoon_%1").arg(extension.extensionCode));
    m_availableSoon->setAttributedStringValue(
        FontManager::styledText(Strings::text(QStringLiteral("UcExtensions_AvailableSoon")), 243));
    m_activateLabel = new StyledLabel(this);
    m_activateLabel->setObjectName(QStringLiteral("extensionState_%1").arg(extension.extensionCode));
    m_switch = new ExtensionSwitch(this);
    m_switch->setObjectName(QStringLiteral("extensionSwitch_%1").arg(extension.extensionCode));
    // Connected to clicked and not to toggled: setChecked does not emit clicked, so neither the
    // initial state nor a later reversal is reported as a user's choice.
    connect(m_switch, &QAbstractButton::clicked, this, &ExtensionCard::switchAction);

    // A feature that cannot be switched on says when it comes instead.
    m_availableSoon->setVisible(!extension.available);
    m_activateLabel->setVisible(extension.available);
    m_switch->setVisible(extension.available);
    // A state that is not known is shown as off.
    const bool on = extension.on.value_or(false);
    m_switch->setChecked(on);
    showState(on);
    resize(MinimumWidth, MinimumHeight);
    // Called directly because Qt holds back the resize event of a widget that is not yet visible,
    // and the children would have no place until then.
    layoutCard();
}

void ExtensionCard::showState(bool on)
{
    m_activateLabel->setAttributedStringValue(FontManager::styledText(onOffText(on), 240));
}

// Shows the new state before knowing whether it was stored. Without a callback the switch just
// keeps what the user chose.
void ExtensionCard::switchAction()
{
    // Qt changes the checked state before it emits clicked, so this is already the new state.
    const bool on = m_switch->isChecked();
    showState(on);
    if (!m_switched)
        return;
    // The answer may come after the card is destroyed, so the function holds a QPointer, which
    // becomes null, rather than this.
    const QPointer<ExtensionCard> self(this);
    m_switched(m_extension.extensionCode, on, [self, on](bool stored) {
        // Nothing is undone if the user has moved the switch since. For example, on is sent, the
        // user goes back to off, and then the first answer fails: the switch no longer matches on
        // and is left alone.
        if (stored || !self || !self->m_switch || self->m_switch->isChecked() != on)
            return;
        self->m_switch->setChecked(!on);
        self->showState(!on);
    });
}

void ExtensionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCard();
}

void ExtensionCard::layoutCard()
{
    // For a card 300 wide this gives 268. The title then starts at 16 + 120 + 12 = 148 and its
    // bottom() is 171, which puts the description at 179.
    const int contentWidth = width() - 2 * Inset;
    m_image->setGeometry(Inset, Inset, contentWidth, PictureHeight);
    m_image->setPixmap(pictureOf(m_extension, m_image->size()));
    m_title->setGeometry(Inset, Inset + PictureHeight + 12, contentWidth, 24);
    const int descriptionTop = m_title->geometry().bottom() + 8;
    // Keeps the bottom row free, plus 30 for the link, which takes 5 + 20 under the text.
    m_description->setGeometry(Inset, descriptionTop, contentWidth, height() - descriptionTop - BottomRow - 30);
    // The link stays 5 points under the text, however long the description.
    const int textHeight = int(TextFieldSize::heightAttributedString(m_description));
    m_learnMore->move(Inset - 4, descriptionTop + textHeight + 5);
    const int rowY = height() - BottomRow + 6;
    m_availableSoon->setGeometry(Inset, rowY, contentWidth, 24);
    m_switch->move(width() - Inset - m_switch->width(), rowY);
    // The label ends 8 points before the switch, whatever the switch's width, so the two do not
    // overlap.
    m_activateLabel->setGeometry(Inset, rowY, contentWidth - m_switch->width() - 8, 24);
}

void ExtensionCard::paintEvent(QPaintEvent*)
{
    if (rect().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sheet: inset by half a point, its lower edge raised 2 points for the shadow.
    const QRectF sheet = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
    QPainterPath path;
    path.addRoundedRect(sheet, 2, 2);
    // The shadow is the same shape 2 points lower and is drawn first, so the sheet covers all but
    // its lower edge. In a card 300 high the sheet ends at 297.5 and the shadow at 299.5, still
    // inside the widget.
    painter.fillPath(path.translated(0, 2), QColor(0, 0, 0, 26));
    painter.fillPath(path, Qt::white);
    // The half-point inset centres this 1-point line on the pixels, which keeps the straight edges
    // sharp.
    painter.setPen(QPen(QColor(210, 210, 210), 1));
    painter.drawPath(path);
}
