#pragma once

#include "ImportPopinRequests.h"
#include "ui/screen/popins/PopinContentController.h"

#include <memory>

class Navigator;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The popin in which the user pastes (or types) contacts as text. It judges nothing but
// the length: the import button acts while the text area holds a character, and hands
// the whole text over as it stands. Leaving by import, quit or the head's close button
// calls exactly one of the request's answers.
class CopyPasteContactsPopinController : public PopinContentController
{
    Q_OBJECT

public:
    explicit CopyPasteContactsPopinController(PasteContactsRequest request);
    ~CopyPasteContactsPopinController() override;

    // Shows the popin over the main window (the opener of PasteContacts).
    static std::shared_ptr<CopyPasteContactsPopinController> open(Navigator& navigator,
                                                                  const PasteContactsRequest& request);

    QPlainTextEdit* pasteText() const { return m_pasteText; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* quitButton() const { return m_quitButton; }

    void actionImport();
    void actionQuit();
    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void textDidChange();

    PasteContactsRequest m_request;
    QPlainTextEdit* m_pasteText = nullptr;
    QLabel* m_infoTextField = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_quitButton = nullptr;
};
