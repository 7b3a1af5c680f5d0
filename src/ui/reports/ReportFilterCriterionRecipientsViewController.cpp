/*
 * Edits one recipients criterion as a row of menus and text fields. setUp fills the controls from
 * the criterion, selectedItem rebuilds whatever depends on the menu just changed, and
 * saveCriterion writes the controls back into the same shared object. The kind decides everything
 * else: which items the operation menu holds, which fields are visible and which operands are
 * stored. Changes are only announced to the delegate; apart from the kind and And/Or, which are
 * stored at once, the values reach the criterion when saveCriterion is called.
 */
#include "ReportFilterCriterionRecipientsViewController.h"

#include "core/Strings.h"
#include "countries/CountriesStates.h"
#include "statistics/ActivityGlobalEntities.h"
#include "statistics/ReportRecipientsFilter.h"
#include "ui/kit/FontManager.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

using Kind = ReportCriterionKind;

constexpr int kSpacing = 10;
constexpr int kControlHeight = 24;
// The key of the single item of a menu with nothing to choose.
const QString NoChoiceKey = QStringLiteral("__NO_CHOICE");

// Indexed by kind code, so the order is fixed and a new kind goes at the end: code 18 gives
// LINKKIND.
const char* const KindNames[] = {"EMAIL",         "LINK",           "LINKCATEGORY", "CAMPAIGN", "CAMPAIGN_RECEIVED",
                                 "INTEGER_CLICK", "INTEGER_OPEN",   "LIST",         "NOTLINK",  "NOTLINKCATEGORY",
                                 "NOTCAMPAIGN",   "BOUNCE",         "NOTBOUNCE",    "ABUSE",    "NOTABUSE",
                                 "UNSUBSCRIBE",   "NOTUNSUBSCRIBE", "MAP",          "LINKKIND"};

// The position plus one is the stored operation, Equal being 1 and Finish 5; reordering would
// change the meaning of saved criteria.
const QStringList StringActions{
    QStringLiteral("FilterStringAction_Equal"), QStringLiteral("FilterStringAction_Different"),
    QStringLiteral("FilterStringAction_Begin"), QStringLiteral("FilterStringAction_Contain"),
    QStringLiteral("FilterStringAction_Finish")};
// Numbered from 1 like the text actions. Between is therefore 7, the value setUp and selectedItem
// test to show the second field.
const QStringList NumberActions{
    QStringLiteral("FilterIntAction_Equal"),    QStringLiteral("FilterIntAction_Different"),
    QStringLiteral("FilterIntAction_Superior"), QStringLiteral("FilterIntAction_SuperiorEqual"),
    QStringLiteral("FilterIntAction_Inferior"), QStringLiteral("FilterIntAction_InferiorEqual"),
    QStringLiteral("FilterIntAction_Between")};

AttributedString menuTitle(const QString& text)
{
    return FontManager::styledText(text, 230);
}

bool isNumberKind(qint64 kind)
{
    return kind == qint64(Kind::IntegerClick) || kind == qint64(Kind::IntegerOpen);
}

bool isCampaignKind(qint64 kind)
{
    // The range relies on consecutive codes, from NOTCAMPAIGN to NOTUNSUBSCRIBE in the order of
    // KindNames.
    return kind == qint64(Kind::Campaign) || kind == qint64(Kind::CampaignReceived) ||
           (kind >= qint64(Kind::NotCampaign) && kind <= qint64(Kind::NotUnsubscribe));
}

// Kinds whose operand is chosen in the operation menu.
bool isMenuKind(qint64 kind)
{
    // Email and number kinds are left out because their operand is typed, and the map because its
    // country and region take two menus. The bounds keep unknown codes out.
    return kind != qint64(Kind::Email) && !isNumberKind(kind) && kind != qint64(Kind::Map) && kind >= 0 &&
           kind <= qint64(Kind::LinkKind);
}

QPushButton* makeButton(const QString& title, QWidget* parent, bool checkable)
{
    auto* button = new QPushButton(title, parent);
    button->setCheckable(checkable);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(kControlHeight);
    return button;
}

