/*
 * Moves the account holder's contact details between the session's store, an editable form and the
 * service. Each showing copies the stored record into the form, and the form view reports edits
 * through a callback that re-evaluates the update button. updateContactInfo and finish both send
 * through AccountHolder::updateContact and share m_saving, so this screen has at most one request
 * under way. On acceptance the form is loaded again from the store, so later edits are compared
 * with the new record.
 */
#include "AccountContactViewController.h"

#include "ContactFormView.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/SettingsControls.h"

#include <QPointer>

namespace {

constexpr int Margin = 40;
constexpr int FormWidth = 820;

ContactDetails storedDetails(const AccountContext* context)
{
    // Without a context or a store manager the form starts from empty details.
    return context && context->storeManager ? ContactDetails::fromLogin(context->storeManager->store().login)
                                            : ContactDetails();
}

} // namespace

AccountContactViewController::AccountContactViewController(Navigator& navigator,
                                                           std::shared_ptr<const AccountContext> context)
    : Screen(navigator)
    , m_context(std::move(context))
    , m_form(storedDetails(m_context.get()), Country::countriesSortedByAlpha())
{
}

AccountContactViewController::~AccountContactViewController() = default;

QString AccountContactViewController::title() const
{
    return Strings::text(QStringLiteral("UcSettingsAccountCoordinates_Titre"));
}

QWidget* AccountContactViewController::loadView()
{
    QWidget* view = SettingsControls::page(QStringLiteral("AccountContactViewController"));
    m_formView = new ContactFormView(m_form, FormWidth, view);
    m_formView->move(Margin, 20);
    m_formView->setChanged([this] { needUpdateSaveButton(); });
    const int bottom = 20 + m_formView->height() + 14;
    m_updateButton = SettingsControls::actionButton(view, QStringLiteral("contactUpdate"),
                                                    QStringLiteral("UcSettingsAccountPassword_Update"));
    // The right edge meets the form's: 40 + 820 - 140 = 720, and 720 + 140 = 860. The spinner then
    // starts at 690, and the failure text, 640 wide from 40, ends at 680, so the three do not
    // overlap.
    m_updateButton->setGeometry(Margin + FormWidth - 140, bottom, 140, 30);
    m_updateButton->setActivated(false);
    connect(m_updateButton, &QAbstractButton::clicked, this, &AccountContactViewController::updateContactInfo);
    m_spinner = new SpinnerView(view);
    m_spinner->setObjectName(QStringLiteral("contactUpdateProgress"));
    m_spinner->setGeometry(m_updateButton->x() - 30, bottom + 5, 20, 20);
    m_spinner->setVisible(false);
    m_failure = new FailureMessageLabel(view);
    m_failure->setObjectName(QStringLiteral("contactUpdateFailure"));
    m_failure->setGeometry(Margin, bottom + 6, FormWidth - 180, 18);
    return view;
}

void AccountContactViewController::viewDidAppear()
{
    if (!m_formView)
        return;
    // The form is loaded and its phone filled in before reload(), so that the view shows the final
    // values.
    m_form.load(storedDetails(m_context.get()));
    m_form.fillEmptyPhone();
    m_formView->reload();
    m_failure->clearFailure();
    if (m_updateButton)
        m_updateButton->setActivated(false);
    if (QWidget* first = m_formView->field(ContactForm::Firstname))
        first->setFocus();
}

void AccountContactViewController::needUpdateSaveButton()
{
    // m_saving is part of the test because an edit during a request comes here too; without it the
    // button could come back on before the answer.
    m_updateButton->setActivated(!m_saving && m_form.isChanged() && !m_formView->showsError() && m_form.country());
}

void AccountContactViewController::updateContactInfo()
{
    if (m_saving || !m_context || !m_form.country())
        return;
    m_saving = true;
    m_failure->clearFailure();
    m_updateButton->setActivated(false);
    m_spinner->setVisible(true);
    m_spinner->startAnimation();
    // The answer may arrive after the screen is gone; the guarded pointer is then null and the
    // callbacks do nothing.
    const QPointer<AccountContactViewController> self(this);
    AccountHolder::updateContact(
        m_context->storeManager, m_form.details(),
        [self](bool accepted, const ServiceFailure& failure) {
            if (!self)
                return;
            // Cleared before needUpdateSaveButton() below, which would otherwise keep the button
            // off. After an acceptance the reloaded form counts as unchanged and the button stays
            // off; after a refusal it can come back on for the same details.
            self->m_saving = false;
            self->m_spinner->stopAnimation();
            self->m_spinner->setVisible(false);
            if (accepted && self->m_context && self->m_context->storeManager)
                self->m_form.load(ContactDetails::fromLogin(self->m_context->storeManager->store().login));
            else if (!accepted)
                // The form keeps what was typed, to be sent again.
                self->m_failure->showFailure(
                    failure.sentence(Strings::text(QStringLiteral("UcSettingsAccountCoordinates_NotSaved")),
                                     Strings::text(QStringLiteral("UcSettingsAccountCoordinates_UpdateFailed"))));
            self->needUpdateSaveButton();
        },
        [self] {
            if (self)
                self->m_failure->showFailure(Strings::text(QStringLiteral("UcSettingsAccount_ChangeNotStoredHere")));
        });
}

void AccountContactViewController::finish(Callback done, std::function<void(const QString& message)> failed)
{
    const ContactDetails typed = m_form.details();
    // Nothing to wait for: the view was never loaded, nothing changed, or the person was already
    // told about these same details. After a stopped quit, asking again unchanged goes on, while
    // editing one field first makes typed differ from m_toldUnsaved, so the details are sent
    // again. An m_toldUnsaved that is still empty equals no details.
    if (!m_formView || !m_form.isChanged() || m_toldUnsaved == typed) {
        if (m_toldUnsaved == typed && m_form.isChanged())
            QV_LOG_WARN("Contact details left unsaved at the person's second request to leave");
        if (done)
            done();
        return;
    }
    const auto refuse = [this, typed, failed](const QString& message) {
        m_toldUnsaved = typed;
        if (failed)
            failed(message);
    };
    // A request already under way stops the quit too, as its answer goes to the callback it was
    // sent with and would not call this done.
    if (m_formView->showsError() || !m_form.country() || m_saving || !m_context)
        return refuse(Strings::text(QStringLiteral("UcSettingsAccountCoordinates_UnsavedAtQuit")));
    // From here updateContactInfo() returns at once, so a click on the update button cannot send
    // the details a second time.
    m_saving = true;
    m_failure->clearFailure();
    const QPointer<AccountContactViewController> self(this);
    AccountHolder::updateContact(
        m_context->storeManager, typed, [self, done, refuse](bool accepted, const ServiceFailure& failure) {
            // With the screen gone there is no form left to keep, so the quit goes on. This test
            // has to come before refuse is used, as refuse holds a plain this.
            if (!self)
                return done ? done() : void();
            self->m_saving = false;
            if (accepted) {
                if (self->m_context && self->m_context->storeManager)
                    self->m_form.load(ContactDetails::fromLogin(self->m_context->storeManager->store().login));
                self->needUpdateSaveButton();
                if (done)
                    done();
                return;
            }
            const QString message =
                failure.sentence(Strings::text(QStringLiteral("UcSettingsAccountCoordinates_NotSaved")),
                                 Strings::text(QStringLiteral("UcSettingsAccountCoordinates_UpdateFailed")));
            self->m_failure->showFailure(message);
            self->needUpdateSaveButton();
            refuse(message);
        });
}
