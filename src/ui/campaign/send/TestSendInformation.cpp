// The test-and-send page's information panel, send button state and summary.
#include "TestSendText.h"
#include "TestSendViewController.h"

#include "account/Account.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignTracking.h"
#include "core/Dispatch.h"
#include "core/Functions.h"
#include "core/InterfaceNumbers.h"
#include "core/NumberString.h"
#include "session/AccountSettings.h"
#include "session/StoreManager.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/SpinnerView.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TestSendText;

namespace {

// The rows of the information panel, top to bottom, with their titles.
const struct
{
    // Key of the row in m_infoRows and m_infoValues, and the ending of its widgets' object names.
    // updateInformations looks the labels up by these exact strings, so a rename has to be made in
    // both places.
    const char* name;
    // Passed through localized() when the row is built.
    const char* titleKey;
} kInfoRows[] = {
    {"campaignType", "UcCampSend_CampaignType"},
    {"recipients", "UcCampSend_Recipients"},
    {"addedRecipients", "UcCampSend_AddedRecipients"},
    {"splitGroupRecipients", "UcCampSend_SplitGroupRecipients"},
    {"splitRemainingRecipients", "UcCampSend_SplitRemainingRecipients"},
    {"envoi", "UcCampSend_SendDate"},
    {"splitSendDate", "UcCampSend_SplitSendDate"},
    {"size", "UcCampSend_Size"},
    {"splitSize", "UcCampSend_SplitSize"},
    {"format", "UcCampSend_Format"},
    {"costPerMail", "UcCampSend_CostPerMail"},
    {"splitCostPerMail", "UcCampSend_SplitCostPerMail"},
    {"totalCost", "UcCampSend_TotalCost"},
    {"addedCost", "UcCampSend_AddedCost"},
    {"splitCost", "UcCampSend_SplitCost"},
};

// The rows of the summary, top to bottom. setSummaryRow, setSummaryTitle and the shortcut table in
// addSummaryRow address them by name; a name that isn't listed here is silently ignored there.
const struct
{
    const char* name;
    const char* titleKey;
} kSummaryRows[] = {
    {"header", "UcCampSend_Summary_Header"},
    {"merge", "UcCampSend_Summary_MergeTags"},
    {"auth", "UcCampSend_Summary_Authentication"},
    {"analytics", "UcCampSend_Summary_GoogleAnalytics"},
    {"tracking", "UcCampSend_Summary_Tracking"},
    {"links", "UcCampSend_Summary_Links"},
    {"preview", "UcCampSend_Summary_Preview"},
    {"text", "UcCampSend_Summary_Text"},
    {"storageA", "UcCampMain_Menu_Message_Storage"},
    {"storageB", "UcCampMain_Menu_Message_StorageB"},
    {"attachmentsA", "UcCampMain_Menu_Message_Attachment"},
    {"attachmentsB", "UcCampMain_Menu_Message_AttachmentB"},
    {"unsubscribe", "UcCampSend_Summary_UnsubscribeLink"},
};

// Gives the unit that follows the split delay: kind 0 is hours, 1 days and 2 minutes, and any
// other kind gives an empty text. The number itself is added by updateInformations.
QString splitDelayUnit(qint64 kind, qint64 delay)
{
    // Delays of 0 and 1 take the singular; the plural starts at 2.
    const bool plural = delay > 1;
    switch (kind) {
    case 0:
        return localized(plural ? "UcCampSend_SplitTrigger_Hours_plural" : "UcCampSend_SplitTrigger_Hours");
    case 1:
        return localized(plural ? "UcCampSend_SplitTrigger_Days_plural" : "UcCampSend_SplitTrigger_Days");
    case 2:
        return localized(plural ? "UcCampSend_SplitTrigger_Minutes_plural" : "UcCampSend_SplitTrigger_Minutes");
    default:
        return QString();
    }
}

} // namespace

// --- Building ---------------------------------------------------------------------------------