int textWidth(const QWidget* widget, const QString& text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

} // namespace

ReportFilterCriterionRecipientsViewController::ReportFilterCriterionRecipientsViewController(
    ReportFilterChoices choices, QWidget* parent)
    : QWidget(parent)
    , m_choices(std::move(choices))
    , m_criterion(std::make_shared<ActivityGlobalFilterStatCriterionEntity>())
{
    setObjectName(QStringLiteral("ReportFilterCriterionRecipientsViewController"));
    // The widget is still hidden, so Qt holds the resize event back until it is shown. This
    // matters because refreshContent uses child controls that do not exist yet.
    resize(900, kRowHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(226, 226, 226));
    setPalette(palette);

    m_andButton = makeButton(Strings::text(QStringLiteral("UcListContacts_FilterAnd")), this, true);
    m_andButton->setObjectName(QStringLiteral("criterionAnd"));
    m_orButton = makeButton(Strings::text(QStringLiteral("UcListContacts_FilterOr")), this, true);
    m_orButton->setObjectName(QStringLiteral("criterionOr"));
    m_removeButton = makeButton(QStringLiteral("✕"), this, false);
    m_removeButton->setObjectName(QStringLiteral("criterionRemove"));
    m_removeButton->setToolTip(Strings::text(QStringLiteral("UcListContacts_FilterRemoveCriterion")));
    m_kindMenu = new ScrollButton(this);
    m_kindMenu->setObjectName(QStringLiteral("criterionKind"));
    m_operationMenu = new ScrollButton(this);
    m_operationMenu->setObjectName(QStringLiteral("criterionOperation"));
    m_statesMenu = new ScrollButton(this);
    m_statesMenu->setObjectName(QStringLiteral("criterionStates"));
    for (ScrollButton* menu : {m_kindMenu, m_operationMenu, m_statesMenu}) {
        menu->setDynamicTitle(true);
        menu->setCloseAfterSelection(true);
        menu->setFrame(QRectF(0, 0, 160, kControlHeight));
        // A choice in any of the three menus arrives in selectedItem, which tells them apart by
        // pointer.
        menu->setDelegate(this);
    }
    m_fromLabel = new QLabel(Strings::text(QStringLiteral("UcStatAllRecipients_FilterFrom")), this);
    m_andLabel = new QLabel(Strings::text(QStringLiteral("UcListContacts_FilterBetweenAnd")), this);
    m_primaryField = new QLineEdit(this);
    m_primaryField->setObjectName(QStringLiteral("criterionPrimaryOperand"));
    m_secondaryField = new QLineEdit(this);
    m_secondaryField->setObjectName(QStringLiteral("criterionSecondaryOperand"));
    for (QLineEdit* field : {m_primaryField, m_secondaryField}) {
        field->resize(220, kControlHeight);
        field->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: rgb(100, 100, 100); "
                                            "border: 1px solid rgb(200, 200, 200); }"));
        // textEdited fires for the user's typing only, so the setText and clear calls in this
        // class do not announce a change.
        connect(field, &QLineEdit::textEdited, this, [this] { criterionIsUpdating(); });
    }
    connect(m_andButton, &QPushButton::clicked, this, [this] { actionSwitchAndOr(m_andButton); });
    connect(m_orButton, &QPushButton::clicked, this, [this] { actionSwitchAndOr(m_orButton); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { actionRemove(); });
}

ReportFilterCriterionRecipientsViewController::~ReportFilterCriterionRecipientsViewController() = default;

QString ReportFilterCriterionRecipientsViewController::kindCaptionKey(qint64 kind)
{
    // Checked before the table is indexed; a negative code or one past the end has no caption.
    if (kind < 0 || kind >= qint64(std::size(KindNames)))
        return {};
    return QStringLiteral("StatFilterTypeEnum_") + QLatin1String(KindNames[kind]);
}

