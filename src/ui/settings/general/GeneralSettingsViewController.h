#pragma once

#include "ui/screen/Screen.h"
#include "ui/widgets/ScrollButton.h"

#include <QString>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <memory>

struct AccountContext;
class ActivatedButton;
class FailureMessageLabel;
class ChoicePopinController;
class QCheckBox;
class QProgressBar;
class StyledLabel;

// The general settings of the application and the signed-in user: the interface
// language (a relaunch applies it), the interface time zone (signing in again applies
// it), the quick-start slides, the signature of the account's sends, and the data
// folder's location with its move. Main thread only; the move copies and removes on
// a worker thread and the screen follows its progress.
class GeneralSettingsViewController : public Screen, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    // What the screen asks of the application.
    struct Hooks
    {
        std::function<void()> startQuickStart;
        // Signs the session out and in again.
        std::function<void()> relog;
        // Starts the application again (the language applies).
        std::function<void()> relaunch;
        std::function<bool()> areAllTasksDone;
        // The folder the user picks for the data; empty when he cancels.
        std::function<QString(const QString& current)> chooseFolder;
    };
    static void setHooks(Hooks hooks);

    GeneralSettingsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~GeneralSettingsViewController() override;

    QString title() const override;

    // The menus' choices (also a test's): a language or a zone other than the one in use
    // asks for confirmation.
    void selectedItem(ScrollButton* button) override;
    void chooseLanguage(const QString& code);
    void chooseTimeZone(const QString& name);
    void quickStartButtonOnClick();
    // The switch flipped by the user.
    void switchChanged();
    // The data folder's button: the chosen folder, its checks and the confirmation.
    void directoryButtonOnClick();
    // Asks to move the data root into the folder's "Tarvonel Desktop" folder; false when
    // the destination is refused (a message says why) or is the current root.
    bool requestMove(const QString& chosenFolder);

    ScrollButton* languageMenu() const { return m_languageMenu; }
    ScrollButton* timeZoneMenu() const { return m_timeZoneMenu; }
    QCheckBox* signatureSwitch() const { return m_signatureSwitch; }
    StyledLabel* signatureState() const { return m_signatureState; }
    FailureMessageLabel* signatureFailure() const { return m_signatureFailure; }
    StyledLabel* dateLine() const { return m_dateLine; }
    StyledLabel* folderValue() const { return m_folderValue; }
    QProgressBar* moveProgress() const { return m_moveProgress; }
    std::shared_ptr<ChoicePopinController> openMessage() const { return m_message; }
    QString currentRootDirectory() const { return m_currentRoot; }
    bool isMoving() const { return m_moving; }
    // The code of the language in use ("en", "fr").
    static QString currentLanguage();

protected:
    QWidget* loadView() override;

private:
    void buildLanguageRow(QWidget* view, int y);
    void buildTimeZoneRow(QWidget* view, int y);
    void buildQuickStartRow(QWidget* view, int y);
    void buildSignatureRow(QWidget* view, int y);
    void buildFolderRow(QWidget* view, int y);
    QTimeZone zoneInUse() const;
    void showFolder(const QString& path);
    void settleTimeZone();
    void refreshDateLine();
    void refreshSignatureState();
    void showMessage(const QString& titleKey, const QString& caption, const QString& yesKey, const QString& noKey,
                     std::function<void()> yes, std::function<void()> no);
    // Polls the tasks every 0.5 s for at most 5 s without holding the interface.
    void waitForTasks(std::function<void()> then, int attempts = 10);
    void startMove(const QString& destination);
    void moveCopied(const QString& destination, bool copied, const QString& error);
    void moveFailed(const QString& error);

    std::shared_ptr<const AccountContext> m_context;
    QString m_currentLanguage;
    QString m_currentRoot;
    bool m_moving = false;
    std::shared_ptr<std::atomic<bool>> m_cancelMove;
    std::shared_ptr<ChoicePopinController> m_message;
    ScrollButton* m_languageMenu = nullptr;
    ScrollButton* m_timeZoneMenu = nullptr;
    StyledLabel* m_dateLine = nullptr;
    QCheckBox* m_signatureSwitch = nullptr;
    StyledLabel* m_signatureState = nullptr;
    FailureMessageLabel* m_signatureFailure = nullptr;
    StyledLabel* m_folderValue = nullptr;
    ActivatedButton* m_folderButton = nullptr;
    QProgressBar* m_moveProgress = nullptr;
};
