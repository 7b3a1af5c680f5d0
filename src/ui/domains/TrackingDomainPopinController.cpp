/*
 * Shows the choice between default and dedicated domains as a popin and reports the outcome to a
 * callback. The rules and the selection live in the TrackingDomainChoice it owns; the widgets are
 * redrawn from it after a change, never the other way round. The view is built first, then given
 * its texts, and refreshPanel brings radios, panels, height and buttons in line with the mode.
 * Confirming saves and calls back with 1 or -1, while the other ways out shown here drop the
 * callback.
 */
#include "TrackingDomainPopinController.h"

#include "core/DateManager.h"
#include "core/Strings.h"
#include "graphics/ImageColor.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QRadioButton>

namespace {

constexpr int Width = 620;
constexpr int ChoiceHeight = 150;
constexpr int DedicatedHeight = 130;
constexpr int StripHeight = 60;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// Only validity 1 gets the green check, the one state that can be confirmed. 2 and 3 get the red
// cross, and any other code the check in grey, so an unknown code never looks valid.
QImage stateIcon(qint64 validity)
{
    if (validity == 1)
        return ImageColor::colorizedToGreen(KitImages::imageNamed(QStringLiteral("check")));
    if (validity == 2 || validity == 3)
        return ImageColor::colorizedToRed(KitImages::imageNamed(QStringLiteral("roundcross")));
    return ImageColor::colorizedToGrey(KitImages::imageNamed(QStringLiteral("check")));
}

// Passed and Soon share one style and differ in wording; Soon and Later share the wording and
// differ in style.
AttributedString expiryTitle(const TrackingDomainChoice::Item& item)
{
    using Expiry = TrackingDomainChoice::Expiry;
    switch (item.expiry) {
    case Expiry::Passed:
        return FontManager::styledText(text("UcSettingsDomainsHome_ExpireDomainExpired").arg(item.expiryText), 224);
    case Expiry::Soon:
        return FontManager::styledText(text("UcSettingsDomainsHome_ExpireDomain").arg(item.expiryText), 224);
    case Expiry::Later:
        return FontManager::styledText(text("UcSettingsDomainsHome_ExpireDomain").arg(item.expiryText), 227);
    case Expiry::None:
        break;
    }
    // A domain without an expiry still gets a right title, a single space, so each row has an
    // entry in all the maps of the menu.
    return FontManager::styledText(QStringLiteral(" "), 227);
}

// The frame is relative to the parent, which also owns and deletes the label.
StyledLabel* label(QWidget* parent, const QString& name, const QRect& frame)
{
    auto* made = new StyledLabel(parent);
    made->setObjectName(name);
    made->setGeometry(frame);
    return made;
}

} // namespace

// The navigator is kept by reference, so it has to outlive the popin.
TrackingDomainPopinController::TrackingDomainPopinController(Navigator& navigator,
                                                             std::unique_ptr<TrackingDomainChoice> choice,
                                                             Chosen chosen)
    : PopinContentController(Strings::text(QStringLiteral("UcCampTrackingDomainSelection_Title")))
    , m_navigator(navigator)
    , m_choice(std::move(choice))
    , m_chosen(std::move(chosen))
{
}

TrackingDomainPopinController::~TrackingDomainPopinController() = default;

std::shared_ptr<TrackingDomainPopinController> TrackingDomainPopinController::open(
    Navigator& navigator, const AccountContext& context, const std::shared_ptr<CampaignManager>& campaign,
    Chosen chosen)
{
    // Without a store manager the list is empty, and the dedicated mode then shows the panel for
    // accounts with no domain. The list is taken once: domains added later don't appear in an open
    // popin.
    const QList<std::shared_ptr<Domain>> domains =
        context.storeManager ? context.storeManager->domains() : QList<std::shared_ptr<Domain>>();
    const QTimeZone zone = context.clock ? context.clock->userTimeZone() : QTimeZone::utc();
    auto choice = std::make_unique<TrackingDomainChoice>(campaign, domains, context.mainMetadata,
                                                         QDateTime::currentDateTimeUtc(), zone);
    auto popin = create<TrackingDomainPopinController>(navigator, std::move(choice), std::move(chosen));
    navigator.showPopin(popin);
    return popin;
}

