/*
 * Drives the confirmation of a card purchase from its widgets to the order and on to the result
 * popin. The model holds the count, the terms flag and the ordering flag; handlers change it
 * first, then refreshProduct and refreshControls copy it back into the widgets. An order passes
 * through actionValidate, the request, the refresh of the account's records, ordered and
 * openInfoPopin, and the ordering flag locks the cancel, terms and count controls until the answer
 * is in. The callbacks of the order and of the result popin hold this popin weakly, so an answer
 * that arrives after it is gone is dropped.
 */
#include "InAppShopPopinController.h"

#include "InAppShopInfoPopinController.h"
#include "ShopViews.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using ShopViews::accountOf;
using ShopViews::text;

namespace {

constexpr int Width = 640;
constexpr int ProductHeight = 100;
constexpr int FooterHeight = 60;
constexpr int Height = 420;

} // namespace

// The model is built from m_context because the context parameter has been moved from by then;
// this relies on m_context being declared before m_model in the class. A null context is accepted
// and gives an empty login ID.
InAppShopPopinController::InAppShopPopinController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                                   int kind, std::optional<CreditsPack> pack)
    : PopinContentController(text("UcInAppPurchaseConfirmation_Title"))
    , m_navigator(navigator)
    , m_context(std::move(context))
    , m_model(std::make_unique<PurchaseConfirmation>(kind, std::move(pack), accountOf(m_context.get()),
                                                     m_context ? m_context->loginID : QString()))
{
}

InAppShopPopinController::~InAppShopPopinController() = default;

std::shared_ptr<InAppShopPopinController> InAppShopPopinController::display(
    Navigator& navigator, const std::shared_ptr<const AccountContext>& context, int kind,
    std::optional<CreditsPack> pack)
{
    // actionValidate and openInfoPopin call shared_from_this, so the popin must be owned by a
    // shared_ptr before either of them runs.
    auto popin = create<InAppShopPopinController>(navigator, context, kind, std::move(pack));
    navigator.showPopin(popin);
    return popin;
}

// Sets m_productTitle and m_price, as makeDomainsSection does, so the refresh code can use them
// for both kinds. The count field, the steppers and the second title stay null here; code that
// touches them has to check the kind or the pointer first.
QWidget* InAppShopPopinController::makeCreditsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("purchaseCreditsView"));
    m_productTitle = ShopViews::label(section, QStringLiteral("purchaseCreditsTitle"), 15, false, ShopViews::DarkGrey);
    m_productTitle->setGeometry(0, 0, Width - 60, 24);
    m_price = ShopViews::label(section, QStringLiteral("purchaseCreditsPrice"), 13);
    m_price->setGeometry(0, 32, Width - 60, 22);
    QLabel* note = ShopViews::label(section, QStringLiteral("purchaseCreditsPriceText"), 12);
    note->setText(text("UcInAppPurchaseConfirmation_Sum5"));
    note->setGeometry(0, 58, Width - 60, 36);
    return section;
}

