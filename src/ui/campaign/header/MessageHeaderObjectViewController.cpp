/*
 * Builds and runs the subject fields on top of the stored send settings. Stored text is put into
 * the fields under a Filling guard. Each change a field reports comes back to textDidChange, which
 * feeds the preview, writes to the settings if the guard is off and the campaign is a draft, and
 * then rechecks validity. Leaving the page stores the texts once more. The fields exist only after
 * loadView, so several methods test the pointers first.
 */
#include "MessageHeaderObjectViewController.h"

#include "MessageHeaderFields.h"
#include "MessageHeaderPreviewViewController.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "ui/kit/Separators.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/MergeTagText.h"

#include <QElapsedTimer>

using namespace MessageHeaderFields;

MessageHeaderObjectViewController::MessageHeaderObjectViewController(const std::shared_ptr<StoreManager>& store,
                                                                     const std::shared_ptr<CampaignManager>& campaign,
                                                                     Screen* campaignsViewController, bool isSendA)
    : CampaignRightViewController(store, campaign, campaignsViewController, isSendA)
{
    setSendSettingObject(sendSettings(campaign.get(), isSendA));
}

QWidget* MessageHeaderObjectViewController::loadView()
{
    auto* view = new QWidget;
    view->resize(1020, 110);
    // The settings are fetched again here, before configObject, which fills field A from them.
    setSendSettingObject(sendSettings(campaign().get(), isSendA()));
    m_titleObject = label(view, QStringLiteral("UcCampHeader_Subject"), 40, true);
    m_titleObject->setGeometry(20, 8, 600, 24);
    m_titleA = label(view, QStringLiteral("UcCampHeader_SubjectGroupA"), 253);
    m_titleA->setGeometry(20, 52, 300, 20);
    m_titleB = label(view, QStringLiteral("UcCampHeader_SubjectGroupB"), 253);
    m_titleB->setGeometry(20, 112, 300, 20);
    m_tokenFieldViewA = configObject(view, true);
    m_tokenFieldViewA->setObjectName(QStringLiteral("messageSubject"));
    m_tokenFieldViewA->setGeometry(20, 48, 967, 32);
    m_tokenFieldViewB = configObject(view, false);
    // The typed texts, by the names a person's steps reach them by.
    m_tokenFieldViewA->controller()->tokenField()->setObjectName(QStringLiteral("messageSubjectText"));
    m_tokenFieldViewB->controller()->tokenField()->setObjectName(QStringLiteral("messageSubjectBText"));
    m_tokenFieldViewB->setGeometry(20, 136, 967, 32);
    m_horizontalSeparator = new HorizontalSeparator(view);
    m_horizontalSeparator->setGeometry(0, 109, 1020, 1);
    return view;
}