void TestSendViewController::addInfoRow(QGridLayout* grid, const QString& name, const QString& titleKey)
{
    // Built without a parent: the row joins the widget tree once the grid's layout is attached to
    // the block.
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("sendInfoRow.") + name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* title = new QLabel(localized(titleKey), row);
    title->setStyleSheet(QStringLiteral("color: #5e5e5e;"));
    auto* value = new QLabel(row);
    value->setObjectName(QStringLiteral("sendInfo.") + name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(QStringLiteral("color: #303030; font-weight: bold;"));
    layout->addWidget(title);
    // The campaign type and the recipients have a bubble that explains them.
    if (name == u"campaignType" || name == u"recipients") {
        // Both help buttons report to the page. actionHelpFormat tells them apart by the two
        // member pointers assigned below.
        auto* help = new HelpButtonView(row);
        help->setObjectName(QStringLiteral("sendInfoHelp.") + name);
        help->setFixedSize(16, 16);
        help->setDelegate(this);
        layout->addWidget(help);
        (name == u"campaignType" ? m_campaignTypeHelp : m_recipientsHelp) = help;
    }
    layout->addStretch(1);
    // The figures that count recipients wait for their analysis behind a spinner.
    if (isAnalysedInfoRow(name)) {
        auto* spinner = new SpinnerView(row);
        spinner->setObjectName(QStringLiteral("sendInfoSpinner.") + name);
        spinner->setFixedSize(16, 16);
        // Hidden until an analysis runs.
        spinner->hide();
        layout->addWidget(spinner);
        // Rows without an analysed figure get no entry, so looking up their spinner gives null.
        m_infoSpinners.insert(name, spinner);
    }
    layout->addWidget(value);
    // rowCount() of an empty QGridLayout is already 1, so the first row lands at index 1. Index 0
    // stays empty and takes no height, as the vertical spacing is 0.
    grid->addWidget(row, grid->rowCount(), 0);
    // From here on the row is reached by name: the first map serves to show or hide it, the second
    // to change its text.
    m_infoRows.insert(name, row);
    m_infoValues.insert(name, value);
}

// Builds the panel with every row present and its values empty. It has to run before
// updateInformations, which uses the value labels without testing them for null.
QWidget* TestSendViewController::buildInformationBlock()
{
    auto* block = new QFrame;
    block->setObjectName(QStringLiteral("sendInformationBlock"));
    // Selected by object name so that the border doesn't spread to the labels, which are QFrames
    // too.
    block->setStyleSheet(QStringLiteral("QFrame#sendInformationBlock { background: white; border: 1px solid #d9d9d9; "
                                        "border-radius: 4px; }"));
    auto* body = new QVBoxLayout(block);
    body->setContentsMargins(20, 14, 20, 16);
    auto* title = new QLabel(localized("UcCampSend_InformationTitle"), block);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #404040;"));
    body->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    for (const auto& row : kInfoRows)
        addInfoRow(grid, QString::fromLatin1(row.name), QString::fromLatin1(row.titleKey));
    body->addLayout(grid);
    return block;
}

// Builds one summary line: a badge on the left and a title that is either a plain label or, for
// the rows in the shortcut table, a flat button that opens something.
void TestSendViewController::addSummaryRow(QGridLayout* grid, const QString& name, const QString& titleKey)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("sendSummaryRow.") + name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* badge = new QLabel(row);
    badge->setObjectName(QStringLiteral("sendSummary.") + name);
    badge->setAlignment(Qt::AlignCenter);
    // A common minimum width keeps the titles aligned while the badges hold short words; a longer
    // text, such as a file size, may still widen its badge.
    badge->setMinimumWidth(48);
    // Held as a QWidget because it can be either a label or a button. setSummaryRow and
    // setSummaryTitle find out which with qobject_cast.
    QWidget* title = nullptr;
    // The storage, attachment and unsubscribe rows lead to their popins.
    static const QHash<QString, std::function<void(TestSendViewController*)>> shortcuts{
        {QStringLiteral("storageA"), [](TestSendViewController* page) { page->storageAction(true); }},
        {QStringLiteral("storageB"), [](TestSendViewController* page) { page->storageAction(false); }},
        {QStringLiteral("attachmentsA"), [](TestSendViewController* page) { page->attachmentsAction(true); }},
        {QStringLiteral("attachmentsB"), [](TestSendViewController* page) { page->attachmentsAction(false); }},
        {QStringLiteral("unsubscribe"), [](TestSendViewController* page) { page->unsubscribeLinkAction(); }},
    };
    if (const auto shortcut = shortcuts.constFind(name); shortcut != shortcuts.cend()) {
        auto* button = new QPushButton(localized(titleKey), row);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        // Copied, so the connection holds its own function and doesn't depend on the iterator.
        const auto action = shortcut.value();
        // The page is the context object, so the connection ends with it.
        connect(button, &QPushButton::clicked, this, [this, action] { action(this); });
        title = button;
    } else {
        title = new QLabel(localized(titleKey), row);
    }
    title->setObjectName(QStringLiteral("sendSummaryTitle.") + name);
    layout->addWidget(badge);
    layout->addWidget(title, 1);
    grid->addWidget(row, grid->rowCount(), 0);
    // The three maps share the row's name as key: the row for visibility, the badge for its state
    // and the title for its text and colour.
    m_summaryRows.insert(name, row);
    m_summaryBadges.insert(name, badge);
    m_summaryTitles.insert(name, title);
}