QWidget* InAppShopPopinController::makeDomainsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("purchaseDomainView"));
    m_productTitle = ShopViews::label(section, QStringLiteral("purchaseDomainTitle1"), 15, false, ShopViews::DarkGrey);
    m_productTitle->setText(text("UcInAppPurchaseConfirmation_SelectionDomainMulti1"));
    // Wrapping goes off and the text is set before adjustSize, so the width measured is that of
    // the words on one line. The rest of the row is placed from it: a title 120 wide puts the
    // field at 124, the arrows at 166 and the second title at 188 with a width of 392, which ends
    // at the section's edge, 580.
    m_productTitle->setWordWrap(false);
    m_productTitle->adjustSize();
    m_productTitle->move(0, 2);
    const int fieldX = m_productTitle->width() + 4;
    m_countField = new QLineEdit(section);
    m_countField->setObjectName(QStringLiteral("purchaseDomainPriceInput"));
    m_countField->setGeometry(fieldX, 0, 40, 26);
    m_countField->setAlignment(Qt::AlignCenter);
    m_stepUp = new QToolButton(section);
    m_stepUp->setObjectName(QStringLiteral("purchaseDomainStepUp"));
    m_stepUp->setArrowType(Qt::UpArrow);
    m_stepUp->setGeometry(fieldX + 42, 0, 18, 13);
    m_stepDown = new QToolButton(section);
    m_stepDown->setObjectName(QStringLiteral("purchaseDomainStepDown"));
    m_stepDown->setArrowType(Qt::DownArrow);
    m_stepDown->setGeometry(fieldX + 42, 13, 18, 13);
    m_secondTitle = ShopViews::label(section, QStringLiteral("purchaseDomainTitle2"), 15, false, ShopViews::DarkGrey);
    m_secondTitle->setGeometry(fieldX + 64, 2, Width - 60 - fieldX - 64, 24);
    m_price = ShopViews::label(section, QStringLiteral("purchaseDomainPrice"), 13);
    m_price->setGeometry(0, 34, Width - 60, 22);
    QLabel* note = ShopViews::label(section, QStringLiteral("purchaseDomainPriceDescription"), 12);
    note->setText(text("UcInAppPurchaseConfirmation_SumDomain"));
    note->setGeometry(0, 60, Width - 60, 36);
    // textEdited reports the user's typing only, not setText, so the handler can write the field
    // back without calling itself. The price follows while typing; the end of editing is handled
    // apart, below.
    connect(m_countField, &QLineEdit::textEdited, this, &InAppShopPopinController::countEdited);
    // Comes on Return or when the field loses the focus. The field is then rewritten from the
    // model, so a text left unfinished does not stay on screen.
    connect(m_countField, &QLineEdit::editingFinished, this, [this] {
        m_model->finishCountEditing();
        refreshProduct();
        refreshControls();
    });
    connect(m_stepUp, &QToolButton::clicked, this, [this] { actionStepperChange(1); });
    connect(m_stepDown, &QToolButton::clicked, this, [this] { actionStepperChange(-1); });
    return section;
}

QWidget* InAppShopPopinController::loadView()
{
    QWidget* view = ShopViews::body(QStringLiteral("InAppShopPopinController"), Width, Height);
    // The kind is looked at once, here; the section built now decides which of the widget pointers
    // are set for the life of the popin.
    QWidget* product = m_model->sellsDomains() ? makeDomainsSection(view) : makeCreditsSection(view);
    product->setGeometry(30, 24, Width - 60, ProductHeight);

    QLabel* cardTitle = ShopViews::label(view, QStringLiteral("creditCardTitle"), 13, true, ShopViews::DarkGrey);
    cardTitle->setText(text("UcInAppPurchaseConfirmation_CreditCardTitle"));
    cardTitle->setGeometry(30, 134, Width - 60, 20);
    m_card = ShopViews::label(view, QStringLiteral("creditCardDescription"), 13);
    m_card->setGeometry(30, 156, Width - 200, 22);
    m_cardLink = ShopViews::button(view, QStringLiteral("creditCardModify"),
                                   "UcInAppPurchaseConfirmation_CreditCard_Change", 222, false);
    m_cardLink->setGeometry(Width - 170, 152, 140, 28);
    connect(m_cardLink, &QAbstractButton::clicked, this, &InAppShopPopinController::actionModifyCreditCard);

    QLabel* invoiceTitle = ShopViews::label(view, QStringLiteral("invoiceTitle"), 13, true, ShopViews::DarkGrey);
    invoiceTitle->setText(text("UcInAppPurchaseConfirmation_Invoice_Title"));
    invoiceTitle->setGeometry(30, 194, Width - 60, 20);
    QLabel* invoice = ShopViews::label(view, QStringLiteral("invoiceContainer"), 12);
    // Falls back to an empty user name when there is no context, no store manager or no name in
    // the store; invoiceRecipient gets that empty text and has to cope with it.
    const QString username = m_context && m_context->storeManager
                                 ? m_context->storeManager->store().username.value_or(QString())
                                 : QString();
    invoice->setText(text("UcInAppPurchaseConfirmation_Invoice_Detail").arg(m_model->invoiceRecipient(username)));
    invoice->setGeometry(30, 216, Width - 60, 34);

    QLabel* questionTitle = ShopViews::label(view, QStringLiteral("questionTitle"), 13, true, ShopViews::DarkGrey);
    questionTitle->setText(text("UcInAppPurchaseConfirmation_Question"));
    questionTitle->setGeometry(30, 262, Width - 60, 20);
    QLabel* question = ShopViews::label(view, QStringLiteral("questionContainer"), 12);
    question->setText(text("UcInAppPurchaseConfirmation_Question_Detail"));
    question->setGeometry(30, 284, Width - 60, 34);
    QLabel* phone = ShopViews::label(view, QStringLiteral("questionPhoneNum"), 12, true);
    phone->setText(text("UcInAppPurchaseConfirmation_Question_Detail_Phone"));
    phone->setGeometry(30, 320, Width - 60, 20);

    auto* footer = new PopinButtonStrip(view);
    footer->setObjectName(QStringLiteral("purchaseFooter"));
    footer->setGeometry(0, Height - FooterHeight, Width, FooterHeight);
    m_order = ShopViews::button(footer, QStringLiteral("purchaseOrder"), "UcInAppPurchaseConfirmation_Valid", 97, true);
    m_order->setGeometry(Width - 130, 15, 110, 30);
    m_cancel =
        ShopViews::button(footer, QStringLiteral("purchaseCancel"), "UcInAppPurchaseConfirmation_Cancel", 98, false);
    m_cancel->setGeometry(Width - 248, 15, 110, 30);
    m_termsLink = ShopViews::button(footer, QStringLiteral("purchaseTermsLink"),
                                    "UcInAppPurchaseConfirmation_Policies2", 2406, false);
    // Starts at 640 - 380 = 260, exactly where the terms box ends at its widest: it begins at 20
    // and is capped at 240. Moving one means moving the cap too, or the two overlap.
    m_termsLink->setGeometry(Width - 380, 15, 128, 30);
    m_terms = new QCheckBox(text("UcInAppPurchaseConfirmation_Policies"), footer);
    m_terms->setObjectName(QStringLiteral("purchaseTerms"));
    // As wide as its text: a click beside the words does not tick it.
    m_terms->setGeometry(20, 15, std::min(m_terms->sizeHint().width(), Width - 400), 30);
    // toggled also fires when code changes the box, not just on a click, which is why
    // refreshControls blocks the signal before it sets the tick.
    connect(m_terms, &QCheckBox::toggled, this, [this](bool ticked) {
        m_model->setTermsAccepted(ticked);
        refreshControls();
    });
    connect(m_termsLink, &QAbstractButton::clicked, this, &InAppShopPopinController::actionCGU);
    connect(m_order, &QAbstractButton::clicked, this, &InAppShopPopinController::actionValidate);
    connect(m_cancel, &QAbstractButton::clicked, this, &InAppShopPopinController::actionCancel);
    return view;
}

