/*
 * Builds three stacked sections of fields from the send's settings and writes the edited values
 * back. loadView() creates all of them up front and hidden; the show methods then only switch
 * visibility and tell the page through delegate2(). Edits take two routes to the settings:
 * textDidChange() stores the CC address at once, and viewWillDisappear() stores all four values.
 * Both write only while the campaign is a draft.
 */
#include "MessageHeaderAdvancedFieldsViewController.h"

#include "MessageHeaderFields.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/Separators.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/MergeTagText.h"
#include "ui/widgets/ScrollButton.h"

using namespace MessageHeaderFields;

MessageHeaderAdvancedFieldsViewController::MessageHeaderAdvancedFieldsViewController(
    const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
    Screen* campaignsViewController, bool isSendA)
    : SplittedCampaignRightViewController(store, campaign, campaignsViewController, isSendA)
{
    // Set already here, so that sendSettingObject() does not depend on the view having been
    // loaded.
    setSendSettingObject(sendSettings(campaign.get(), isSendA));
}

QWidget* MessageHeaderAdvancedFieldsViewController::loadView()
{
    auto* view = new QWidget;
    // 80 + 3 * 63 gives a height of 269, which puts the separator at 268.
    view->resize(1020, 80 + 3 * SectionHeight);
    m_titleView = label(view, QStringLiteral("UcCampHeader_AdvancedFields"), 40, true);
    m_titleView->setGeometry(20, 8, 600, 24);
    // Looked up again before the config methods run, since they fill their fields from
    // sendSettingObject().
    setSendSettingObject(sendSettings(campaign().get(), isSendA()));
    m_ccView = new QWidget(view);
    // The first number is the section's bottom edge: 125 - 63 puts the top at 62. The other two
    // start at 130 and 188 in the same way.
    m_ccView->setGeometry(0, 125 - SectionHeight, 1020, SectionHeight);
    configCarbonCopy(m_ccView);
    m_companyView = new QWidget(view);
    m_companyView->setGeometry(0, 193 - SectionHeight, 1020, SectionHeight);
    configCompany(m_companyView);
    m_priorityView = new QWidget(view);
    m_priorityView->setGeometry(0, 251 - SectionHeight, 1020, SectionHeight);
    configPriority(m_priorityView);
    // Matches the three hidden flags, which start as true; showSection() keeps widget and flag in
    // step from here on.
    for (QWidget* section : {m_ccView.data(), m_companyView.data(), m_priorityView.data()})
        section->hide();
    m_horizontalSeparator = new HorizontalSeparator(view);
    m_horizontalSeparator->setGeometry(0, view->height() - 1, 1020, 1);
    return view;
}