// Creates all the rows, including those that apply to some campaigns only; updateSummary decides
// later which of them show.
QWidget* TestSendViewController::buildSummaryBlock()
{
    auto* block = new QFrame;
    block->setObjectName(QStringLiteral("sendSummaryBlock"));
    block->setStyleSheet(QStringLiteral("QFrame#sendSummaryBlock { background: white; border: 1px solid #d9d9d9; "
                                        "border-radius: 4px; }"));
    auto* body = new QVBoxLayout(block);
    body->setContentsMargins(20, 14, 20, 16);
    auto* title = new QLabel(localized("UcCampSend_SummaryTitle"), block);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #404040;"));
    body->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    for (const auto& row : kSummaryRows)
        addSummaryRow(grid, QString::fromLatin1(row.name), QString::fromLatin1(row.titleKey));
    body->addLayout(grid);
    return block;
}

// --- Information panel ----------------------------------------------------------------------------

void TestSendViewController::setInfoRowShown(const QString& name, bool shown)
{
    // An unknown name gives a null row and does nothing.
    if (QWidget* row = m_infoRows.value(name))
        row->setVisible(shown);
}

// Fills the whole panel from the campaign's metadata, send configuration A and the figures read
// beforehand (added recipients and message sizes). SendCosts turns these into m_figures. The plain
// values are written first, and for a split campaign some of them are then replaced by pairs, so
// the order of the two parts matters.
void TestSendViewController::updateInformations()
{
    const auto campaign = this->campaign();
    // Without metadata the panel keeps what it last showed.
    if (!campaign || !campaign->metadata())
        return;
    // The reference is valid as long as the local campaign pointer holds the campaign and its
    // metadata isn't replaced.
    const CampaignMetadata& metadata = *campaign->metadata();
    const auto settingA = campaign->sendConfigurationA();
    // Returns null for a name missing from kInfoRows, and the callers below dereference the result
    // directly; use only names listed there.
    const auto value = [this](const char* name) { return m_infoValues.value(QString::fromLatin1(name)); };

    // Kind of campaign.
    const qint64 kindA = settingA ? settingA->SplitMessageKind().value_or(0) : 0;
    // Stays a question mark for a kind outside 0 to 3.
    QString type = QStringLiteral("?");
    switch (kindA) {
    case 0: {
        const auto store = this->store();
        const auto license = store ? store->store().license : std::nullopt;
        // A missing store, license or account counts as not subscribed, and the campaign then
        // shows as free.
        const bool subscribed = license && license->account && license->account->creditsSubscriptionKind != 0;
        type = localized(subscribed ? "UcCampSend_Type_Standard" : "UcCampSend_Free");
        break;
    }
    case 1:
        type = localized("UcCampSend_Type_SplitFrom");
        break;
    case 2:
        type = localized("UcCampSend_Type_SplitSubject");
        break;
    case 3:
        type = localized("UcCampSend_Type_SplitMessage");
        break;
    default:
        break;
    }
    value("campaignType")->setText(type);

    // Format.
    const qint64 textual = settingA ? settingA->TextualContentKind() : 0;
    // 0 is a text-only message, 1 HTML only, 2 both.
    if (textual == 2)
        value("format")->setText(localized("UcCampSend_Format_HtmlText"));
    else if (textual == 1)
        value("format")->setText(localized("UcCampSend_Format_HtmlOnly"));
    else if (textual == 0)
        value("format")->setText(localized("UcCampSend_Format_TextOnly"));

    value("recipients")->setText(NumberString::stringWithThousandAndDecimalFormat(double(metadata.Count())));
    // Fills the "envoi" row and, through updateSendDateValue, refreshes the past-date error and
    // the send button as well.
    updateSendDateValue();

    // Sizes and costs.
    SendCosts::Inputs inputs;
    // Clamped before the cast because the target is unsigned: a count of -1 would otherwise become
    // 18446744073709551615 recipients.
    inputs.count = quint64(std::max<qint64>(0, metadata.Count()));
    inputs.state = metadata.State();
    // Counted off the GUI thread once the recipients' load ended.
    inputs.addedRecipients = m_addedRecipientCount;
    // This kind comes from the metadata and drives the split rows below, whereas the type text
    // above comes from send configuration A.
    inputs.splitKind = metadata.SplitMessageKind();
    inputs.splitPercent = metadata.SplitPercent();
    // Read off the GUI thread (readSendSizes).
    inputs.sizeA = m_sizeA;
    // Only kind 3, the split by message, passes a second size; for the other kinds B is given as
    // 0.
    inputs.sizeB = inputs.splitKind == 3 ? m_sizeB : 0;
    // Kept in a member, so the computed figures outlive this call.
    m_figures = SendCosts::compute(inputs);

    value("size")->setText(Functions::fancyFilesizeWithSize(inputs.sizeA));
    value("costPerMail")->setText(SendCosts::creditsText(m_figures.costByEmail));
    value("totalCost")->setText(SendCosts::creditsText(m_figures.totalCost));
    // A state other than 0 is treated as a campaign that has been sent before. The added
    // recipients and their cost are shown for those alone.
    const bool sentBefore = inputs.state != 0;
    // Both added values are written even when their rows are about to be hidden, so a row that
    // reappears holds no stale figure.
    value("addedRecipients")->setText(NumberString::stringWithThousandAndDecimalFormat(double(m_addedRecipientCount)));
    value("addedCost")->setText(SendCosts::creditsText(m_figures.costForSend));
    setInfoRowShown(QStringLiteral("addedRecipients"), sentBefore);
    setInfoRowShown(QStringLiteral("addedCost"), sentBefore);

    // Any split shows the group, remaining and date rows. The size and cost pairs also need the
    // two versions to differ; otherwise the single rows above already say it.
    const bool split = inputs.splitKind != 0;
    for (const char* row : {"splitGroupRecipients", "splitRemainingRecipients", "splitSendDate"})
        setInfoRowShown(QString::fromLatin1(row), split);
    setInfoRowShown(QStringLiteral("splitSize"), split && m_figures.sizesDiffer);
    setInfoRowShown(QStringLiteral("splitCostPerMail"), split && m_figures.costsDiffer);
    setInfoRowShown(QStringLiteral("splitCost"), split && m_figures.costsDiffer);
    // The rows left unwritten by this return have just been hidden.
    if (!split)
        return;
    // One argument replaces both markers, as the two test groups have the same size: 100 gives
    // "100 / 100".
    value("splitGroupRecipients")
        ->setText(QStringLiteral("%1 / %1").arg(InterfaceNumbers::count(qint64(m_figures.group))));
    value("splitRemainingRecipients")->setText(InterfaceNumbers::count(qint64(m_figures.remaining)));
    // These three are read by field name. An absent value converts to 0, which means a manual
    // trigger and, for the unit, hours.
    const qint64 delay = metadata.value(QStringLiteral("SplitDelay")).toLongLong();
    const qint64 delayKind = metadata.value(QStringLiteral("SplitDelayKind")).toLongLong();
    const qint64 trigger = metadata.value(QStringLiteral("SplitTriggerKind")).toLongLong();
    // Trigger 0 is a manual choice; 1 picks by opens and 2 by clicks after a delay. With delay 4,
    // kind 0 and trigger 1 the text is 4, the plural for hours, a comma and the best-open text.
    // Any other trigger leaves it empty.
    QString when;
    if (trigger == 0)
        when = localized("UcCampSend_SplitTrigger_Manual");
    else if (trigger == 1 || trigger == 2)
        when =
            QStringLiteral("%1 %2, %3")
                .arg(delay)
                .arg(splitDelayUnit(delayKind, delay), localized(trigger == 1 ? "UcCampSend_SplitTrigger_BestOpen"
                                                                              : "UcCampSend_SplitTrigger_BestClick"));
    value("splitSendDate")->setText(when);
    // The single size written earlier would be that of version A alone, so it becomes a dash and
    // the pair goes to its own row.
    if (m_figures.sizesDiffer) {
        value("size")->setText(QStringLiteral("-"));
        value("splitSize")
            ->setText(QStringLiteral("%1 / %2").arg(Functions::fancyFilesizeWithSize(inputs.sizeA),
                                                    Functions::fancyFilesizeWithSize(inputs.sizeB)));
    }
    // The same replacement for the cost per mail. Group costs are the cost of one mail times the
    // group size: with 50 recipients per group and costs of 1 and 2, the row reads 50 and 100.
    if (m_figures.costsDiffer) {
        value("costPerMail")->setText(QStringLiteral("-"));
        value("splitCostPerMail")
            ->setText(QStringLiteral("%1 / %2").arg(SendCosts::creditsText(m_figures.costByEmail),
                                                    SendCosts::creditsText(m_figures.costByEmail2)));
        value("splitCost")
            ->setText(QStringLiteral("%1 / %2").arg(SendCosts::creditsText(m_figures.costByEmail * m_figures.group),
                                                    SendCosts::creditsText(m_figures.costByEmail2 * m_figures.group)));
        // Replaces the single total by the two possible ones, joined by the localized "or".
        value("totalCost")
            ->setText(QStringLiteral("%1 %2 %3")
                          .arg(InterfaceNumbers::count(qint64(m_figures.costForSend)),
                               localized("UcCampSend_TotalCost_Or"),
                               InterfaceNumbers::count(qint64(m_figures.costForSend2))));
    }
}