void ReportFilterCriterionRecipientsViewController::setFilterStatCriterionEntity(Criterion criterion)
{
    // A null criterion is ignored, so m_criterion always points to an entity and is used elsewhere
    // without a check.
    if (!criterion)
        return;
    m_criterion = std::move(criterion);
    // Makes the next setUp restore the stored operands instead of starting with empty fields.
    m_needInitData = true;
}

qint64 ReportFilterCriterionRecipientsViewController::kind() const
{
    return m_criterion->Kind();
}

QList<qint64> ReportFilterCriterionRecipientsViewController::offeredKinds() const
{
    // The order here is the menu's order, not the numeric one. With one campaign it is 0, 1, 2,
    // 18, 3, 5, 7 to 17; with two or more, 4 and 6 come in between 3 and 5.
    QList<qint64> kinds{0, 1, 2, 18, 3};
    if (hasCampaignChoice())
        kinds << 4 << 6;
    kinds << 5;
    for (qint64 code = 7; code <= 17; ++code)
        kinds << code;
    return kinds;
}

void ReportFilterCriterionRecipientsViewController::setUp()
{
    // Tests the raw value, because a missing operator and a stored 0 (And) must be told apart
    // before the default is written.
    if (m_criterion->value(QStringLiteral("Operator")).isNull())
        m_criterion->setOperator(0);
    m_primaryField->setText(m_needInitData ? m_criterion->PrimaryOperand() : QString());
    m_secondaryField->setText(m_needInitData ? m_criterion->SecondaryOperand() : QString());
    // Comes before initPrimaryOperation, which reads the kind: a criterion without one gets kind 0
    // here.
    updateKind();
    m_orButton->setChecked(m_criterion->Operator() == 1);
    m_andButton->setChecked(m_criterion->Operator() != 1);
    m_andButton->setFixedWidth(textWidth(m_andButton, m_andButton->text()) + 20);
    m_orButton->setFixedWidth(textWidth(m_orButton, m_orButton->text()) + 20);
    // The optional controls are hidden before initPrimaryOperation, as it shows the region menu
    // for a map; hiding them afterwards would undo that.
    m_statesMenu->hide();
    m_secondaryField->hide();
    m_andLabel->hide();
    initPrimaryOperation(m_needInitData);
    // initPrimaryOperation has preselected a country without looking at the saved one. The saved
    // country is selected first and the regions rebuilt from it, since a region can only be found
    // in its own country's list. A country or region no longer offered leaves the preselected item
    // in place.
    if (m_needInitData && kind() == qint64(Kind::Map)) {
        const QString country = m_criterion->PrimaryOperand();
        if (m_operationMenu->couldSelectItemWithKey(country))
            m_operationMenu->selectItemWithKey(country);
        updateStatesWithCountryCode(m_operationMenu->selectedKey().toString());
        const QString state = m_criterion->SecondaryOperand();
        if (m_statesMenu->couldSelectItemWithKey(state))
            m_statesMenu->selectItemWithKey(state);
        m_statesMenu->show();
    }
    // A restored Between needs its second field back, which was hidden above.
    if (isNumberKind(kind()) && m_operationMenu->selectedKey().toInt() == 7) {
        m_andLabel->show();
        m_secondaryField->show();
    }
    // From here on the row counts as filled; another setUp without a new criterion would empty
    // both text fields.
    m_needInitData = false;
    refreshContent();
}

void ReportFilterCriterionRecipientsViewController::updateKind()
{
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const qint64 code : offeredKinds()) {
        keys.append(code);
        titles.insert(code, menuTitle(Strings::text(kindCaptionKey(code))));
    }
    m_kindMenu->setMenuTitles(titles, keys);
    if (m_criterion->value(QStringLiteral("Kind")).isNull() || !m_kindMenu->couldSelectItemWithKey(kind())) {
        // Kind 0 is also the first kind offered, so the criterion and the menu agree after
        // selectFirstKey.
        if (m_criterion->value(QStringLiteral("Kind")).isNull())
            m_criterion->setKind(0);
        // A kind this report does not offer keeps its row; the menu shows the first kind.
        m_kindMenu->selectFirstKey();
    } else {
        m_kindMenu->selectItemWithKey(kind());
    }
}

