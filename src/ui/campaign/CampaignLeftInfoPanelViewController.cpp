/*
 * Builds a fixed-size panel with a clickable header and three rows of title and value, then fills
 * the values from the campaign's metadata. The constructor lays the widgets out, sets the texts
 * and starts the first reload. A reload writes the date and the recipient count at once, but asks
 * the campaign for the sizes and shows them from a callback. A counter numbers these requests so
 * that an answer overtaken by a newer reload is dropped.
 */
#include "CampaignLeftInfoPanelViewController.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/DateManager.h"
#include "core/Functions.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "ui/kit/CustomColoredView.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/SmallViews.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/PredefinedDateRanges.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int RowTop = 44;
constexpr int RowStep = 30;
constexpr int RowHeight = 20;
constexpr int ValueRight = 185;

// The header: its title on the left, a grey chevron on the right pointing down while
// the panel is unfolded (state on) and up once folded.
class InfoHeaderButton : public PointingHandCursorButton
{
public:
    using PointingHandCursorButton::PointingHandCursorButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AttributedString text = attributedTitle();
        const qreal textHeight = text.size().height();
        // The text starts 15 from the left and ends 30 before the right edge, which keeps it clear
        // of the chevron centred 20 from that edge.
        text.draw(painter, QRectF(15, (height() - textHeight) / 2.0, width() - 45, textHeight + 1));
        const QPointF centre(width() - 20, height() / 2.0);
        // The y axis grows downwards: with direction 1 the chevron's ends lie 2.5 above the centre
        // and its tip 2.5 below, so it points down. With -1 the signs swap and it points up.
        const qreal direction = state() ? 1 : -1;
        QPainterPath chevron;
        chevron.moveTo(centre + QPointF(-5, -2.5 * direction));
        chevron.lineTo(centre + QPointF(0, 2.5 * direction));
        chevron.lineTo(centre + QPointF(5, -2.5 * direction));
        painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(chevron);
    }
};

StyledLabel* addLabel(QWidget* parent, const QString& name, const QRect& frame)
{
    auto* label = new StyledLabel(parent);
    label->setObjectName(name);
    label->setGeometry(frame);
    return label;
}

} // namespace

CampaignLeftInfoPanelViewController::CampaignLeftInfoPanelViewController(std::shared_ptr<CampaignManager> campaign,
                                                                         std::shared_ptr<const DateManager> dates,
                                                                         QObject* parent)
    : QObject(parent)
    , m_campaign(std::move(campaign))
    , m_dates(std::move(dates))
{
    auto* view = new CustomColoredView;
    view->setObjectName(QStringLiteral("CampaignLeftInfoPanelViewController"));
    view->setBackgroundColor(QColor(242, 242, 242));
    view->resize(Width, Height);
    m_view = view;
    auto* borderTop = new CustomColoredView(view);
    borderTop->setObjectName(QStringLiteral("borderTop"));
    borderTop->setBackgroundColor(QColor(178, 177, 177));
    borderTop->setGeometry(0, 0, Width, 1);
    m_infoHeaderButton = new InfoHeaderButton(view);
    m_infoHeaderButton->setObjectName(QStringLiteral("infoHeaderButton"));
    m_infoHeaderButton->setGeometry(0, 1, Width, HeaderHeight);
    m_infoHeaderButton->setButtonType(Button::ButtonType::PushOnPushOff);
    // Starts on, the unfolded state, to match the view's initial position; buttonClicked() reads
    // this state to choose where the panel goes.
    m_infoHeaderButton->setState(true);
    connect(m_infoHeaderButton, &QAbstractButton::clicked, this, [this] { buttonClicked(); });
    const QStringList titles = {QStringLiteral("creationDateTitle"), QStringLiteral("recipientsTitle"),
                                QStringLiteral("sizeTitle")};
    const QStringList values = {QStringLiteral("creationDate"), QStringLiteral("recipients"), QStringLiteral("size")};
    QList<StyledLabel*> valueLabels;
    for (int row = 0; row < 3; ++row) {
        // The rows start at 44, 74 and 104; the last one ends at 124, inside the panel's height of
        // 141.
        const int top = RowTop + RowStep * row;
        addLabel(view, titles.at(row), QRect(15, top, 95, RowHeight));
        valueLabels.append(addLabel(view, values.at(row), QRect(95, top, ValueRight - 95, RowHeight)));
    }
    m_creationDate = valueLabels.at(0);
    m_recipients = valueLabels.at(1);
    m_size = valueLabels.at(2);
    // Must come before reload(): it records the right edge of the size label while the label still
    // has its first geometry, and showSize() places the text from that edge.
    initialize();
    reload();
}