// Decides whether the campaign can be sent and what the button says. It reads state kept by the
// page, such as the running analysis and the known sizes, so it has to be called again whenever
// one of those changes.
void TestSendViewController::updateSendButtonState()
{
    const auto campaign = this->campaign();
    // The button is tested too, because the date can be refreshed before the send block has been
    // built.
    if (!campaign || !campaign->metadata() || !m_sendButton)
        return;
    const CampaignMetadata& metadata = *campaign->metadata();
    const bool sentBefore = metadata.State() != 0;
    // A campaign sent before goes by its added recipients: with 500 in total and none added, there
    // is nobody left to send to.
    const quint64 recipients = sentBefore ? m_addedRecipientCount : quint64(std::max<qint64>(0, metadata.Count()));
    // No value stands for an immediate send; the same optional also picks the button's text below.
    const std::optional<QDateTime> requested =
        metadata.RequestedSendDate().isValid() ? std::optional(metadata.RequestedSendDate()) : std::nullopt;
    const qint64 seconds = SendCosts::secondsBeforeSend(requested, QDateTime::currentDateTimeUtc());
    // All of these must hold: someone to send to, a moment that isn't past, no analysis running,
    // message sizes known and blocked lists read. The step after this one can only withdraw the
    // permission, and it treats an unset RemoveDuplicate as switched on.
    bool enabled = recipients != 0 && seconds >= 0 && !m_analysing && m_sizesKnown && !m_blockedListsUnread;
    // With duplicate removal on, only when one added address was not sent to before (as
    // the analysis read it).
    if (enabled && sentBefore &&
        (metadata.value(QStringLiteral("RemoveDuplicate")).isNull() || metadata.RemoveDuplicate()))
        enabled = m_unsentAddress;
    m_sendButton->setEnabled(enabled);
    // The label follows the date even while the button is disabled.
    m_sendButton->setText(localized(requested ? "UcCampSend_ScheduleCampaign" : "UcCampSend_SendCampaign"));
}