QWidget* TrackingDomainPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("TrackingDomainPopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    // Both radios have the same parent, so Qt makes them exclude each other.
    m_defaultRadio = new QRadioButton(view);
    m_defaultRadio->setObjectName(QStringLiteral("trackingDomainDefault"));
    m_defaultRadio->setGeometry(30, 24, 260, 28);
    m_dedicatedRadio = new QRadioButton(view);
    m_dedicatedRadio->setObjectName(QStringLiteral("trackingDomainDedicated"));
    m_dedicatedRadio->setGeometry(Width / 2 + 10, 24, 260, 28);
    m_defaultInfo = label(view, QStringLiteral("trackingDomainDefaultInfo"), QRect(30, 56, Width / 2 - 50, 80));
    m_dedicatedInfo =
        label(view, QStringLiteral("trackingDomainDedicatedInfo"), QRect(Width / 2 + 10, 56, Width / 2 - 40, 80));
    // Uses clicked, which setChecked does not emit; refreshPanel can therefore set the radios
    // without coming back here.
    connect(m_defaultRadio, &QRadioButton::clicked, this, [this] { changeMode(TrackingDomainChoice::DefaultDomains); });
    connect(m_dedicatedRadio, &QRadioButton::clicked, this,
            [this] { changeMode(TrackingDomainChoice::DedicatedDomain); });

    m_selectionView = new QWidget(view);
    m_selectionView->setObjectName(QStringLiteral("trackingDomainSelection"));
    m_selectionView->setGeometry(0, ChoiceHeight, Width, DedicatedHeight);
    m_selectionTitle =
        label(m_selectionView, QStringLiteral("trackingDomainSelectTitle"), QRect(30, 10, Width - 60, 24));
    m_domainMenu = new ScrollButton(m_selectionView);
    m_domainMenu->setObjectName(QStringLiteral("trackingDomainMenu"));
    m_domainMenu->setDynamicTitle(true);
    m_domainMenu->setDelegate(this);
    m_domainMenu->setGeometry(30, 44, Width - 60, 32);

    // Occupies the same rectangle as the selection panel; refreshPanel shows at most one of the
    // two.
    m_noDomainView = new QWidget(view);
    m_noDomainView->setObjectName(QStringLiteral("trackingDomainNone"));
    m_noDomainView->setGeometry(0, ChoiceHeight, Width, DedicatedHeight);
    m_noDomainTitle = label(m_noDomainView, QStringLiteral("trackingDomainNoneTitle"), QRect(30, 10, Width - 60, 48));
    m_settingsButton = PopinButtons::makeDismissButton(m_noDomainView);
    m_settingsButton->setObjectName(QStringLiteral("trackingDomainSettings"));
    m_settingsButton->setGeometry(30, 64, 220, 30);
    connect(m_settingsButton, &QAbstractButton::clicked, this, &TrackingDomainPopinController::actionGoToSettings);

    // The strip and its buttons get no geometry here, because their place depends on the mode;
    // refreshPanel finds the strip by this object name, so the two strings must stay equal.
    auto* strip = new PopinButtonStrip(view);
    strip->setObjectName(QStringLiteral("trackingDomainFooter"));
    m_cancelButton = PopinButtons::makeDismissButton(strip);
    m_cancelButton->setObjectName(QStringLiteral("trackingDomainCancel"));
    m_okButton = PopinButtons::makeConfirmButton(strip);
    m_okButton->setObjectName(QStringLiteral("trackingDomainOK"));
    connect(m_okButton, &QAbstractButton::clicked, this, &TrackingDomainPopinController::actionOK);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &TrackingDomainPopinController::actionCancel);
    // The height of the dedicated mode, 150 + 130 + 60 = 340; refreshPanel corrects it for the
    // default mode.
    view->resize(Width, ChoiceHeight + DedicatedHeight + StripHeight);
    return view;
}

void TrackingDomainPopinController::setUpAfterLoad()
{
    m_defaultRadio->setText(text("UcCampTrackingDomainSelection_DefaultDomain"));
    m_dedicatedRadio->setText(text("UcCampTrackingDomainSelection_DedicatedDomain"));
    m_defaultInfo->setAttributedStringValue(
        FontManager::styledText(text("UcCampTrackingDomainSelection_DefaultDomain_Info"), 310));
    m_dedicatedInfo->setAttributedStringValue(
        FontManager::styledText(text("UcCampTrackingDomainSelection_DedicatedDomain_Info"), 310));
    m_selectionTitle->setAttributedStringValue(
        FontManager::styledText(text("UcCampTrackingDomainSelection_DedicatedDomain_Select"), 253));
    m_noDomainTitle->setAttributedStringValue(
        FontManager::styledText(text("UcCampTrackingDomainSelection_NoDedicatedDomain"), 2503));
    m_settingsButton->setAttributedTitle(
        FontManager::styledText(text("UcCampTrackingDomainSelection_GoToSettings"), 2404));
    // The button is hidden where the navigator can't open the domain settings, as it would lead
    // nowhere.
    m_settingsButton->setVisible(m_navigator.canOpen(Navigator::Destination::DomainSettings));
    m_okButton->setAttributedTitle(FontManager::styledText(text("UcCampTrackingDomainSelection_BtnOk"), 97));
    m_cancelButton->setAttributedTitle(FontManager::styledText(text("UcCampTrackingDomainSelection_BtnCancel"), 98));
    // Comes last in the set-up and gives the view its first real state, since loadView leaves both
    // panels and the footer unadjusted.
    refreshPanel();
}

