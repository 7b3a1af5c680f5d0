#pragma once

#include "ContactForm.h"

#include "ui/screen/popins/PopinContentController.h"

#include <functional>
#include <memory>

class ContactFormView;
class Navigator;
class PointingHandCursorButton;
class StoreManager;
class StyledLabel;

// Asks the account holder to complete his contact details before a send: the form
// opens with its errors shown, OK stays disabled until every detail is valid and a
// country is chosen, and OK posts the details. Once the service accepted them the
// session's record holds them, `saved` runs and the popin closes; a refusal or a failed
// request keeps the popin open with the error, and `saved` does not run. Closing it
// sends nothing. Main thread only.
class CheckAccountContactPopinController : public PopinContentController
{
    Q_OBJECT

public:
    using Saved = std::function<void()>;

    CheckAccountContactPopinController(std::shared_ptr<StoreManager> manager, Saved saved);
    ~CheckAccountContactPopinController() override;

    // Shows the popin over the main window.
    static std::shared_ptr<CheckAccountContactPopinController> open(Navigator& navigator,
                                                                    const std::shared_ptr<StoreManager>& manager,
                                                                    Saved saved);

    const ContactForm& form() const { return m_form; }
    ContactForm& form() { return m_form; }
    ContactFormView* formView() const { return m_formView; }
    PointingHandCursorButton* okButton() const { return m_okButton; }
    PointingHandCursorButton* closeButton() const { return m_closeButton; }
    StyledLabel* errorLabel() const { return m_errorLabel; }
    bool isSaving() const { return m_saving; }
    // Closed by its close button or after the details were accepted.
    bool isClosed() const { return m_closed; }

    void actionSave();
    void actionClose();
    void checkIsValid();
    // The head's close button: as the close button.
    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    std::shared_ptr<StoreManager> m_manager;
    Saved m_saved;
    ContactForm m_form;
    bool m_saving = false;
    bool m_closed = false;
    ContactFormView* m_formView = nullptr;
    PointingHandCursorButton* m_okButton = nullptr;
    PointingHandCursorButton* m_closeButton = nullptr;
    StyledLabel* m_errorLabel = nullptr;
};