void InAppShopPopinController::setUpAfterLoad()
{
    // The month is shown as it falls in the user's time zone, in UTC when there is no clock: an
    // expiry at 23:30 UTC on 31 March reads as 04 one hour further east.
    const QTimeZone zone = m_context && m_context->clock ? m_context->clock->userTimeZone() : QTimeZone::utc();
    const QDateTime expiry = m_model->cardExpiration();
    // The label carries tags, so each inserted text is escaped. The four values go into one arg
    // call, which replaces the markers in a single pass; with chained calls a "%2" inside the card
    // text would be replaced as well. An invalid expiry leaves its place empty.
    m_card->setText(
        QStringLiteral("%1 <b>%2</b>&nbsp;&nbsp;%3 <b>%4</b>")
            .arg(text("UcInAppPurchaseConfirmation_CreditCard1").toHtmlEscaped(), m_model->cardText().toHtmlEscaped(),
                 text("UcInAppPurchaseConfirmation_CreditCard2").toHtmlEscaped(),
                 expiry.isValid() ? expiry.toTimeZone(zone).toString(QStringLiteral("MM/yyyy")) : QString()));
    refreshProduct();
    refreshControls();
}

// Writes the texts that depend on what is bought. Domains return early since their title is fixed
// and only the count and the word after it change; for a credits pack the title itself is composed
// from the pack's label.
void InAppShopPopinController::refreshProduct()
{
    m_price->setText(m_model->priceText());
    if (m_model->sellsDomains()) {
        m_countField->setText(m_model->countText());
        m_secondTitle->setText(text(m_model->count() == 1
                                        ? "UcInAppPurchaseConfirmation_SelectionDomainMulti2"
                                        : "UcInAppPurchaseConfirmation_SelectionDomainMulti2_plural"));
        return;
    }
    m_productTitle->setText(
        QStringLiteral("%1 <b>%2</b>")
            .arg(text("UcInAppPurchaseConfirmation_SelectionPack").toHtmlEscaped(),
                 text("UcInAppPurchaseConfirmation_SelectionPack2").arg(m_model->packLabel()).toHtmlEscaped()));
}

