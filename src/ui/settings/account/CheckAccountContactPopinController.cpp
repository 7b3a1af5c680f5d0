/*
 * Asks the user to check and complete the contact details, sends them to the service and, once
 * they are accepted, closes and runs the callback given to open. loadView builds the form and
 * buttons, then setUpAfterLoad gives the buttons their titles and first state. Each change in the
 * form goes through checkIsValid, which decides whether OK can be pressed. A refusal keeps the
 * popin open with its reason, ready for another try; closing it drops the callback.
 */
#include "CheckAccountContactPopinController.h"

#include "ContactFormView.h"

#include "core/Strings.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QPointer>

namespace {

constexpr int Width = 640;
constexpr int Margin = 30;
constexpr int StripHeight = 60;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// Without a manager the form starts from empty details instead of those stored at login.
ContactDetails storedDetails(const std::shared_ptr<StoreManager>& manager)
{
    return manager ? ContactDetails::fromLogin(manager->store().login) : ContactDetails();
}

} // namespace

// The form is filled from m_manager, because the manager parameter has already been moved from.
// Members are initialised in the order of their declaration, so m_manager has to be declared
// before m_form.
CheckAccountContactPopinController::CheckAccountContactPopinController(std::shared_ptr<StoreManager> manager,
                                                                       Saved saved)
    : PopinContentController(Strings::text(QStringLiteral("UcSettingsAccountCoordinates_Titre")))
    , m_manager(std::move(manager))
    , m_saved(std::move(saved))
    , m_form(storedDetails(m_manager), Country::countriesSortedByAlpha())
{
}

CheckAccountContactPopinController::~CheckAccountContactPopinController() = default;

// The popin has to be held by a shared pointer, as it is here, because actionSave calls
// shared_from_this.
std::shared_ptr<CheckAccountContactPopinController> CheckAccountContactPopinController::open(
    Navigator& navigator, const std::shared_ptr<StoreManager>& manager, Saved saved)
{
    auto popin = create<CheckAccountContactPopinController>(manager, std::move(saved));
    navigator.showPopin(popin);
    return popin;
}

QWidget* CheckAccountContactPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CheckAccountContactPopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    auto* caption = new StyledLabel(view);
    caption->setObjectName(QStringLiteral("contactCheckCaption"));
    caption->setGeometry(Margin, 16, Width - 2 * Margin, 36);
    caption->setAttributedStringValue(FontManager::styledText(text("UcSettingsAccountCoordinates_CheckMessage"), 243));

    m_formView = new ContactFormView(m_form, Width - 2 * Margin, view);
    m_formView->setShowAllErrors(true);
    m_formView->move(Margin, 60);
    m_formView->reload();
    // The buttons do not exist yet at this point; checkIsValid tests m_okButton for null, so a
    // change reported this early does nothing.
    m_formView->setChanged([this] { checkIsValid(); });

    // Taken after reload, so that everything below follows the height of the filled form. With a
    // form 400 high, formBottom is 460, the error line runs from 466 to 488, the strip starts at
    // 494 and the popin is 554 high.
    const int formBottom = 60 + m_formView->height();
    m_errorLabel = new StyledLabel(view);
    m_errorLabel->setObjectName(QStringLiteral("contactCheckError"));
    m_errorLabel->setGeometry(Margin, formBottom + 6, Width - 2 * Margin, 22);
    // Its room is already counted in the height, so showing a refusal later moves nothing.
    m_errorLabel->setVisible(false);

    const int height = formBottom + 34 + StripHeight;
    auto* strip = new PopinButtonStrip(view);
    strip->setObjectName(QStringLiteral("contactCheckFooter"));
    strip->setGeometry(0, height - StripHeight, Width, StripHeight);
    m_closeButton = PopinButtons::makeDismissButton(strip);
    m_closeButton->setObjectName(QStringLiteral("contactCheckClose"));
    m_okButton = PopinButtons::makeConfirmButton(strip);
    m_okButton->setObjectName(QStringLiteral("contactCheckOK"));
    m_okButton->setGeometry(Width - 130, 15, 110, 30);
    connect(m_okButton, &QAbstractButton::clicked, this, &CheckAccountContactPopinController::actionSave);
    connect(m_closeButton, &QAbstractButton::clicked, this, &CheckAccountContactPopinController::actionClose);
    view->resize(Width, height);
    return view;
}