void MessageHeaderAdvancedFieldsViewController::configCarbonCopy(QWidget* parent)
{
    const QStringList captions = recipientFieldCaptions(campaign().get());
    // The address field gets its own list, the system tokens plus the e-mail tag, where the name
    // and company fields get tokenList().
    QStringList mailTags = MergeTagText::systemTokenList();
    mailTags << emailTag();
    const auto settings = sendSettingObject();
    // Lives until the method returns; textDidChange() tests isFilling(), so that filling the field
    // is not taken for typing and written back to the settings.
    Filling filling(*this);

    m_adressCCTitle = label(parent, QStringLiteral("UcCampHeader_CC"), 253);
    m_adressCCTitle->setGeometry(20, 6, 400, 18);
    m_adressCCTokenFieldView =
        tokenField(parent, {QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader")}, mailTags, captions);
    m_adressCCTokenFieldView->controller()->setMessage(1, Strings::text(QStringLiteral("Campaign_EmailCC_Mandatory")));
    m_adressCCTokenFieldView->controller()->setMessage(2,
                                                       Strings::text(QStringLiteral("Campaign_EmailAddress_Invalid")));
    m_adressCCTokenFieldView->controller()->tokenField()->setEmailFormat(true);
    m_adressCCTokenFieldView->startWithCampaign(captions);
    m_adressCCTokenFieldView->setGeometry(20, 24, 475, 32);
    if (settings && !settings->EmailCC().isEmpty())
        m_adressCCTokenFieldView->setStringValue(settings->EmailCC());
    // Attached after the stored value is set, so the panel is not called back for that first fill.
    m_adressCCTokenFieldView->setDelegate(this);

    m_nameCCTitle = label(parent, QStringLiteral("UcCampHeader_CCName"), 253);
    m_nameCCTitle->setGeometry(511, 6, 400, 18);
    // The name field offers symbols as well as recipient fields, and textHasFocus() reports its
    // focus through a separate call for the same reason.
    m_nameCCTokenFieldView = tokenField(parent,
                                        {QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSymbolHeader"),
                                         QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader")},
                                        tokenList(), captions);
    m_nameCCTokenFieldView->setGeometry(513, 24, 475, 32);
    if (settings && !settings->AliasCC().isEmpty())
        m_nameCCTokenFieldView->setStringValue(settings->AliasCC());
    m_nameCCTokenFieldView->setDelegate(this);
}

void MessageHeaderAdvancedFieldsViewController::configCompany(QWidget* parent)
{
    const QStringList captions = recipientFieldCaptions(campaign().get());
    const auto settings = sendSettingObject();
    Filling filling(*this);
    m_companyTitle = label(parent, QStringLiteral("UcCampHeader_CompanyField"), 253);
    m_companyTitle->setGeometry(20, 6, 400, 18);
    m_companyTokenFieldView =
        tokenField(parent, {QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader")}, tokenList(), captions);
    m_companyTokenFieldView->setGeometry(20, 24, 968, 32);
    // An empty stored value is skipped and the field stays as it was created.
    if (settings && !settings->Company().isEmpty())
        m_companyTokenFieldView->setStringValue(settings->Company());
    m_companyTokenFieldView->setDelegate(this);
}

void MessageHeaderAdvancedFieldsViewController::configPriority(QWidget* parent)
{
    m_priorityTitle = label(parent, QStringLiteral("UcCampHeader_PriorityField"), 253);
    m_priorityTitle->setGeometry(20, 6, 400, 18);
    m_priorityScrollButton = new ScrollButton(parent);
    m_priorityScrollButton->setAutoresizing(false);
    m_priorityScrollButton->setDynamicTitle(true);
    m_priorityScrollButton->setGeometry(20, 26, 968, 28);
    KeyedValues<AttributedString> titles;
    const char* keys[] = {"PriorityEnum_LOW", "PriorityEnum_NORMAL", "PriorityEnum_HIGH"};
    // The menu key is the index in the array, and the same number is what the settings store: 0
    // for low, 1 for normal, 2 for high.
    for (int key = 0; key < 3; ++key)
        titles.insert(key, FontManager::styledText(Strings::text(QString::fromLatin1(keys[key])), 240));
    m_priorityScrollButton->setMenuTitles(titles, QVariantList{0, 1, 2});
    const auto settings = sendSettingObject();
    // Read as a QVariant because an unset priority must be told apart from a stored 0, which means
    // low.
    const QVariant stored = settings ? settings->value(QStringLiteral("Priority")) : QVariant();
    // A stored 2 selects the high entry; a missing or null value, or a key the menu cannot select,
    // falls back to the first entry.
    if (stored.isValid() && !stored.isNull() && m_priorityScrollButton->couldSelectItemWithKey(stored.toLongLong()))
        m_priorityScrollButton->selectItemWithKey(stored.toLongLong());
    else
        m_priorityScrollButton->selectFirstKey();
}

void MessageHeaderAdvancedFieldsViewController::viewDidAppear()
{
    view();
    const QStringList captions = recipientFieldCaptions(campaign().get());
    // The captions are read from the campaign again at each appearance, so that the fields offer
    // its current recipient fields and not those from load time.
    for (QVTokenFieldView* field :
         {m_adressCCTokenFieldView.data(), m_nameCCTokenFieldView.data(), m_companyTokenFieldView.data()})
        field->setListTokens(tokenList(), captions);
    updateView();
    updateValidity();
}

void MessageHeaderAdvancedFieldsViewController::updateView()
{
    // Needs a loaded view, since the field pointers are used without a null check.
    for (QVTokenFieldView* field :
         {m_adressCCTokenFieldView.data(), m_nameCCTokenFieldView.data(), m_companyTokenFieldView.data()})
        field->controller()->tokenField()->setUnselectedBorder();
}

// Common part of the three show methods. hiddenState refers to the caller's flag and is updated
// before the delegate is told, so a layout run from viewResizing() reads the new state through
// isHidden() and its companions.
void MessageHeaderAdvancedFieldsViewController::showSection(QWidget* section, bool& hiddenState, bool hidden)
{
    view();
    hiddenState = hidden;
    section->setVisible(!hidden);
    updateView();
    if (delegate2())
        delegate2()->viewResizing(view());
}

void MessageHeaderAdvancedFieldsViewController::showCopieCarbone(bool hidden)
{
    showSection(m_ccView, m_ccHidden, hidden);
}

void MessageHeaderAdvancedFieldsViewController::showSociete(bool hidden)
{
    showSection(m_companyView, m_companyHidden, hidden);
}

void MessageHeaderAdvancedFieldsViewController::showPriority(bool hidden)
{
    showSection(m_priorityView, m_priorityHidden, hidden);
}

void MessageHeaderAdvancedFieldsViewController::textDidChange(QVTokenFieldView* view)
{
    // Changes in the name and company fields are not handled here; their text reaches the settings
    // in viewWillDisappear().
    if (view != m_adressCCTokenFieldView)
        return;
    if (!isFilling() && isDraft(campaign().get()) && sendSettingObject())
        sendSettingObject()->setEmailCC(view->stringValue());
    // Runs even when nothing was stored, so the validity also follows changes made while filling
    // or outside a draft.
    updateValidity();
}

void MessageHeaderAdvancedFieldsViewController::textHasFocus(QVTokenFieldView* view, bool focus)
{
    if (!delegate2())
        return;
    // Both company and CC address fields take the second branch; only the name field has the
    // symbols header in its menu.
    if (view == m_nameCCTokenFieldView)
        delegate2()->nameFieldWithSymbolsHasFocused(focus);
    else
        delegate2()->fieldWithSymbolsHasFocused(focus);
}

QVTokenFieldView* MessageHeaderAdvancedFieldsViewController::getTokenFieldViewWithFocus() const
{
    for (QVTokenFieldView* field :
         {m_adressCCTokenFieldView.data(), m_nameCCTokenFieldView.data(), m_companyTokenFieldView.data()}) {
        // The pointers are null before the view is loaded, in which case the answer is simply that
        // no field has focus.
        if (field && field->controller()->inFocus())
            return field;
    }
    return nullptr;
}

bool MessageHeaderAdvancedFieldsViewController::testIsValidViewController() const
{
    // A hidden CC section cannot block the page, whatever text its field holds. Once it is shown
    // the address must be valid, and without a loaded field the answer is false.
    if (m_ccHidden)
        return true;
    return m_adressCCTokenFieldView && StringEmailAddress::isValidEmailAddress(m_adressCCTokenFieldView->stringValue());
}

void MessageHeaderAdvancedFieldsViewController::viewWillDisappear()
{
    SplittedCampaignRightViewController::viewWillDisappear();
    const auto settings = sendSettingObject();
    // The view may never have been loaded, and then there are no fields to read; storing is also
    // skipped outside a draft or without settings.
    if (!isViewLoaded() || !isDraft(campaign().get()) || !settings)
        return;
    // All four values are written without looking at the hidden flags, so text in a hidden section
    // is stored too. The CC address is included although textDidChange() stores it while typing.
    settings->setEmailCC(m_adressCCTokenFieldView->stringValue());
    settings->setAliasCC(m_nameCCTokenFieldView->stringValue());
    settings->setCompany(m_companyTokenFieldView->stringValue());
    settings->setPriority(m_priorityScrollButton->selectedKey().toLongLong());
}