// Brings the enabled states and the tick into line with the model, so it has to run after each
// change of the terms, the count or the ordering flag. The order button asks canOrder; the other
// controls handled here depend on whether an order is under way.
void InAppShopPopinController::refreshControls()
{
    const bool idle = !m_model->isOrdering();
    m_order->setEnabled(m_model->canOrder());
    m_cancel->setEnabled(idle);
    m_terms->setEnabled(idle);
    m_termsLink->setEnabled(idle);
    // The model can clear the terms without a click, as after a failed order. Without the blocker
    // setChecked would emit toggled, whose handler writes the model and calls this method again.
    if (m_terms->isChecked() != m_model->termsAccepted()) {
        const QSignalBlocker block(m_terms);
        m_terms->setChecked(m_model->termsAccepted());
    }
    // Null for credits, which have no count row; the three count widgets are made together, so one
    // test covers them. The arrows stop at the ends of the range: down is off at 1, up is off at
    // MaxDomains.
    if (m_stepUp) {
        m_stepUp->setEnabled(idle && m_model->count() < ShopPurchase::MaxDomains);
        m_stepDown->setEnabled(idle && m_model->count() > 1);
        m_countField->setEnabled(idle);
    }
}

void InAppShopPopinController::countEdited(const QString& typed)
{
    // The model decides which text it keeps. For a count that is not valid refreshProduct is
    // skipped, so the comparison below is what puts the kept text back in the field.
    m_model->setCountText(typed);
    if (m_countField->text() != m_model->countText())
        m_countField->setText(m_model->countText());
    // The price follows a valid count; the texts stay at the last one otherwise.
    if (m_model->isCountValid())
        refreshProduct();
    // Runs for an invalid count too, so that the order button follows what canOrder says about it.
    refreshControls();
}

// The arrows pass 1 or -1. The controls are refreshed last so that an arrow reaching its end of
// the range turns off at once, and the opposite one comes back.
void InAppShopPopinController::actionStepperChange(int delta)
{
    m_model->step(delta);
    refreshProduct();
    refreshControls();
}

void InAppShopPopinController::actionCancel()
{
    close();
}

void InAppShopPopinController::actionCGU()
{
    LinkOpening::open(QUrl(text("UcInAppPurchaseConfirmation_PoliciesLink")));
}

void InAppShopPopinController::actionModifyCreditCard()
{
    // Without a card page the click does nothing.
    if (const std::optional<QString> page = m_model->cardPageUrl())
        LinkOpening::open(QUrl(*page));
}

void InAppShopPopinController::actionValidate()
{
    // The method is public and can be reached without the button, so the button's disabled state
    // is not enough to hold an order back.
    if (!m_model->canOrder())
        return;
    // Set before the request goes and cleared in ordered. The outcomes handled below therefore
    // each end in done, exactly once; a path that left it out would keep the controls locked and
    // the progress indicator running.
    m_model->setOrdering(true);
    refreshControls();
    activateProgressIndicator(true);
    // The answer may come after the popin is gone. A strong pointer here would keep it alive until
    // then; with the weak one the late answer is simply ignored.
    const std::weak_ptr<InAppShopPopinController> weak =
        std::static_pointer_cast<InAppShopPopinController>(shared_from_this());
    const auto done = [weak](const std::optional<ServiceFailure>& failure) {
        if (const auto self = weak.lock())
            self->ordered(failure);
    };
    const std::shared_ptr<APIClient> client = m_context ? m_context->apiClient : nullptr;
    if (!client) {
        QV_LOG_ERROR("RequestCreditsPurchase => no account is open");
        // Goes through the same path as an answer from the service, but before this method
        // returns: the controls unlock and the result popin shows the failure.
        return done(ServiceFailure::noSession());
    }
    // Copied into the callback as a shared_ptr, so the store manager is still there when the
    // answer comes.
    const std::shared_ptr<StoreManager> store = m_context->storeManager;
    ShopPurchase::send(client->usersHttpClient(), m_model->order(),
                       [done, store](const std::optional<ServiceFailure>& failure) {
                           // A failure is reported at once, as no record needs reading again.
                           // Without a store manager an accepted order also ends here, with an
                           // empty failure, which counts as success.
                           if (failure || !store)
                               return done(failure);
                           // The result shows once the account's records are read again, whatever
                           // came of it.
                           store->refreshAccount([done] { done(std::nullopt); },
                                                 [done] {
                                                     // The order is already accepted at this point, so a
                                                     // failed refresh is logged but still reported as a
                                                     // success; shown as a failure, it would invite the
                                                     // user to buy a second time.
                                                     QV_LOG_ERROR("Local store update failed");
                                                     done(std::nullopt);
                                                 });
                       });
}

