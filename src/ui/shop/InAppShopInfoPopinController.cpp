/*
 * Lays out the popin that tells how a purchase ended and runs the caller's block when its button
 * is pressed. The constructor only stores the captions, the outcome and the block; the labels and
 * the button exist once loadView has read those values. The outcome decides the mark, the view's
 * height and, through the height, where the footer sits. On a click actionClose hands the popin to
 * the block first and closes it afterwards.
 */
#include "InAppShopInfoPopinController.h"

#include "ShopViews.h"

#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Width = 520;
constexpr int Height = 236;
constexpr int FooterHeight = 60;
// Taken off Height for a success: the view is then 236 - 36 = 200 high and its footer starts at
// 140 instead of 176.
constexpr int SuccessShortening = 36;

// The round mark of the result: a green tick or a red cross.
QPixmap mark(bool success)
{
    QPixmap pixmap(60, 60);
    // A new pixmap holds undefined pixels until it is filled; the transparent fill also keeps the
    // corners around the disc clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(success ? ShopViews::Green : QColor(214, 69, 65));
    painter.drawEllipse(QRectF(2, 2, 56, 56));
    painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    if (success) {
        path.moveTo(17, 31);
        path.lineTo(26, 40);
        path.lineTo(43, 21);
    } else {
        // The cross is two separate strokes: the second moveTo lifts the pen, so no line joins
        // (40, 40) to (40, 20).
        path.moveTo(20, 20);
        path.lineTo(40, 40);
        path.moveTo(40, 20);
        path.lineTo(20, 40);
    }
    painter.drawPath(path);
    return pixmap;
}

} // namespace

InAppShopInfoPopinController::InAppShopInfoPopinController(QString caption1, QString caption2, bool success,
                                                           CloseBlock close)
    : PopinContentController(ShopViews::text("UcInAppPurchaseConfirmation_Title"))
    , m_captionText1(std::move(caption1))
    , m_captionText2(std::move(caption2))
    , m_success(success)
    , m_closeBlock(std::move(close))
{
}

std::shared_ptr<InAppShopInfoPopinController> InAppShopInfoPopinController::display(Navigator& navigator,
                                                                                    const QString& caption1,
                                                                                    const QString& caption2,
                                                                                    bool success, CloseBlock close)
{
    auto popin = create<InAppShopInfoPopinController>(caption1, caption2, success, std::move(close));
    navigator.showPopin(popin);
    return popin;
}

QWidget* InAppShopInfoPopinController::loadView()
{
    const int height = m_success ? Height - SuccessShortening : Height;
    QWidget* view = ShopViews::body(QStringLiteral("InAppShopInfoPopinController"), Width, height);
    m_image = new QLabel(view);
    m_image->setObjectName(QStringLiteral("purchaseResultImage"));
    m_image->setPixmap(mark(m_success));
    m_image->setGeometry(30, 30, 60, 60);
    m_caption1 = ShopViews::label(view, QStringLiteral("purchaseResultCaption1"), 16, true, ShopViews::DarkGrey);
    m_caption1->setText(m_captionText1);
    m_caption1->setGeometry(110, 26, Width - 140, 44);
    m_caption2 = ShopViews::label(view, QStringLiteral("purchaseResultCaption2"), 13);
    // The format is fixed rather than left to Qt's detection, so the text is read as HTML whatever
    // it holds; plain parts must arrive already escaped, or a "<" in them would be taken for a
    // tag.
    m_caption2->setTextFormat(Qt::RichText);
    m_caption2->setText(m_captionText2);
    // The caption takes what is left above the footer, less a gap of 10: 236 - 60 - 84 = 92 high
    // for a failure, 200 - 60 - 84 = 56 for a success.
    m_caption2->setGeometry(110, 74, Width - 140, height - FooterHeight - 84);
    m_caption2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_caption2->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_caption2, &QLabel::linkActivated, this, [](const QString& link) { LinkOpening::open(QUrl(link)); });

    m_footer = new PopinButtonStrip(view);
    m_footer->setObjectName(QStringLiteral("purchaseResultFooter"));
    // A success result brings its footer to the bottom edge of the shorter view.
    m_footer->setGeometry(0, height - FooterHeight, Width, FooterHeight);
    m_closeButton = ShopViews::button(m_footer, QStringLiteral("purchaseResultClose"),
                                      "UcInAppPurchaseConfirmation_Close", 98, true);
    m_closeButton->setGeometry(Width - 130, 15, 110, 30);
    connect(m_closeButton, &QAbstractButton::clicked, this, &InAppShopInfoPopinController::actionClose);
    return view;
}

void InAppShopInfoPopinController::actionClose()
{
    // The block may close the popin that opened this one; keep this one alive meanwhile.
    const std::shared_ptr<PopinContentController> self = shared_from_this();
    // An empty std::function throws when called, so a popin without a block goes straight to
    // close.
    if (m_closeBlock)
        m_closeBlock(this);
    close();
}