// --- Summary ------------------------------------------------------------------------------------------

void TestSendViewController::setSummaryRow(const QString& name, bool shown, bool on, const QString& badge)
{
    // Visibility is handled apart from the badge, which is updated for a hidden row too.
    if (QWidget* row = m_summaryRows.value(name))
        row->setVisible(shown);
    QLabel* label = m_summaryBadges.value(name);
    if (!label)
        return;
    // The state is stored on the badge itself, where summaryRowOn reads it back; there is no
    // separate copy to keep in step.
    label->setProperty("on", on);
    // A given text, such as a file size, replaces yes or no; an empty one falls back to the
    // state's word.
    label->setText(!badge.isEmpty() ? badge : localized(on ? "UcCampSend_Summary_Yes" : "UcCampSend_Summary_No"));
    label->setStyleSheet(
        on ? QStringLiteral("background: #8cc63f; color: white; border-radius: 3px; padding: 1px 6px;")
           : QStringLiteral("background: #d5d5d5; color: white; border-radius: 3px; padding: 1px 6px;"));
    // The title fades to a lighter grey when the row is off. The style sheet depends on the widget
    // type, because a button needs its border and padding removed to look like text.
    if (QWidget* title = m_summaryTitles.value(name)) {
        // A shortcut reads as a link: underlined, in the grey of the other titles.
        const QString colour = on ? QStringLiteral("#5e5e5e") : QStringLiteral("#acacac");
        title->setStyleSheet(qobject_cast<QPushButton*>(title)
                                 ? QStringLiteral("QPushButton { color: %1; text-align: left; border: none; "
                                                  "padding: 0; text-decoration: underline; }")
                                       .arg(colour)
                                 : QStringLiteral("color: %1;").arg(colour));
    }
}