// Builds the operation menu's items for the current kind and, on the way, sets the visibility of
// the "from" label and the first text field. An empty list means that the kind has nothing to
// choose and needs no menu.
QList<ReportFilterCriterionRecipientsViewController::Item> ReportFilterCriterionRecipientsViewController::
    titlesForPrimaryOperation()
{
    m_fromLabel->hide();
    m_primaryField->hide();
    const qint64 code = kind();
    QList<Item> items;
    // With oneByText the first entry of a name supplies the key: links 3 and 7, both in "News",
    // give one item with key 3. A list without entries gets a placeholder, so the menu still has
    // something to show.
    const auto fromLookups = [&items](const ReportLookupEntries& entries, const char* placeholder, bool oneByText) {
        QSet<QString> seen;
        for (const ReportLookupEntry& entry : entries) {
            // Categories are matched by name: one item per name.
            if (oneByText && seen.contains(entry.text))
                continue;
            seen.insert(entry.text);
            items.append({entry.key, entry.text});
        }
        if (items.isEmpty())
            items.append({NoChoiceKey, Strings::text(QString::fromLatin1(placeholder))});
    };
    switch (Kind(code)) {
    case Kind::Email:
        // The key is the operation number that saveCriterion stores, hence i + 1.
        for (int i = 0; i < StringActions.size(); ++i)
            items.append({i + 1, Strings::text(StringActions.at(i))});
        m_primaryField->show();
        return items;
    case Kind::IntegerClick:
    case Kind::IntegerOpen:
        for (int i = 0; i < NumberActions.size(); ++i)
            items.append({i + 1, Strings::text(NumberActions.at(i))});
        m_primaryField->show();
        return items;
    case Kind::Link:
    case Kind::NotLink:
        fromLookups(m_choices.links, "UcStatAllRecipients_FilterNoLink", false);
        break;
    case Kind::LinkCategory:
    case Kind::NotLinkCategory:
        fromLookups(m_choices.linkCategories, "UcStatAllRecipients_FilterNoLinkCategory", true);
        break;
    case Kind::LinkKind:
        fromLookups(m_choices.linkKinds, "UcStatAllRecipients_FilterNoLinkKind", false);
        break;
    case Kind::List:
        // A QHash has no defined order; the sort at the end gives the menu a stable one.
        for (auto it = m_choices.lists.cbegin(); it != m_choices.lists.cend(); ++it)
            items.append({it.key(), it.value()});
        if (items.isEmpty())
            items.append({NoChoiceKey, Strings::text(QStringLiteral("UcStatAllRecipients_FilterNoList"))});
        break;
    case Kind::Map: {
        const CountriesStates::Table& countries = CountriesStates::allCountries();
        for (auto it = countries.cbegin(); it != countries.cend(); ++it)
            items.append({it.key(), it.value()});
        break;
    }
    default:
        if (!isCampaignKind(code))
            return {};
        // With a single campaign there is no menu; saveCriterion fills in that campaign itself.
        if (!hasCampaignChoice())
            return {};
        for (auto it = m_choices.campaignNames.cbegin(); it != m_choices.campaignNames.cend(); ++it)
            items.append({it.key(), it.value()});
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.caption < b.caption; });
        // Added after the sort so that it stays last, whatever the campaigns are called.
        items.append({ReportAllCampaignsKey, Strings::text(QStringLiteral("UcStatAllRecipients_FilterAllCampaign"))});
        // Kinds about a bounce, an abuse report or an unsubscription read "from" a campaign; the
        // campaign kinds before them do without the word.
        m_fromLabel->setVisible(code >= qint64(Kind::Bounce));
        return items;
    }
    // Literal, case-sensitive order of the captions.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.caption < b.caption; });
    return items;
}