// Ends every order, good or bad. The flag is cleared before refreshControls, which reads it; the
// other way round the controls would stay disabled.
void InAppShopPopinController::ordered(const std::optional<ServiceFailure>& failure)
{
    m_model->setOrdering(false);
    activateProgressIndicator(false);
    refreshControls();
    openInfoPopin(m_model->resultCode(!failure), failure);
}

void InAppShopPopinController::openInfoPopin(int code, const std::optional<ServiceFailure>& failure)
{
    // -1 is the one code for a failure; with any other the result popin shows the success mark.
    const bool success = code != -1;
    QString caption1;
    QString caption2;
    // Without a failure the cause counts as Refused. The two branches that read through `failure`
    // both need another cause, so they are reached only when it holds a value; keep that when
    // adding a branch.
    const ServiceFailure::Cause cause = failure ? failure->cause() : ServiceFailure::Cause::Refused;
    if (!success && cause == ServiceFailure::Cause::Unreachable) {
        // No answer: whether the card was charged is not known here, but ordering again
        // with the same confirmation is charged once.
        caption1 = text("UcInAppPurchaseConfirmation_ErrorUnconfirmedTitle");
        // The second caption is shown as rich text, so the plain message is escaped as a whole
        // after it is put together.
        caption2 = (failure->text(QString()) + u' ' + text("UcInAppPurchaseConfirmation_ErrorUnreachableDetail"))
                       .toHtmlEscaped();
    } else if (!success && cause != ServiceFailure::Cause::Refused) {
        // The service turned the order away before any payment.
        caption1 = text("UcInAppPurchaseConfirmation_ErrorNotPlacedTitle");
        caption2 = failure->text(QString()).toHtmlEscaped();
    } else if (!success) {
        caption1 = text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsTitle1");
        // The link's address is itself looked up as a text and escaped, so that a quote or an
        // ampersand in it cannot break the attribute. The result popin opens it on a click.
        caption2 = QStringLiteral("%1 <a href=\"%2\" style=\"color:#3c3c3c; font-weight:bold;\">%3</a>")
                       .arg(text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsTitle2").toHtmlEscaped(),
                            text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsDetailLink").toHtmlEscaped(),
                            text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsDetail").toHtmlEscaped());
    } else if (m_model->sellsDomains()) {
        // For domains the code is also the number put into the caption: 1 takes the singular text,
        // 3 the plural one with "3" in it. The second caption stays empty.
        caption1 = text(code == 1 ? "UcInAppPurchaseConfirmation_SuccessfulPaymentDomainTitle1"
                                  : "UcInAppPurchaseConfirmation_SuccessfulPaymentDomainTitle1_plural")
                       .arg(QString::number(code));
    } else {
        caption1 = text("UcInAppPurchaseConfirmation_SuccessfulPaymentCreditsTitle1");
        caption2 = text("UcInAppPurchaseConfirmation_SuccessfulPaymentCreditsTitle2").toHtmlEscaped();
    }
    const std::weak_ptr<InAppShopPopinController> weak =
        std::static_pointer_cast<InAppShopPopinController>(shared_from_this());
    // m_result is weak, so it does not keep the result popin alive, and the block holds this popin
    // weakly in turn; neither popin prolongs the other's life.
    m_result = InAppShopInfoPopinController::display(m_navigator, caption1, caption2, success,
                                                     [weak, success](InAppShopInfoPopinController*) {
                                                         const auto self = weak.lock();
                                                         if (!self)
                                                             return;
                                                         if (success)
                                                             return self->close();
                                                         // Repeats the clearing done when the result opened,
                                                         // so a tick set in between is taken away as well.
                                                         self->m_model->setTermsAccepted(false);
                                                         self->refreshControls();
                                                     });
    // A refused order clears the terms box at once: another try starts from it.
    if (!success) {
        m_model->setTermsAccepted(false);
        refreshControls();
    }
}