// Changes the title whether it is a label or a shortcut button. For an unknown name the title is
// null, both casts give null and nothing happens.
void TestSendViewController::setSummaryTitle(const QString& name, const QString& text)
{
    QWidget* title = m_summaryTitles.value(name);
    if (auto* label = qobject_cast<QLabel*>(title))
        label->setText(text);
    else if (auto* button = qobject_cast<QPushButton*>(title))
        button->setText(text);
}

// Asks isHidden rather than isVisible, so a row counts as shown even while the page around it
// isn't on screen. An unknown row counts as not shown.
bool TestSendViewController::summaryRowShown(const QString& name) const
{
    const QWidget* row = m_summaryRows.value(name);
    return row && !row->isHidden();
}

// Reads the property left by setSummaryRow. A badge that hasn't been set yet has no such property
// and counts as off.
bool TestSendViewController::summaryRowOn(const QString& name) const
{
    const QLabel* badge = m_summaryBadges.value(name);
    return badge && badge->property("on").toBool();
}

namespace {

// What the summary reads of the campaign's rows and files, on its queue.
struct SendSummaryReading
{
    bool monitoredLinks = false;
    // Number of previews; the badge only asks whether it is above 0.
    int previews = 0;
    // The four sizes stay 0 when the send they belong to doesn't exist.
    quint64 storageA = 0;
    quint64 storageB = 0;
    quint64 attachmentsA = 0;
    quint64 attachmentsB = 0;
    bool merge = false;
    bool unsubscribe = false;
};

// Collects the slow figures into plain values, using the manager it is handed and touching no
// widget, so it can run in the work step of BuilderRowWrites.
SendSummaryReading readSendSummary(CampaignManager& campaign)
{
    SendSummaryReading reading;
    // Gives the editor number that the cloud storage size depends on; 0 stands for a send without
    // HTML content or with no editor recorded.
    const auto editorOf = [](const std::shared_ptr<CampaignContentEntity>& html) {
        return html ? html->EditorUsed().value_or(0) : 0;
    };
    // Without a repository the links stay false and the previews 0.
    if (const auto repository = campaign.repository()) {
        reading.monitoredLinks = repository->hasMonitoredLinks();
        reading.previews = repository->sendPreviewCount();
    }
    if (const auto sendA = campaign.sendA()) {
        reading.storageA = campaign.sizeOfCloudStorageForSend(*sendA, editorOf(campaign.sendAhtmlContent()));
        reading.attachmentsA = campaign.sizeOfAttachmentsForSend(*sendA);
    }
    // Send B is measured whenever it exists; updateSummary shows its rows only for a split by
    // message.
    if (const auto sendB = campaign.sendB()) {
        reading.storageB = campaign.sizeOfCloudStorageForSend(*sendB, editorOf(campaign.sendBhtmlContent()));
        reading.attachmentsB = campaign.sizeOfAttachmentsForSend(*sendB);
    }
    reading.merge = campaign.hasMergeTags();
    reading.unsubscribe = campaign.hasUnsubscribeLinks();
    return reading;
}

} // namespace