// Fills the operation menu and preselects an item, trying in turn the stored operand, the stored
// operation, the user's country for a map, and the first item. restoring is true only when setUp
// loads a given criterion; after a change of kind the old operand is not looked at.
void ReportFilterCriterionRecipientsViewController::initPrimaryOperation(bool restoring)
{
    const QList<Item> items = titlesForPrimaryOperation();
    m_keepStoredChoice = false;
    if (items.isEmpty()) {
        m_operationMenu->setMenuTitles({}, QVariantList());
        m_operationMenu->hide();
        return;
    }
    const QVariantList keys = fillMenu(m_operationMenu, items);
    m_operationMenu->show();

    // Kept as a QVariant because a missing operation and the number 0 lead to different choices
    // below.
    const QVariant operation = m_criterion->value(QStringLiteral("PrimaryOperation"));
    // Compares as text, since operands are stored as strings while link keys are numbers: "42"
    // finds key 42.
    const auto keyWithText = [&keys](const QString& text) -> QVariant {
        for (const QVariant& key : keys) {
            if (key.toString() == text)
                return key;
        }
        return {};
    };
    if (restoring && isMenuKind(kind()) && !m_criterion->PrimaryOperand().isEmpty()) {
        // A saved menu criterion keeps its choice in its operand.
        const QVariant key = keyWithText(m_criterion->PrimaryOperand());
        if (key.isValid()) {
            m_operationMenu->selectItemWithKey(key);
            return;
        }
        // Saved category link 7, merged into the item of link 3, ends up here: the menu shows its
        // first item, but saveCriterion leaves the operand "7" alone.
        m_keepStoredChoice = true;
    }
    // Criteria made by another tab name their link or kind here; link 0 is a link.
    if (!operation.isNull() &&
        (operation.toLongLong() > 0 || (restoring && isMenuKind(kind()) && operation.toLongLong() == 0))) {
        // For email and number kinds this is the comparison itself: a stored 4 selects
        // FilterStringAction_Contain for an email.
        const QVariant key = keyWithText(QString::number(operation.toLongLong()));
        if (key.isValid()) {
            m_operationMenu->selectItemWithKey(key);
            return;
        }
        m_operationMenu->selectFirstKey();
        return;
    }
    if (kind() == qint64(Kind::Map) && !m_choices.userCountry.isEmpty() &&
        m_operationMenu->couldSelectItemWithKey(m_choices.userCountry)) {
        // The regions are rebuilt along with the country, as the region menu must match the
        // country shown.
        m_operationMenu->selectItemWithKey(m_choices.userCountry);
        updateStatesWithCountryCode(m_choices.userCountry);
        m_statesMenu->show();
        return;
    }
    m_operationMenu->selectFirstKey();
    if (kind() == qint64(Kind::Map)) {
        updateStatesWithCountryCode(m_operationMenu->selectedKey().toString());
        m_statesMenu->show();
    }
}

// The titles are looked up by key, so the separate key list carries the order of the items.
QVariantList ReportFilterCriterionRecipientsViewController::fillMenu(ScrollButton* menu, const QList<Item>& items)
{
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (const Item& item : items) {
        keys.append(item.key);
        titles.insert(item.key, menuTitle(item.caption));
    }
    menu->setMenuTitles(titles, keys);
    return keys;
}

void ReportFilterCriterionRecipientsViewController::updateStatesWithCountryCode(const QString& countryCode)
{
    QList<Item> items;
    // The underscore makes the whole country code match: "FR" takes keys starting with "FR_" but
    // none starting with "FRA_".
    const QString prefix = countryCode + QLatin1Char('_');
    const CountriesStates::Table& states = CountriesStates::allStates();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (it.key().startsWith(prefix))
            items.append({it.key(), it.value()});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.caption < b.caption; });
    // Put in front after sorting, so that selectFirstKey below starts each country on all of its
    // regions.
    items.prepend({ReportAllRegionsKey, Strings::text(QStringLiteral("UcStatAllRecipients_FilterAllTheCountry"))});
    fillMenu(m_statesMenu, items);
    m_statesMenu->selectFirstKey();
}