// Needs the buttons loadView made, so it cannot run before it.
void CheckAccountContactPopinController::setUpAfterLoad()
{
    m_okButton->setAttributedTitle(FontManager::styledText(text("UcGeneral_OK"), 97));
    const AttributedString close = FontManager::styledText(text("UcSettingsAccountPassword_Cancel"), 98);
    m_closeButton->setAttributedTitle(close);
    // The close button: as wide as its title and 20 points, 10 points left of OK.
    const int closeWidth = QFontMetrics(QFont()).horizontalAdvance(close.string()) + 40;
    m_closeButton->setGeometry(m_okButton->x() - 10 - closeWidth, 15, closeWidth, 30);
    // The stored details may already be complete or still lack something, so OK gets its state
    // before the user types.
    checkIsValid();
}

// OK stays disabled while a request is under way, which keeps a second click from sending the
// details twice.
void CheckAccountContactPopinController::checkIsValid()
{
    if (m_okButton)
        m_okButton->setEnabled(!m_saving && m_form.isComplete());
}

void CheckAccountContactPopinController::actionSave()
{
    // Tested again here because the action is a method that can be called without going through
    // the button.
    if (m_saving || !m_form.isComplete())
        return;
    // Set before checkIsValid, which reads it to disable OK. A refusal shown by an earlier try is
    // hidden at the same time.
    m_saving = true;
    m_errorLabel->setVisible(false);
    checkIsValid();
    // The callback captures both: keep holds the popin alive until the answer comes, even if it
    // was closed meanwhile, and self turns null should the object be destroyed all the same.
    const QPointer<CheckAccountContactPopinController> self(this);
    const std::shared_ptr<CheckAccountContactPopinController> keep =
        std::static_pointer_cast<CheckAccountContactPopinController>(shared_from_this());
    AccountHolder::updateContact(
        m_manager, m_form.details(), [self, keep](bool accepted, const ServiceFailure& failure) {
            if (!self)
                return;
            // Cleared before the outcome is looked at, so that after a refusal checkIsValid can
            // enable OK again for the next try.
            self->m_saving = false;
            if (!accepted) {
                // The send waits: the details were not taken.
                self->m_errorLabel->setAttributedStringValue(FontManager::styledText(
                    failure.sentence(Strings::text(QStringLiteral("UcSettingsAccountCoordinates_NotSaved")),
                                     Strings::text(QStringLiteral("UcSettingsAccountCoordinates_UpdateFailed"))),
                    14, false, QColor(200, 30, 30)));
                self->m_errorLabel->setVisible(true);
                self->checkIsValid();
                return;
            }
            // Taken out before closing, because didClose empties m_saved and the callback could be
            // lost. It runs last, when the popin has been told to close, and at most once. If the
            // user closed the popin while the request was under way, m_saved is already empty and
            // nothing runs.
            const Saved saved = std::exchange(self->m_saved, nullptr);
            self->m_closed = true;
            self->close();
            if (saved)
                saved();
        });
}

// Leaving without saving drops the callback, so whatever waited for the details does not go on. A
// request already sent is not called back; its answer then finds no callback to run.
void CheckAccountContactPopinController::actionClose()
{
    m_saved = nullptr;
    m_closed = true;
    close();
}

// Repeats what actionClose sets, so a closing that did not start at a button ends in the same
// state.
void CheckAccountContactPopinController::didClose()
{
    m_saved = nullptr;
    m_closed = true;
}