CampaignLeftInfoPanelViewController::~CampaignLeftInfoPanelViewController()
{
    // The view is created without a parent, so it is deleted here. If a widget that adopted it was
    // destroyed first, the QPointer is null and the delete does nothing.
    delete m_view.data();
}

void CampaignLeftInfoPanelViewController::initialize()
{
    m_infoHeaderButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampSettings_InfoPanelTitle")), 2301));
    const QStringList keys = {QStringLiteral("UcCampSettings_InfoPanelCreationDate"),
                              QStringLiteral("UcCampSettings_InfoPanelRecipients"),
                              QStringLiteral("UcCampSettings_InfoPanelSize")};
    const QStringList titles = {QStringLiteral("creationDateTitle"), QStringLiteral("recipientsTitle"),
                                QStringLiteral("sizeTitle")};
    for (int row = 0; row < 3; ++row) {
        if (auto* label = m_view->findChild<StyledLabel*>(titles.at(row)))
            label->setAttributedStringValue(FontManager::styledText(Strings::text(keys.at(row)), 225));
    }
    // With the constructor's layout this is 95 + 90 = 185. It is stored because showSize() changes
    // both x and width later.
    m_originalMaxXSize = m_size ? m_size->x() + m_size->width() : 0;
}

QString CampaignLeftInfoPanelViewController::sizeText(quint64 sizeA, quint64 sizeB, bool splitOnMessage)
{
    if (!splitOnMessage || sizeA == sizeB)
        return Functions::fancyFilesizeWithSize(sizeA);
    return QStringLiteral("%1 / %2").arg(Functions::fancyFilesizeWithSize(sizeA),
                                         Functions::fancyFilesizeWithSize(sizeB));
}

void CampaignLeftInfoPanelViewController::reload()
{
    const std::shared_ptr<CampaignMetadata> metadata = m_campaign ? m_campaign->metadata() : nullptr;
    // Without a campaign or its metadata the labels keep their texts and no size reading is
    // counted.
    if (!metadata)
        return;
    m_creationDate->setAttributedStringValue(FontManager::styledText(
        Functions::shortDateText(metadata->CreationDate(), PredefinedDateRanges::zoneOf(m_dates.get())), 2290));
    m_recipients->setAttributedStringValue(
        FontManager::styledText(NumberString::stringWithThousandAndDecimalFormat(double(metadata->Count())), 2290));
    const bool splitOnMessage = metadata->SplitMessageKind() == 3;
    // Two quick reloads take numbers 1 and 2. When answer 1 arrives the counter is already 2, so
    // it is ignored, and isReadingSize() stays true until answer 2 is shown.
    const quint64 reading = ++m_sizeReadings;
    // The callback may run after the panel is gone, so it holds a QPointer and not a bare this.
    const QPointer<CampaignLeftInfoPanelViewController> panel(this);
    m_campaign->readSendSizes([panel, reading, splitOnMessage](CampaignManager::SendSizes sizes) {
        if (!panel || panel->m_sizeReadings != reading)
            return;
        panel->m_sizeReadingsShown = reading;
        panel->showSize(sizes.sizeA, sizes.sizeB, splitOnMessage);
    });
}

void CampaignLeftInfoPanelViewController::showSize(quint64 sizeA, quint64 sizeB, bool splitOnMessage)
{
    if (!m_size)
        return;
    const AttributedString size =
        FontManager::styledText(sizeText(sizeA, splitOnMessage ? sizeB : sizeA, splitOnMessage), 2290);
    m_size->setAttributedStringValue(size);
    // Grows to the left from where the layout put its right edge.
    const int width = int(std::ceil(size.size().width())) + 5;
    m_size->setGeometry(m_originalMaxXSize - width, m_size->y(), width, m_size->height());
}

void CampaignLeftInfoPanelViewController::buttonClicked()
{
    // Folded, the origin is 141 - 30 - 1 = 110 down, which leaves 31 points of the panel's own
    // height: the top border line and the header.
    const QPoint origin = m_infoHeaderButton->state() ? QPoint(0, 0) : QPoint(0, Height - HeaderHeight - 1);
    ViewTransform::translateToOrigin(m_view, origin, 0.5f);
}