void TrackingDomainPopinController::refreshPanel()
{
    const bool dedicated = m_choice->mode() == TrackingDomainChoice::DedicatedDomain;
    // Qt ignores unchecking the checked radio of an exclusive pair, so this line alone may do
    // nothing; checking the other one below then clears it.
    m_defaultRadio->setChecked(!dedicated);
    m_dedicatedRadio->setChecked(dedicated);
    // The default mode leaves out the middle panel: 150 + 60 = 210 instead of 340. The strip then
    // starts at 150 instead of 280.
    const int height = ChoiceHeight + (dedicated ? DedicatedHeight : 0) + StripHeight;
    m_selectionView->setVisible(dedicated && m_choice->hasDomains());
    m_noDomainView->setVisible(dedicated && !m_choice->hasDomains());
    if (dedicated && m_choice->hasDomains())
        fillDomainMenu();
    QWidget* root = view();
    root->resize(Width, height);
    if (auto* strip = root->findChild<PopinButtonStrip*>(QStringLiteral("trackingDomainFooter"))) {
        strip->setGeometry(0, height - StripHeight, Width, StripHeight);
        m_okButton->setGeometry(Width - 120, 15, 100, 30);
        m_cancelButton->setGeometry(Width - 230, 15, 100, 30);
    }
    m_okButton->setEnabled(m_choice->canConfirm());
    // Called once the root has its new size, so that the container can follow it.
    updateContainerView();
}

void TrackingDomainPopinController::fillDomainMenu()
{
    // The three maps are keyed by the domain's uid, and the key list carries the sorted order of
    // items().
    KeyedValues<AttributedString> titles;
    KeyedValues<AttributedString> rightTitles;
    KeyedValues<QImage> icons;
    QVariantList keys;
    for (const TrackingDomainChoice::Item& item : m_choice->items()) {
        AttributedString title = FontManager::styledText(item.key, 2301);
        if (item.isDefault)
            title.append(
                FontManager::styledText(QStringLiteral(" ( %1 )").arg(text("UcCampPageProperties_DefaultValue")), 215));
        titles.insert(item.key, title);
        rightTitles.insert(item.key, expiryTitle(item));
        icons.insert(item.key, stateIcon(item.validity));
        keys.append(item.key);
    }
    m_domainMenu->setMenuTitles(titles, rightTitles, keys, icons);
    // Selects after the rows are set, because the key has to name a row of the new menu.
    m_domainMenu->selectItemWithKey(m_choice->selectedKey());
}

void TrackingDomainPopinController::changeMode(TrackingDomainChoice::Mode mode)
{
    // Clicking the radio already chosen must not reach setMode, which would replace the domain the
    // user picked with the preselected one.
    if (mode != m_choice->mode())
        m_choice->setMode(mode);
    refreshPanel();
}

void TrackingDomainPopinController::selectDomain(const QString& key)
{
    m_choice->select(key);
    // Reads the key back from the choice instead of using the argument: if the choice refused it,
    // the menu returns to the domain still selected.
    m_domainMenu->selectItemWithKey(m_choice->selectedKey());
    // A domain that isn't valid can be selected and seen in the menu, but it disables OK.
    m_okButton->setEnabled(m_choice->canConfirm());
}

void TrackingDomainPopinController::selectedItem(ScrollButton* button)
{
    selectDomain(button->selectedKey().toString());
}

void TrackingDomainPopinController::actionOK()
{
    // Holds a reference to the popin until the end of the method, as m_chosen is still read after
    // close() and closing may release the last other owner.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    // Saves before closing. The popin closes after a failed save too, so the -1 is how the caller
    // learns of it.
    const int result = m_choice->save() ? 1 : -1;
    close();
    // Empties the member before the call, so the callback can't run a second time through this
    // popin; an unset callback is skipped.
    if (Chosen chosen = std::exchange(m_chosen, nullptr))
        chosen(result);
}

void TrackingDomainPopinController::actionCancel()
{
    // Cancelling reports nothing: the callback is dropped before closing and no result is sent.
    m_chosen = nullptr;
    close();
}

void TrackingDomainPopinController::actionGoToSettings()
{
    // Keeps the popin alive past close(), since m_navigator is read afterwards. The callback is
    // dropped as for a cancel, and the choice made so far is not saved.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    m_chosen = nullptr;
    close();
    // From a campaign: the settings offer the way back to it.
    m_navigator.open(Navigator::Destination::DomainSettings, true);
}