// Refreshes the summary in two steps. What the metadata and the send configuration tell is shown
// at once; tracked links, previews, sizes, merge tags and unsubscribe links follow when the queued
// reading is done. m_summaryChecked is false in between, so it tells whether the badges are up to
// date.
void TestSendViewController::updateSummary()
{
    const auto campaign = this->campaign();
    if (!campaign || !campaign->metadata())
        return;
    const CampaignMetadata& metadata = *campaign->metadata();
    const auto settingA = campaign->sendConfigurationA();
    const qint64 monitorEvents = metadata.value(QStringLiteral("MonitorEvents")).toLongLong();
    // Any monitored event turns the tracking row on, while the links row below asks for clicks in
    // particular.
    const bool monitor = monitorEvents != 0;
    // The links are tracked as the send tracks them: by the clicks setting.
    const bool linksTracked = CampaignTracking::clicksTracked(monitorEvents);
    const bool previewShown = metadata.value(QStringLiteral("UseRavensight")).toBool();
    const bool splitMessage = metadata.SplitMessageKind() == 3;

    setSummaryRow(QStringLiteral("header"), true, true);
    setSummaryRow(QStringLiteral("auth"), true, metadata.value(QStringLiteral("Authenticated")).toBool());
    // When it isn't known whether the option is offered, the row is hidden.
    const bool analyticsOffered = AccountSettings::offeredOptions(store()).analytics.value_or(false);
    setSummaryRow(QStringLiteral("analytics"), analyticsOffered,
                  metadata.value(QStringLiteral("GoogleAnalyticsActivated")).toBool());
    setSummaryRow(QStringLiteral("tracking"), true, monitor);
    // Off only for content kind 1, HTML without text. Without a configuration the row is on, in
    // line with updateInformations, which then shows the format as text only.
    setSummaryRow(QStringLiteral("text"), true, !settingA || settingA->TextualContentKind() != 1);
    // The first version is named as version A only when the message itself is split; otherwise
    // there is no second one to tell it from.
    setSummaryTitle(QStringLiteral("storageA"),
                    localized(splitMessage ? "UcCampMain_Menu_Message_StorageA" : "UcCampMain_Menu_Message_Storage"));
    setSummaryTitle(QStringLiteral("attachmentsA"), localized(splitMessage ? "UcCampMain_Menu_Message_AttachmentA"
                                                                           : "UcCampMain_Menu_Message_Attachment"));

    // Which rows show is known at once; their figures follow.
    const std::pair<QString, bool> shownRows[] = {{QStringLiteral("preview"), previewShown},
                                                  {QStringLiteral("storageB"), splitMessage},
                                                  {QStringLiteral("attachmentsB"), splitMessage}};
    // Changes the visibility directly instead of through setSummaryRow, which would also overwrite
    // the badges before their figures are known.
    for (const auto& [name, shown] : shownRows) {
        if (QWidget* row = m_summaryRows.value(name))
            row->setVisible(shown);
    }

    // The rows that read the campaign's rows and message files (tracked links, previews,
    // sizes, merge tags, unsubscribe links) come from the campaign's queue, after the
    // writes asked for before; their badges keep what they showed until then, and only
    // the latest reading shows.
    m_summaryChecked = false;
    // Numbers this reading. If a second call raises the counter from 4 to 5 while reading 4 is
    // under way, reading 4 finds 5 on completion and shows nothing.
    const quint64 run = ++m_summaryRun;
    const QPointer<TestSendViewController> page(this);
    // Filled by the work and read by the completion; both closures share ownership, so it outlives
    // this call.
    auto reading = std::make_shared<SendSummaryReading>();
    BuilderRowWrites::write(
        campaign, campaign->sendA() ? campaign->sendA()->ID().toString() : QString(),
        [reading](CampaignManager& read) {
            *reading = readSendSummary(read);
            // Nothing was written that could fail, and the completion ignores the flag.
            return true;
        },
        [page, reading, run, linksTracked, previewShown, splitMessage](bool) {
            // The page is tested first, since the counter is read through it.
            if (!page || page->m_summaryRun != run)
                return;
            const SendSummaryReading& r = *reading;
            // Needs both the clicks setting and at least one monitored link in the campaign. The
            // setting was captured when the reading was asked for.
            page->setSummaryRow(QStringLiteral("links"), true, linksTracked && r.monitoredLinks);
            page->setSummaryRow(QStringLiteral("preview"), previewShown, r.previews > 0);
            // The size rows are on whatever the size, so an empty storage shows its size in a
            // green badge instead of a "no".
            page->setSummaryRow(QStringLiteral("storageA"), true, true, Functions::fancyFilesizeWithSize(r.storageA));
            page->setSummaryRow(QStringLiteral("storageB"), splitMessage, true,
                                Functions::fancyFilesizeWithSize(r.storageB));
            page->setSummaryRow(QStringLiteral("attachmentsA"), true, true,
                                Functions::fancyFilesizeWithSize(r.attachmentsA));
            page->setSummaryRow(QStringLiteral("attachmentsB"), splitMessage, true,
                                Functions::fancyFilesizeWithSize(r.attachmentsB));
            page->setSummaryRow(QStringLiteral("merge"), true, r.merge);
            page->setSummaryRow(QStringLiteral("unsubscribe"), true, r.unsubscribe);
            // Set after the last badge. A reading that was overtaken returns before this line, so
            // the flag waits for the newest one.
            page->m_summaryChecked = true;
        });
}

