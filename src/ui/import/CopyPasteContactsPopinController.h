#pragma once

#include "ImportPopinRequests.h"
#include "ui/screen/popins/PopinContentController.h"

#include <memory>

class Navigator;
class QLabel;
class PasteTextEdit;
class QPlainTextEdit;
class QPushButton;

// The popin in which the user pastes (or types) contacts as text. It judges nothing but
// the length: the import button acts while the text area holds a character, and hands
// the whole text over as it stands. Leaving by import, quit or the head's close button
// calls exactly one of the request's answers. A large paste is kept aside whole and
// shown by its first lines, read-only, with its count of lines; Clear gives the text
// area back.
class CopyPasteContactsPopinController : public PopinContentController
{
    Q_OBJECT

public:
    explicit CopyPasteContactsPopinController(PasteContactsRequest request);
    ~CopyPasteContactsPopinController() override;

    // Shows the popin over the main window (the opener of PasteContacts).
    static std::shared_ptr<CopyPasteContactsPopinController> open(Navigator& navigator,
                                                                  const PasteContactsRequest& request);

    QPlainTextEdit* pasteText() const;
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* quitButton() const { return m_quitButton; }
    QLabel* largePasteLabel() const { return m_largePasteLabel; }
    QPushButton* clearButton() const { return m_clearButton; }
    // The first lines of a large paste that the text area shows.
    static constexpr int kLinesShown = 1000;

    void actionImport();
    void actionQuit();
    void didClose() override;

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void textDidChange();
    void holdLargePaste(const QString& text);
    void clearLargePaste();

    PasteContactsRequest m_request;
    PasteTextEdit* m_pasteText = nullptr;
    // A large paste, kept whole (null when the text area holds the text).
    QString m_largePaste;
    QLabel* m_largePasteLabel = nullptr;
    QPushButton* m_clearButton = nullptr;
    QLabel* m_infoTextField = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_quitButton = nullptr;
};
