/*
 * Builds a 520 by 200 popin that says credits are missing and offers to buy some. loadView creates
 * the widgets and connects the buttons; setUpAfterLoad then fills the messages and places the
 * buttons, whose widths depend on their titles. Both buttons close the popin, and the buy button
 * then runs the callback given to the constructor.
 */
#include "NotEnoughCreditPopinController.h"

#include "ShopViews.h"

#include "ui/kit/AttributedString.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinButtonStrip.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int Width = 520;
constexpr int Height = 200;
constexpr int FooterHeight = 60;

// A coin with a minus sign: credits missing.
QPixmap illustration()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(214, 160, 40), 3));
    painter.setBrush(QColor(250, 205, 90));
    // The 4 point margin leaves room for the outer half of the 3 point pen, which would be cut at
    // the pixmap's edge. The minus runs from 20 to 44, centred on the coin's middle at 32.
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(20, 32), QPointF(44, 32));
    return pixmap;
}

// The button's width for its title: the title's width and 20 points.
int fittedWidth(PointingHandCursorButton* button)
{
    return int(button->attributedTitle().size().width()) + 20;
}

} // namespace

NotEnoughCreditPopinController::NotEnoughCreditPopinController(std::function<void()> buyCredits)
    : PopinContentController(ShopViews::text("UcInAppPurchaseNotEnoughCredits_Title"))
    , m_buyCredits(std::move(buyCredits))
{
}

QWidget* NotEnoughCreditPopinController::loadView()
{
    QWidget* view = ShopViews::body(QStringLiteral("NotEnoughCreditPopinController"), Width, Height);
    m_image = new QLabel(view);
    m_image->setObjectName(QStringLiteral("notEnoughCreditImage"));
    m_image->setPixmap(illustration());
    m_image->setGeometry(30, 28, 64, 64);
    m_message1 = ShopViews::label(view, QStringLiteral("notEnoughCreditMessage"), 16, true, ShopViews::DarkGrey);
    m_message1->setGeometry(114, 26, Width - 144, 44);
    m_message1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message2 = ShopViews::label(view, QStringLiteral("notEnoughCreditMessage2"), 13);
    // The height comes to 200 - 60 - 80 = 60, so the text ends at 134, just above the footer that
    // starts at 140.
    m_message2->setGeometry(114, 74, Width - 144, Height - FooterHeight - 80);
    m_message2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_footer = new PopinButtonStrip(view);
    m_footer->setObjectName(QStringLiteral("notEnoughCreditFooter"));
    m_footer->setGeometry(0, Height - FooterHeight, Width, FooterHeight);
    m_buyCreditsButton = ShopViews::button(m_footer, QStringLiteral("notEnoughCreditBuy"),
                                           "UcInAppPurchaseNotEnoughCredits_Purchase", 2511, true);
    m_closeButton = ShopViews::button(m_footer, QStringLiteral("notEnoughCreditClose"),
                                      "UcInAppPurchaseNotEnoughCredits_Close", 2503, false);
    connect(m_closeButton, &QAbstractButton::clicked, this, &NotEnoughCreditPopinController::actionClose);
    connect(m_buyCreditsButton, &QAbstractButton::clicked, this, &NotEnoughCreditPopinController::actionBuyCredits);
    return view;
}

void NotEnoughCreditPopinController::setUpAfterLoad()
{
    m_message1->setText(ShopViews::text("UcInAppPurchaseNotEnoughCredits_Message"));
    m_message2->setText(ShopViews::text("UcInAppPurchaseNotEnoughCredits_Message2"));
    const int buyWidth = fittedWidth(m_buyCreditsButton);
    // The buttons are laid from the right edge. With titles 100 and 60 wide, the buy button is 120
    // wide at 520 - 140 = 380, and the close button is 80 wide at 380 - 90 = 290, ending 10 points
    // before it.
    const int buyX = m_footer->width() - (buyWidth + 20);
    m_buyCreditsButton->setGeometry(buyX, 15, buyWidth, 30);
    const int closeWidth = fittedWidth(m_closeButton);
    m_closeButton->setGeometry(buyX - (closeWidth + 10), 15, closeWidth, 30);
    // Without a callback the button is only hidden: its width still counts in the layout, so the
    // close button does not move to the right edge.
    m_buyCreditsButton->setVisible(bool(m_buyCredits));
}

void NotEnoughCreditPopinController::actionClose()
{
    close();
}

void NotEnoughCreditPopinController::actionBuyCredits()
{
    // Holds the controller until the callback returns: m_buyCredits is a member read after
    // close(), which may release the other owners. The controller must therefore be owned by a
    // shared_ptr, or shared_from_this throws.
    const std::shared_ptr<PopinContentController> self = shared_from_this();
    close();
    if (m_buyCredits)
        m_buyCredits();
}