QVTokenFieldView* MessageHeaderObjectViewController::configObject(QWidget* parent, bool isFieldA)
{
    const QStringList captions = recipientFieldCaptions(campaign().get());
    QStringList tags = MergeTagText::systemTokenList();
    tags << emailTag();
    QVTokenFieldView* field = tokenField(parent,
                                         {QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSymbolHeader"),
                                          QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader"),
                                          QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSystemHeader")},
                                         tags, captions);
    QVTokenFieldViewController* controller = field->controller();
    controller->setMessage(1, Strings::text(QStringLiteral("Campaign_Subject_Mandatory")));
    controller->setMessage(2, Strings::text(QStringLiteral("UcCampHeader_SubjectLength_OK")));
    controller->setMessage(3, Strings::text(QStringLiteral("UcCampHeader_SubjectLength_WARN")));
    controller->setMessage(4, Strings::text(QStringLiteral("UcCampHeader_SubjectLength_BAD")));
    controller->setProgressBar(true);
    field->startWithCampaign(captions);

    const auto campaign = this->campaign();
    // Field A holds the page's own message; field B holds send B's subject whichever page this is.
    const auto settings = isFieldA ? sendSettingObject() : (campaign ? campaign->sendConfigurationB() : nullptr);
    {
        // The guard marks the stored text as not typed by the user and ends with this block.
        Filling filling(*this);
        if (settings && !settings->Subject().isEmpty())
            field->setStringValue(settings->Subject());
    }
    // The delegate comes last: textDidChange tells the fields apart by the member pointers, which
    // loadView assigns only after this method returns.
    field->setDelegate(this);
    return field;
}

void MessageHeaderObjectViewController::setTokenList(const QStringList& tokens)
{
    MessageHeaderFieldPanel::setTokenList(tokens);
}

bool MessageHeaderObjectViewController::hasTwoSubjects() const
{
    // Message B's page edits one subject even when the campaign is split on subjects.
    return isSendA() && splitKind(sendSettingObject().get()) == SplitSubject;
}

void MessageHeaderObjectViewController::viewDidAppear()
{
    QElapsedTimer timer;
    timer.start();
    // Loads the panel if needed, so that both field pointers are set before they are used below.
    view();
    // The page shares one tag list with its panels: the system tags join it here.
    QStringList tokens = tokenList();
    tokens << MergeTagText::systemTokenList();
    setTokenList(tokens);
    const QStringList captions = recipientFieldCaptions(campaign().get());
    m_tokenFieldViewA->setListTokens(tokens, captions);
    m_tokenFieldViewB->setListTokens(tokens, captions);
    updateTextField();
    // Validity is worked out here as well, so it is right even if putting in the text reported no
    // change.
    updateValidity();
    QV_LOG_DEBUG("[DIAGNOSTIC] - MessageHeaderObjectViewController - viewDidAppear in %1s",
                 QString::number(double(timer.nsecsElapsed()) / 1e9, 'f', 6));
}

void MessageHeaderObjectViewController::updateTextField()
{
    const auto settings = sendSettingObject();
    Filling filling(*this);
    // Without settings the field is emptied. The guard lets the text reach the preview through
    // textDidChange but keeps it from being written back.
    m_tokenFieldViewA->setStringValue(settings ? settings->Subject() : QString());
}

void MessageHeaderObjectViewController::textDidChange(QVTokenFieldView* view)
{
    const auto campaign = this->campaign();
    // Only a user's change of a draft is written; shown values are already stored.
    const bool write = !isFilling() && isDraft(campaign.get());
    // The preview is fed even for shown values or a campaign that is no longer a draft; only the
    // write to the settings depends on the test above.
    if (view == m_tokenFieldViewA) {
        if (m_apercuViewController)
            m_apercuViewController->setSubjectA(view->stringValue());
        if (write && sendSettingObject())
            sendSettingObject()->setSubject(view->stringValue());
    } else if (view == m_tokenFieldViewB) {
        if (m_apercuViewController)
            m_apercuViewController->setSubjectB(view->stringValue());
        if (write && campaign && campaign->sendConfigurationB())
            campaign->sendConfigurationB()->setSubject(view->stringValue());
    }
    if (m_apercuViewController)
        m_apercuViewController->updateFields();
    updateValidity();
}

void MessageHeaderObjectViewController::textHasFocus(QVTokenFieldView*, bool focus)
{
    if (delegate2())
        delegate2()->objectViewHasFocus(focus);
}

QVTokenFieldView* MessageHeaderObjectViewController::getTokenFieldViewWithFocus() const
{
    // Both pointers are empty until the view is loaded; the answer is then null.
    if (m_tokenFieldViewA && m_tokenFieldViewA->controller()->inFocus())
        return m_tokenFieldViewA;
    if (m_tokenFieldViewB && m_tokenFieldViewB->controller()->inFocus())
        return m_tokenFieldViewB;
    return nullptr;
}

bool MessageHeaderObjectViewController::testIsValidViewController() const
{
    // Before loading, the panel counts as invalid. Field B needs no test of its own, because
    // loadView makes both fields. Only emptiness matters: a single space passes, and in a subject
    // split one filled field is not enough.
    if (!m_tokenFieldViewA)
        return false;
    if (hasTwoSubjects())
        return !m_tokenFieldViewA->stringValue().isEmpty() && !m_tokenFieldViewB->stringValue().isEmpty();
    return !m_tokenFieldViewA->stringValue().isEmpty();
}

void MessageHeaderObjectViewController::setFocus()
{
    if (m_tokenFieldViewA)
        m_tokenFieldViewA->controller()->setFocusOnField();
}

void MessageHeaderObjectViewController::setFocusAtEndOfTextField()
{
    if (m_tokenFieldViewA)
        m_tokenFieldViewA->controller()->setFocusAtEndOfTextField();
}

bool MessageHeaderObjectViewController::isEmpty() const
{
    // Before loading the answer is false, and text in field B counts whether or not the campaign
    // is split.
    return m_tokenFieldViewA && m_tokenFieldViewA->stringValue().isEmpty() &&
           m_tokenFieldViewB->stringValue().isEmpty();
}

void MessageHeaderObjectViewController::viewWillDisappear()
{
    CampaignRightViewController::viewWillDisappear();
    const auto campaign = this->campaign();
    // isDraft is true only for a campaign with metadata, so the lines below can use both without
    // further null tests.
    if (!isViewLoaded() || !isDraft(campaign.get()))
        return;
    const QString subjectA = m_tokenFieldViewA->stringValue();
    if (sendSettingObject())
        sendSettingObject()->setSubject(subjectA);
    // Only message A's page goes on to store subject B and the metadata's subject; B's page ends
    // here, so it cannot replace the campaign's subject with its own.
    if (!isSendA())
        return;
    if (splitKind(sendSettingObject().get()) == SplitSubject && campaign->sendConfigurationB())
        campaign->sendConfigurationB()->setSubject(m_tokenFieldViewB->stringValue());
    campaign->metadata()->setSubject(subjectA);
}
