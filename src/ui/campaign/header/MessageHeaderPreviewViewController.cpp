/*
 * Shows how the message would look in a desktop list, a reading pane and a mobile list, for one
 * recipient at a time. Sender and subject texts are copied from the send settings in loadView and
 * kept as members. A change of version or recipient ends in updateFields, which picks the texts
 * for the shown version, replaces their merge tags through personalizeString and fills the labels.
 * The recipient is held as an index into the campaign's list, with -1 for none, and
 * currentRecipient checks it at each use.
 */
#include "MessageHeaderPreviewViewController.h"

#include "MessageHeaderFields.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/EmailAddress.h"
#include "core/Strings.h"
#include "html/SystemMergeTag.h"
#include "session/AccountSettings.h"
#include "session/StoreManager.h"
#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/CustomColoredView.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/FontManagerCreateCampaign.h"
#include "ui/widgets/MergeTagText.h"

#include <QPointer>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace MessageHeaderFields;

namespace {

// The panel's full height; loadView also keeps it in m_heightView, so actionShow can restore it
// after folding.
constexpr int PanelHeight = 330;

void show(StyledLabel* label, const QString& text, int campaignStyle)
{
    setLabelText(label, text, campaignStyle, true);
}

StyledLabel* campaignLabel(QWidget* parent, const QRect& frame)
{
    auto* label = new StyledLabel(parent);
    label->setGeometry(frame);
    return label;
}

Button* radio(QWidget* parent, const QString& key)
{
    auto* button = new Button(parent);
    button->setCell(std::make_unique<RadioButtonCell>());
    button->setButtonType(Button::ButtonType::PushOnPushOff);
    button->setAttributedTitle(FontManager::styledText(Strings::text(key), 230));
    button->resize(int(button->attributedTitle().size().width()) + 30, 20);
    // Taking no focus, the button leaves the cursor in the field being typed in when it is
    // clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

MessageHeaderPreviewViewController::MessageHeaderPreviewViewController(const std::shared_ptr<StoreManager>& store,
                                                                       const std::shared_ptr<CampaignManager>& campaign,
                                                                       Screen* campaignsViewController, bool isSendA)
    : CampaignRightViewController(store, campaign, campaignsViewController, isSendA)
{
    m_sendSettingObject = sendSettings(campaign.get(), isSendA);
}

QWidget* MessageHeaderPreviewViewController::loadView()
{
    auto* view = new QWidget;
    view->resize(1020, PanelHeight);
    m_heightView = PanelHeight;
    const auto campaign = this->campaign();
    m_sendSettingObject = sendSettings(campaign.get(), isSendA());

    m_titleView = label(view, QStringLiteral("UcCampHeader_Preview"), 40, true);
    m_titleView->setGeometry(20, 8, int(m_titleView->attributedStringValue().size().width()) + 4, 24);
    m_matrixGroup = new QWidget(view);
    m_groupA = radio(m_matrixGroup, QStringLiteral("UcCampHeader_PreviewGroupA"));
    m_groupB = radio(m_matrixGroup, QStringLiteral("UcCampHeader_PreviewGroupB"));
    m_groupB->move(m_groupA->width() + 10, 0);
    m_matrixGroup->setGeometry(m_titleView->x() + m_titleView->width() + 30, 10, m_groupB->x() + m_groupB->width(), 20);
    m_groupA->setTarget(this, "actionChangeGroup");
    m_groupB->setTarget(this, "actionChangeGroup");
    connect(m_groupA, &QAbstractButton::clicked, this, [this] { selectVersion(false); });
    connect(m_groupB, &QAbstractButton::clicked, this, [this] { selectVersion(true); });
    m_groupA->setState(true);

    m_findRecipientTitle = label(view, QStringLiteral("UcCampHeader_PreviewChangeRecipient"), 230);
    m_findRecipientTitle->setGeometry(20, 42, int(m_findRecipientTitle->attributedStringValue().size().width()) + 15,
                                      22);
    m_previousRecipientButton = new Button(view);
    m_previousRecipientButton->setAttributedTitle(FontManager::styledText(QStringLiteral("\u2039"), 230));
    m_previousRecipientButton->setGeometry(m_findRecipientTitle->x() + m_findRecipientTitle->width(), 42, 24, 22);
    m_previousRecipientButton->setTarget(this, "actionPreviousRecipient");
    m_nextRecipientButton = new Button(view);
    m_nextRecipientButton->setAttributedTitle(FontManager::styledText(QStringLiteral("\u203a"), 230));
    m_nextRecipientButton->setGeometry(m_previousRecipientButton->x() + m_previousRecipientButton->width(), 42, 24, 22);
    m_nextRecipientButton->setTarget(this, "actionNextRecipient");
    m_showSelectedRecipient = label(view, QStringLiteral("UcCampHeader_EmptyPreviewRecipient"), 253);
    m_showSelectedRecipient->setGeometry(m_nextRecipientButton->x() + m_nextRecipientButton->width() + 10, 42, 500, 22);

    // The desktop client's message list: column titles, then the message's row.
    auto* listHeader = new CustomColoredView(view);
    // The band is made before the column titles, as Qt draws later siblings on top; made after
    // them it would cover them.
    m_listHeader = listHeader;
    listHeader->setGeometry(20, 76, 968, 24);
    // The column titles are white: they stand on the list's grey header band.
    listHeader->setBackgroundColor(QColor(130, 130, 130));
    m_fromTitle = label(view, QStringLiteral("UcCampHeader_DesktopPreview_From"), 51, true);
    m_fromTitle->setGeometry(28, 78, 220, 20);
    m_subjectTitle = label(view, QStringLiteral("UcCampHeader_DesktopPreview_Subject"), 51, true);
    m_subjectTitle->setGeometry(260, 78, 520, 20);
    m_dateTitle = label(view, QStringLiteral("UcCampHeader_DesktopPreview_ReceivedDate"), 51, true);
    m_dateTitle->setGeometry(800, 78, 180, 20);
    m_fromHeader = campaignLabel(view, QRect(28, 104, 220, 20));
    m_subjectHeader = campaignLabel(view, QRect(260, 104, 520, 20));
    m_dateHeader = campaignLabel(view, QRect(800, 104, 180, 20));

    // The opened message's header in the reading pane.
    m_subjectComputer = campaignLabel(view, QRect(28, 140, 940, 26));
    m_fromComputer = campaignLabel(view, QRect(28, 168, 940, 20));
    m_recipientComputerText = label(view, QStringLiteral("UcCampHeader_DesktopPreview_to"), 55, true);
    m_recipientComputerText->setGeometry(28, 190,
                                         int(m_recipientComputerText->attributedStringValue().size().width()) + 10, 20);
    // The x of 0 is provisional: updateFields moves the label to the right end of
    // m_recipientComputerText.
    m_destinataireComputer = campaignLabel(view, QRect(0, 190, 700, 20));

    // One entry of a mobile client's list.
    auto* mobile = new CustomColoredView(view);
    // The labels of this card are its siblings, not its children, so their places are in panel
    // coordinates: x 32 and y 234 are 12 and 8 points inside the card. The card is made first to
    // stay behind them.
    mobile->setGeometry(20, 226, 360, 80);
    mobile->setBackgroundColor(QColor(246, 246, 246));
    mobile->setBorderON(true);
    mobile->setBorderColor(QColor(210, 210, 210));
    mobile->setCornerRadius(6);
    m_fromMobile = campaignLabel(view, QRect(32, 234, 220, 20));
    m_dateMobile = campaignLabel(view, QRect(256, 234, 110, 20));
    m_hourMobile = campaignLabel(view, QRect(256, 254, 110, 20));
    m_subjectMobile = campaignLabel(view, QRect(32, 258, 220, 40));

    const auto settingsB = campaign ? campaign->sendConfigurationB() : nullptr;
    // These copies are what the preview draws from. On message B's page the A members hold send
    // B's values, since m_sendSettingObject is then send B's, and they are the ones shown unless
    // version B is picked.
    if (m_sendSettingObject) {
        m_subjectA = m_sendSettingObject->Subject();
        m_nomExpA = m_sendSettingObject->AliasFrom();
        m_mailExpA = m_sendSettingObject->EmailFrom();
    }
    if (settingsB) {
        m_subjectB = settingsB->Subject();
        m_nomExpB = settingsB->AliasFrom();
        m_mailExpB = settingsB->EmailFrom();
    }
    m_mailDest.clear();
    m_nomDest.clear();
    return view;
}

void MessageHeaderPreviewViewController::viewDidAppear()
{
    view();
    const auto campaign = this->campaign();
    showRecipients();
    // A campaign opened (or copied) with stored recipients has them on disk only until a
    // page reads them: the preview reads them too, and shows the first once they are in.
    const auto metadata = campaign ? campaign->metadata() : nullptr;
    if (campaign && !campaign->isRecipientsLoaded() && metadata && metadata->Count() > 0) {
        // The load may end after the panel is gone, so the callback holds a QPointer and tests it
        // only on the main thread, where widgets are destroyed. The view must still be loaded, as
        // showRecipients uses its labels.
        const QPointer<MessageHeaderPreviewViewController> self(this);
        campaign->loadRecipientsAsyncWithProgress(nullptr, [self] {
            runOnMainThreadAsync([self] {
                if (self && self->isViewLoaded())
                    self->showRecipients();
            });
        });
    }
    const qint64 split = splitKind(m_sendSettingObject.get());
    // With SplitNone or SplitMessage the choice of version is hidden and A is forced, which also
    // clears a B picked before. For a sender or subject split the last choice stays.
    if (split == SplitNone || split == SplitMessage) {
        m_matrixGroup->hide();
        selectVersion(false);
    } else {
        m_matrixGroup->show();
    }
    // One instant serves the date and the hour labels, so they cannot disagree around midnight.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QTimeZone zone = AccountSettings::interfaceTimeZone(store());
    // The interface's own short date, with the day's name, as a mail reader shows it.
    const QString day =
        DateManager::dateWithFormatWithTimeZone(QStringLiteral("E ") + DateManager::shortDatePattern(), zone, now);
    const QString hour = DateFormatter(QStringLiteral("HH:mm"), zone).stringFromDate(now);
    show(m_dateHeader, day + QLatin1Char(' ') + hour, 50);
    show(m_dateMobile, day, 50);
    show(m_hourMobile, hour, 46);
    updateFields();
    // Must follow the date text, whose measured width helps decide the width of the date column.
    layoutColumns(view()->width());
}

void MessageHeaderPreviewViewController::showRecipients()
{
    const auto campaign = this->campaign();
    const qsizetype count = campaign ? campaign->recipientObjects().size() : 0;
    // -1 stands for no recipient, which currentRecipient turns into null and personalizeString
    // into empty text for recipient tags.
    m_indexCurrentRecipient = -1;
    if (count > 0) {
        m_indexCurrentRecipient = 0;
        actionChangeRecipient();
    } else {
        setLabelText(m_showSelectedRecipient, Strings::text(QStringLiteral("UcCampHeader_EmptyPreviewRecipient")), 253);
    }
    // The arrows go to another recipient: with one there is none to go to.
    m_previousRecipientButton->setEnabled(count > 1);
    m_nextRecipientButton->setEnabled(count > 1);
    updateFields();
}

void MessageHeaderPreviewViewController::layoutColumns(int width)
{
    if (!isViewLoaded() || !m_listHeader)
        return;
    constexpr int left = 28;
    constexpr int gap = 12;
    // At 1020, right is 1000; a date text of up to 120 gives a date column of 128 at x 864, a
    // sender column capped at 220, and a subject from 260, 592 wide. Widths under 600 are laid out
    // as 600: date at 444, sender 134 wide, subject from 174, 258 wide.
    const int right = std::max(width, 600) - 20;
    m_listHeader->setGeometry(20, m_listHeader->y(), right - 20, m_listHeader->height());
    const auto textWidth = [](const StyledLabel* label) {
        // Rounded up, because cutting the fraction could clip the last letter.
        return int(std::ceil(label->attributedStringValue().size().width()));
    };
    const int dateWidth = std::max({120, textWidth(m_dateTitle), textWidth(m_dateHeader)}) + 8;
    const int dateX = right - 8 - dateWidth;
    // The sender takes at most a third of the space left of the date, so the subject keeps the
    // larger part on a narrow page.
    const int fromWidth = std::min(220, (dateX - left - gap) / 3);
    const int subjectX = left + fromWidth + gap;
    const int subjectWidth = std::max(0, dateX - gap - subjectX);
    const auto column = [](StyledLabel* label, int x, int w) { label->setGeometry(x, label->y(), w, label->height()); };
    column(m_fromTitle, left, fromWidth);
    column(m_fromHeader, left, fromWidth);
    column(m_subjectTitle, subjectX, subjectWidth);
    column(m_subjectHeader, subjectX, subjectWidth);
    column(m_dateTitle, dateX, dateWidth);
    column(m_dateHeader, dateX, dateWidth);
    column(m_subjectComputer, left, right - left);
    column(m_fromComputer, left, right - left);
}

bool MessageHeaderPreviewViewController::showsVersionB() const
{
    return m_groupB && m_groupB->state();
}

void MessageHeaderPreviewViewController::selectVersion(bool versionB)
{
    // Both states are set so that just one button is on, whichever was clicked.
    m_groupA->setState(!versionB);
    m_groupB->setState(versionB);
    updateFields();
}

void MessageHeaderPreviewViewController::actionChangeGroup()
{
    updateFields();
}

std::shared_ptr<CampaignRecipientEntity> MessageHeaderPreviewViewController::currentRecipient() const
{
    const auto campaign = this->campaign();
    // The index is checked against the list as it is now, since the list can change between two
    // uses; a stale index gives null instead of reading past the end.
    if (!campaign || m_indexCurrentRecipient < 0 || m_indexCurrentRecipient >= campaign->recipientObjects().size())
        return nullptr;
    return campaign->recipientObjects().at(m_indexCurrentRecipient);
}

QString MessageHeaderPreviewViewController::recipientAddressOf(const CampaignRecipientEntity& recipient) const
{
    return EmailAddress::emailAddressStringWithoutLowercasingFromLocalpart(
        recipient.objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(),
        recipient.objectForKeyedSubscript(QStringLiteral("Domain")).toString());
}

void MessageHeaderPreviewViewController::updateFields()
{
    if (!isViewLoaded())
        return;
    const bool versionB = showsVersionB();
    const qint64 split = splitKind(m_sendSettingObject.get());
    // Subject B is used only in a subject split; in a sender split both versions share subject A.
    // The sender below follows the same rule the other way round.
    const QString subject = personalizeString(versionB && split == SplitSubject ? m_subjectB : m_subjectA);
    show(m_subjectHeader, subject, 52);
    show(m_subjectComputer, subject, 45);
    show(m_subjectMobile, subject, 47);

    QString address = m_mailExpA;
    QString name = m_nomExpA.isEmpty() ? m_mailExpA : m_nomExpA;
    if (versionB && split == SplitSender) {
        name = m_nomExpB.isEmpty() ? m_mailExpB : m_nomExpB;
        address = m_mailExpB;
    }
    const QString shownName = personalizeString(name);
    show(m_fromHeader, shownName, 52);
    show(m_fromMobile, shownName, 53);
    // Name and address are joined before the tags are replaced, so tags in either are filled in.
    show(m_fromComputer, personalizeString(QStringLiteral("%1 [%2]").arg(name, address)), 54);

    const QString recipient = personalizeString(m_nomDest.isEmpty() ? m_mailDest : m_nomDest);
    m_destinataireComputer->move(m_recipientComputerText->x() + m_recipientComputerText->width(),
                                 m_recipientComputerText->y());
    show(m_destinataireComputer, recipient, 44);
}

QString MessageHeaderPreviewViewController::personalizeString(const QString& text) const
{
    const auto campaign = this->campaign();
    const auto recipient = currentRecipient();
    const QString campaignName = Strings::text(QStringLiteral("SystemMergeTag_CampaignName"));
    const QString dateName = Strings::text(QStringLiteral("SystemMergeTag_Date"));
    // Written as lambdas so that the values are worked out only when the text holds the tag.
    const auto displayName = [&] { return campaign ? campaign->metadata()->DisplayName() : QString(); };
    const auto sendingDate = [&] {
        QDateTime date = campaign ? campaign->metadata()->SentDate() : QDateTime();
        // A campaign without a valid sent date is previewed as if sent now.
        if (!date.isValid())
            date = QDateTime::currentDateTimeUtc();
        return DateFormatter(DateManager::shortDatePattern() + QStringLiteral(" HH:mm:ss"),
                             AccountSettings::interfaceTimeZone(store()))
            .stringFromDate(date);
    };
    const auto fieldValue = [&](const QString& caption) {
        if (!recipient || !campaign)
            return QString();
        // A field tag carries the caption, but the recipient's values are read by the field's ID,
        // so the caption is looked up first. With equal captions the first field wins; an unknown
        // caption gives empty text.
        const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields = campaign->recipientFields();
        for (const auto& field : fields) {
            if (field->Caption() == caption)
                return recipient->objectForKeyedSubscript(field->ID().toString()).toString();
        }
        return QString();
    };

    QString result;
    // Pieces are plain text or tags, joined back in order. "Hello " followed by a tag for a field
    // whose value is Ann gives "Hello Ann"; with no recipient the tag adds nothing and "Hello "
    // remains.
    for (const TagToken& piece : MergeTagText::pieces(text)) {
        if (const auto* plain = std::get_if<QString>(&piece)) {
            result += *plain;
            continue;
        }
        const TaggablePtr& tag = std::get<TaggablePtr>(piece);
        const QString caption = tag ? tag->caption().value_or(QString()) : QString();
        // The order of the tests matters: campaign name and date come before the general system
        // tag test, which adds nothing, and the e-mail tag comes before the field lookup.
        if (!tag) {
            continue;
        } else if (caption == campaignName) {
            result += displayName();
        } else if (caption == dateName) {
            result += sendingDate();
        } else if (std::dynamic_pointer_cast<SystemMergeTag>(tag)) {
            // Other campaign properties have no value in the preview.
        } else if (tag->pTagString() == emailTag() ||
                   tag->ID().value_or(QString()) == Strings::text(QStringLiteral("UcCampImportMapping_Email"))) {
            // The recipient's own address, as stored.
            result += recipient ? recipientAddressOf(*recipient) : QString();
        } else {
            result += fieldValue(caption);
        }
    }
    return result;
}

void MessageHeaderPreviewViewController::actionPreviousRecipient()
{
    const auto campaign = this->campaign();
    const int count = campaign ? int(campaign->recipientObjects().size()) : 0;
    // Wraps from the first to the last: with 3 recipients, 0 goes to 2 and 2 to 1. An empty list
    // gives -1, no recipient.
    m_indexCurrentRecipient = m_indexCurrentRecipient < 1 ? count - 1 : m_indexCurrentRecipient - 1;
    actionChangeRecipient();
}

void MessageHeaderPreviewViewController::actionNextRecipient()
{
    const auto campaign = this->campaign();
    const int count = campaign ? int(campaign->recipientObjects().size()) : 0;
    // Wraps the other way, 2 to 0 with 3 recipients. An empty list gives 0, which currentRecipient
    // rejects as out of range.
    m_indexCurrentRecipient = m_indexCurrentRecipient + 1 >= count ? 0 : m_indexCurrentRecipient + 1;
    actionChangeRecipient();
}

void MessageHeaderPreviewViewController::actionChangeRecipient()
{
    const auto recipient = currentRecipient();
    if (!recipient)
        return;
    const QString address = recipientAddressOf(*recipient);
    // Both members get the address, so the recipient line shows the address rather than a name.
    m_nomDest = address;
    m_mailDest = address;
    setLabelText(m_showSelectedRecipient, Strings::text(QStringLiteral("UcCampHeader_PreviewRecipient")).arg(address),
                 253);
    updateFields();
}

void MessageHeaderPreviewViewController::actionShow()
{
    QWidget* panel = view();
    // Folds the panel to height 0 or back to m_heightView, then tells the page. The page's layout
    // pass reads the height set here, so the resize must come first.
    panel->setGeometry(0, panel->y(), panel->width(), panel->height() == 0 ? m_heightView : 0);
    if (m_delegate2)
        m_delegate2->viewResizing(panel);
}
