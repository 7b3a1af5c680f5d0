/*
 * Runs the shared part of the cloud offer windows: it finds the shop of the account's currency,
 * keeps a text field and a stepper in step on one users count, and sends the buyer to a web page.
 * The constructor reads the account and shop; loadView then makes the count and calls the
 * subclass's loadBody, which places the rows through placeCountRow and placeButtons;
 * setUpAfterLoad fills the widgets last. An edit goes to m_count first, then showCount copies its
 * state back to the widgets and updatePriceTexts refreshes the subclass's prices.
 */
#include "NimbaraWindowController.h"

#include "ShopViews.h"

#include "account/Account.h"
#include "core/Log.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QLineEdit>
#include <QToolButton>

NimbaraWindowController::NimbaraWindowController(std::shared_ptr<const AccountContext> context, const QString& title,
                                                 NimbaraCount::Kind kind)
    : PopinContentController(title)
    , m_context(std::move(context))
    , m_account(std::make_unique<Account>(ShopViews::accountOf(m_context.get())))
    , m_kind(kind)
{
    // m_account is a copy taken at this moment, so a later change of the account's shops or
    // currency does not reach an open window. Without a matching shop m_cloud keeps its default
    // values.
    m_shop = InAppShop::forCurrency(InAppShop::listFromJson(m_account->inAppShops), m_account->currentCurrency);
    if (m_shop)
        m_cloud = m_shop->cloud;
    else if (kind == NimbaraCount::Kind::Users)
        QV_LOG_ERROR("ERROR: Any inAppShop object for the current account");
}

NimbaraWindowController::~NimbaraWindowController() = default;

const Account& NimbaraWindowController::account() const
{
    return *m_account;
}

QString NimbaraWindowController::currency() const
{
    return m_shop ? m_shop->currency : m_account->currentCurrency;
}

// The count is made here and not in the constructor because initialCount is pure virtual in this
// class and can be called only once the subclass is built. An offer without a minimum passes 1.
QWidget* NimbaraWindowController::loadView()
{
    // The count exists before the body lays out its texts.
    m_count = std::make_unique<NimbaraCount>(m_kind, int(m_cloud.multiNimbaraUserCountMin.value_or(1)), initialCount());
    return loadBody();
}

void NimbaraWindowController::setUpAfterLoad()
{
    showCount();
    updatePriceTexts();
}

void NimbaraWindowController::placeCountRow(QWidget* parent, int x, int y)
{
    m_countField = new TarvonelTextfield(QRectF(x, y, 56, 28), parent);
    m_countField->setObjectName(QStringLiteral("nimbaraUsersCount"));
    // textEdited fires for the user's typing only, not for setText, so the text that showCount
    // writes back does not come round again as an edit.
    connect(m_countField, &QLineEdit::textEdited, this, [this](const QString& text) { textDidChange(text); });
    connect(m_countField, &QLineEdit::editingFinished, this, [this] { textEndEditing(); });
    m_stepUp = new QToolButton(parent);
    m_stepUp->setObjectName(QStringLiteral("nimbaraUsersStepUp"));
    m_stepUp->setArrowType(Qt::UpArrow);
    m_stepUp->setGeometry(x + 58, y, 18, 14);
    m_stepDown = new QToolButton(parent);
    m_stepDown->setObjectName(QStringLiteral("nimbaraUsersStepDown"));
    m_stepDown->setArrowType(Qt::DownArrow);
    m_stepDown->setGeometry(x + 58, y + 14, 18, 14);
    connect(m_stepUp, &QToolButton::clicked, this, [this] { stepperOnClick(1); });
    connect(m_stepDown, &QToolButton::clicked, this, [this] { stepperOnClick(-1); });
}

void NimbaraWindowController::placeButtons(QWidget* parent, int y, const char* purchaseKey)
{
    m_quit = ShopViews::button(parent, QStringLiteral("nimbaraQuit"), "UcInAppPurchaseConfirmation_Back", 98, false);
    m_quit->setGeometry(30, y, 140, 32);
    connect(m_quit, &QAbstractButton::clicked, this, [this] { close(); });
    m_purchase = ShopViews::button(parent, QStringLiteral("nimbaraPurchase"), purchaseKey, 97, true);
    // The body must have its final width before this call. In a body 560 wide the button runs from
    // 330 to 530, which leaves the same 30 points at the right as the quit button has at the left.
    m_purchase->setGeometry(parent->width() - 230, y, 200, 32);
    connect(m_purchase, &QAbstractButton::clicked, this, [this] { purchase(); });
}

void NimbaraWindowController::showCount()
{
    // A body that does not call placeCountRow has neither field nor stepper, and there is nothing
    // to show.
    if (!m_countField)
        return;
    // setText moves the cursor to the end, so it is called only when the count changed the text;
    // otherwise typing in the middle of the number would lose its place.
    if (m_countField->text() != m_count->field())
        m_countField->setText(m_count->field());
    m_countField->setIsError(m_count->isError());
    m_countField->setErrorMessage(QString());
    m_countField->setErrorCursorIfShouldWaitForFirstEdition(m_count->isError() ? std::optional(true) : std::nullopt);
    const bool enabled = m_count->isStepperEnabled();
    m_stepUp->setEnabled(enabled && m_count->stepperValue() < NimbaraCount::Maximum);
    m_stepDown->setEnabled(enabled && m_count->stepperValue() > m_count->stepperMinimum());
}

void NimbaraWindowController::textDidChange(const QString& text)
{
    // Read before the edit, so that the price texts are rebuilt only when the edit changes the
    // priced count. An emptied field rebuilds them in any case.
    const int priced = m_count->pricedCount();
    m_count->textDidChange(text);
    showCount();
    if (m_count->pricedCount() != priced || text.isEmpty())
        updatePriceTexts();
}

void NimbaraWindowController::textEndEditing()
{
    const int priced = m_count->pricedCount();
    m_count->textEndEditing();
    showCount();
    if (m_count->pricedCount() != priced)
        updatePriceTexts();
}

void NimbaraWindowController::stepperOnClick(int delta)
{
    m_count->stepperOnClick(m_count->stepperValue() + delta);
    showCount();
    updatePriceTexts();
}

void NimbaraWindowController::purchase()
{
    // The offer is bought on its web page, also by accounts that buy other products
    // inside the application: there is no in-application order of it.
    LinkOpening::openWebPage(purchaseAddress());
}