void ReportFilterCriterionRecipientsViewController::setIndex(int index)
{
    m_criterion->setNumOrder(index);
    if (index == 0)
        m_isFirstCriterion = true;
    refreshContent();
}

void ReportFilterCriterionRecipientsViewController::actionSwitchAndOr(QPushButton* sender)
{
    const bool isOr = sender == m_orButton;
    // Both buttons are set because a click on a checkable button toggles it: clicking the active
    // one would otherwise leave neither checked.
    m_orButton->setChecked(isOr);
    m_andButton->setChecked(!isOr);
    m_criterion->setOperator(isOr ? 1 : 0);
    criterionIsUpdating();
}

void ReportFilterCriterionRecipientsViewController::actionRemove()
{
    if (m_delegate)
        m_delegate->removeCriterion(this);
}

void ReportFilterCriterionRecipientsViewController::selectedItem(ScrollButton* button)
{
    // Everything optional is hidden first, and each branch shows again only what its choice needs.
    m_andLabel->hide();
    m_secondaryField->hide();
    m_statesMenu->hide();
    if (button == m_kindMenu) {
        // The kind is stored before the operation menu is rebuilt, because initPrimaryOperation
        // reads it from the criterion.
        m_criterion->setKind(m_kindMenu->selectedKey().toLongLong());
        initPrimaryOperation(false);
        if (kind() == qint64(Kind::Map))
            m_statesMenu->show();
        // Text typed for the previous kind does not carry over to the new one.
        m_primaryField->clear();
    } else if (button == m_operationMenu) {
        // The user has now made a choice, so saveCriterion may overwrite the stored operand.
        m_keepStoredChoice = false;
        if (isNumberKind(kind()) && m_operationMenu->selectedKey().toInt() == 7) {
            m_andLabel->show();
            m_secondaryField->clear();
            m_secondaryField->show();
        }
        if (kind() == qint64(Kind::Map)) {
            // Another country brings other regions, so an earlier region choice falls back to the
            // whole country.
            updateStatesWithCountryCode(m_operationMenu->selectedKey().toString());
            m_statesMenu->show();
        }
    } else if (button == m_statesMenu) {
        // Hidden at the top with the others, although picking a region must leave its menu on
        // screen.
        m_statesMenu->show();
    }
    // Told after the controls are shown or hidden, because saveCriterion reads the second field's
    // visibility.
    criterionIsUpdating();
    refreshContent();
}

ReportFilterCriterionRecipientsViewController::Criterion ReportFilterCriterionRecipientsViewController::saveCriterion()
{
    ActivityGlobalFilterStatCriterionEntity& row = *m_criterion;
    const QVariant chosen = m_operationMenu->selectedKey();
    // An invalid key or the placeholder item means that nothing was chosen, and link and list
    // kinds then store an empty operand.
    const bool placeholder = !chosen.isValid() || chosen.toString() == NoChoiceKey;
    const qint64 code = kind();
    // Stores a null rather than 0, which initPrimaryOperation would take for link 0 when
    // restoring.
    const auto clearOperation = [&row] { row.setValue(QStringLiteral("PrimaryOperation"), QVariant()); };
    if (code == qint64(Kind::Email) || isNumberKind(code)) {
        row.setPrimaryOperation(chosen.toLongLong());
        row.setPrimaryOperand(m_primaryField->text());
        // isVisibleTo ignores whether the row itself is on screen, so a row can be saved before it
        // is shown. Between 3 and 8 stores 7, "3" and "8"; any other comparison stores an empty
        // second operand.
        row.setSecondaryOperand(m_secondaryField->isVisibleTo(this) ? m_secondaryField->text() : QStringLiteral(""));
        return m_criterion;
    }
    // The menu shows an item the user did not pick, so nothing is written from it.
    if (m_keepStoredChoice && isMenuKind(code))
        return m_criterion;
    switch (Kind(code)) {
    case Kind::Link:
    case Kind::NotLink:
    case Kind::LinkCategory:
    case Kind::NotLinkCategory:
        clearOperation();
        row.setPrimaryOperand(placeholder ? QStringLiteral("") : chosen.toString());
        row.setSecondaryOperand(QStringLiteral(""));
        break;
    // Unlike the link kinds above, these two leave PrimaryOperation as it stands.
    case Kind::LinkKind:
    case Kind::List:
        row.setPrimaryOperand(placeholder ? QStringLiteral("") : chosen.toString());
        row.setSecondaryOperand(QStringLiteral(""));
        break;
    case Kind::Map:
        clearOperation();
        // The first operand holds the country's key and the second the region's, or
        // ReportAllRegionsKey for the whole country; setUp reads them back in the same roles.
        row.setPrimaryOperand(chosen.toString());
        row.setSecondaryOperand(m_statesMenu->selectedKey().toString());
        break;
    default:
        if (!isCampaignKind(code))
            break;
        clearOperation();
        // The menu's key, which may be ReportAllCampaignsKey, counts only if there was a choice. A
        // single campaign is stored without asking, and with none the operand stays unchanged.
        if (hasCampaignChoice())
            row.setPrimaryOperand(chosen.toString());
        else if (m_choices.campaignNames.size() == 1)
            row.setPrimaryOperand(m_choices.campaignNames.cbegin().key());
        row.setSecondaryOperand(QStringLiteral(""));
        break;
    }
    return m_criterion;
}