// --- Help bubbles -----------------------------------------------------------------------------

void TestSendViewController::actionHelpFormat(HelpButtonView* sender)
{
    // The bubble is placed in the top-level window, so it can extend beyond the page; without a
    // view there is nowhere to put it.
    QWidget* host = view() ? view()->window() : nullptr;
    if (!host || !sender)
        return;
    // Created at the first request, owned by the window and reused for both buttons.
    if (!m_helpView) {
        m_helpView = new HelpView(host);
        m_helpView->hide();
    }
    // An open bubble is closed before the shared view is filled with new content.
    if (m_helpView->bubble())
        m_helpView->closeHelpView();
    QString title;
    QString content;
    QString linkText;
    QString link;
    // The recipients' help explains duplicate removal, and its text depends on whether that is on.
    // A campaign without the setting, or no campaign at all, gets the text for "on".
    if (sender == m_recipientsHelp) {
        const QVariant removeDuplicates = campaign() && campaign()->metadata()
                                              ? campaign()->metadata()->value(QStringLiteral("RemoveDuplicate"))
                                              : QVariant();
        title = localized("UcCampSend_Recipient_Help_Title");
        content = localized(!removeDuplicates.isValid() || removeDuplicates.toBool()
                                ? "UcCampSend_Recipient_Help_Content"
                                : "UcCampSend_Recipient_Help_ContentRemoveDuplicateOff");
    } else if (sender == m_campaignTypeHelp) {
        title = localized("UcCampSend_TypeHelpTitle");
        content = localized("UcCampSend_TypeHelpContent");
        linkText = localized("UcCampSend_TypeHelpMore");
        link = localized("UcCampSend_TypeHelpMoreLink");
    }
    // The icon's lower left corner, where the bubble's arrow points from above.
    const QPointF point(sender->mapTo(host, QPoint(0, sender->height())));
    m_helpView->buildHelpView(content, title, linkText, link, false, point, false, host);
}