void ReportFilterCriterionRecipientsViewController::criterionIsUpdating()
{
    // Only announces the change; the holder fetches the values with saveCriterion.
    if (m_delegate)
        m_delegate->newValueInCriterion();
}

void ReportFilterCriterionRecipientsViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The remove button is placed from the right edge, so each new width needs a new layout.
    refreshContent();
}

// Lays the row out from left to right, giving space only to controls that are not hidden. Call it
// after changing any control's visibility, as the positions depend on it.
void ReportFilterCriterionRecipientsViewController::refreshContent()
{
    // Centres the controls: in a row 40 high, a height of 24 starts at 8.
    const int top = (height() - kControlHeight) / 2;
    int x = kSpacing;
    m_andButton->setVisible(!m_isFirstCriterion);
    m_orButton->setVisible(!m_isFirstCriterion);
    if (!m_isFirstCriterion) {
        m_andButton->move(kSpacing, top);
        // QRect::right() is the last pixel inside, so adding 1 makes the two buttons touch without
        // overlapping.
        m_orButton->move(m_andButton->geometry().right() + 1, top);
        x = m_orButton->geometry().right() + 1 + 9;
    }
    QList<QWidget*> line{m_kindMenu};
    // isHidden reports an explicit hide even while the row is not on screen; isVisible would be
    // false for every control when setUp lays out a row not yet shown.
    if (!m_fromLabel->isHidden()) {
        m_fromLabel->resize(textWidth(m_fromLabel, m_fromLabel->text()) + 5, kControlHeight);
        line << m_fromLabel;
    }
    if (!m_operationMenu->isHidden())
        line << m_operationMenu;
    if (!m_primaryField->isHidden())
        line << m_primaryField;
    if (!m_secondaryField->isHidden()) {
        // The word between the two values is laid out together with the second field, so the two
        // must be shown and hidden together.
        m_andLabel->resize(textWidth(m_andLabel, m_andLabel->text()) + 5, kControlHeight);
        line << m_andLabel << m_secondaryField;
    }
    if (!m_statesMenu->isHidden())
        line << m_statesMenu;
    for (QWidget* control : line) {
        // A control of another height is centred on the same line. One 160 wide at x = 10 puts the
        // next at 180.
        control->move(x, top + (kControlHeight - control->height()) / 2);
        x += control->width() + kSpacing;
    }
    m_removeButton->setFixedWidth(kControlHeight);
    // Stays at the right edge whatever the line holds: at a width of 900 it starts at 866.
    m_removeButton->move(width() - kSpacing - kControlHeight, top);
}
