#pragma once

#include "BuilderPanelRegistry.h"
#include "BuilderScreenModel.h"
#include "ui/campaign/html/HTMLPartViewController.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>
#include <QWidget>

class OverflowRow;

#include <array>
#include <functional>
#include <memory>
#include <optional>

class BuilderDocumentOperations;
class BuilderEditionPanel;
class BuilderTemplateSaving;
class Notification;
class BuilderWebView;
class ChoicePopinController;
class ModelingData;
class OpenableView;
struct AccountContext;
struct Error;
class QAbstractButton;
class QJsonValue;
class QLabel;
class QParallelAnimationGroup;
class QPushButton;
class WizardSettings;

// The drag-and-drop builder of one send's message: the document in the builder's web
// view, with its hover zones; beside it the left column, which shows the general panel
// (palette, global settings and colours, three collapsible panels) or the edition panel
// of the element being edited; above it the toolbar (full screen, reset, storage,
// attachments, save as template) and the desktop and mobile views. The panels are
// registered by kind (BuilderPanelRegistry); a campaign that is no longer a draft is
// shown read-only.
//
// In modelling mode the builder edits a template's working copy instead, stacked on its
// own on the main window: its toolbar holds the reset and the save menu (save, save
// as), and leaving it with unsaved modules saves the named template or asks first.
class BlocksmithViewController : public HTMLPartViewController, public ScrollButtonDelegate
{
    Q_OBJECT
public:
    // Asks the user to confirm the reset and calls back with the answer.
    using ResetConfirmation = std::function<void(std::function<void(bool yes)> answer)>;
    // Tells the user the message has no unsubscribe link; runs one of the two answers.
    using UnsubscribeQuestion = std::function<void(std::function<void()> confirm, std::function<void()> cancel)>;
    // Asks whether the saved template of that name is to be replaced.
    using OverwriteConfirmation = std::function<void(const QString& name, std::function<void(bool yes)> answer)>;
    // Modelling mode, leaving a template without a name: save, do not save, or stay.
    enum class LeaveChoice
    {
        Save,
        DoNotSave,
        Stay
    };
    using LeaveQuestion = std::function<void(std::function<void(LeaveChoice choice)> answer)>;
    // Asks a new template's name (none of the forbidden ones); `save` with it, or
    // `cancel`.
    using NameQuestion = std::function<void(const QStringList& forbidden, std::function<void(const QString& name)> save,
                                            std::function<void()> cancel)>;
    // The save menu's keys.
    static constexpr int kSaveKey = 0;
    static constexpr int kSaveAsKey = 1;

    static constexpr int kTitleHeight = 36;
    static constexpr int kToolbarHeight = 50;
    static constexpr int kMobileWidth = 320;
    static constexpr int kMobileHeight = 553;
    static constexpr int kAnimationMs = 300;

    BlocksmithViewController(const std::shared_ptr<StoreManager>& store,
                             const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                             bool isSendA = true);
    // Modelling mode: the template's working copy (its document in the work folder),
    // stacked on the main window; `htmlKind` 2 for a structure just deployed, 0 for the
    // empty document, 1 for a saved template.
    BlocksmithViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                             std::unique_ptr<ModelingData> modeling, int htmlKind);
    ~BlocksmithViewController() override;

    QString sectionTitle() const override { return QString(); }
    QString title() const override;

    int htmlKind() const { return m_htmlKind; }
    void setHtmlKind(int kind) override { m_htmlKind = kind; }

    void viewWillAppear() override;
    // Records the message (not a read-only one) after the edition is left.
    void viewWillDisappear() override;
    // The same, then `done` once the document, its Link rows, its images and its two
    // captures are recorded (at once for a read-only message or one not loaded).
    void disappearThen(Callback done) override;
    // Another campaign page is asked for: a message without an unsubscribe link asks the
    // user first (see BuilderScreenModel::leavingChecksUnsubscribeLink). The user goes once
    // the document, its Link rows and its images are recorded: the next page reads them
    // (the text version is made from them); the captures follow in the background.
    void exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted) override;
    void didResize() override;
    // Modelling mode, before the screen is left: a named template is saved, an unnamed
    // one with modules asks first (see LeaveChoice); `fail` keeps the screen.
    void viewCouldDisappear(Callback success, Callback fail) override;
    // Before a sign-out or a quit: modelling mode saves or asks as when the screen is
    // left, and answers once the save is over.
    void finish(Callback done, std::function<void(const QString& message)> failed) override;

    bool isModeling() const { return m_isModeling; }
    // The template's working copy: the modelled one, or in campaign mode the last one
    // saved from the screen (none before).
    ModelingData* modelingData();
    // The modelled template's name; empty before its first save.
    QString templateName();

    BuilderScreenModel* model() const { return m_model; }
    BuilderWebView* webView() const { return m_webView; }
    // The notice of a change whose rows could not be written, while it shows.
    std::shared_ptr<ChoicePopinController> rowsNotice() const { return m_rowsNotice.lock(); }
    bool isReadOnly() const { return m_model->isReadOnly(); }
    bool isMobile() const { return m_mobile; }
    // The collapsible panel (0 to 2) and its title button.
    OpenableView* panel(int index) const { return m_panels[index]; }
    QAbstractButton* panelButton(int index) const;
    // The panel made for a kind, once made.
    BuilderEditionPanel* editionPanel(BuilderPanelRegistry::Edition edition) const;
    QWidget* generalPanel() const { return m_generalPanel; }
    QWidget* shownPanel() const { return m_shownPanel; }
    QWidget* mobileFrame() const { return m_mobileBG; }
    QWidget* mobileContainer() const { return m_mobileContainer; }
    QWidget* webviewContainer() const { return m_webviewContainer; }
    QAbstractButton* backButton() const;
    QAbstractButton* resetButton() const;
    QAbstractButton* desktopButton() const;
    QAbstractButton* mobileButton() const;
    QAbstractButton* saveAsTemplateButton() const;
    QAbstractButton* storageButton() const;
    QAbstractButton* attachmentButton() const;
    // The save menu of modelling mode.
    ScrollButton* saveButton() const { return m_saveButton; }
    // The header and footer selector: key 0 the web-copy header, 1 the unsubscribe
    // footer, selected while shown.
    ScrollButton* headerFooterButton() const { return m_headerFooterButton; }
    // Shows the blocks of the selected keys and hides the others; `done` once applied.
    void setHeaderFooterShown(bool header, bool footer, Callback done = {});
    // The unsubscribe question's "add a link": the footer, which carries the unsubscribe
    // link, shows at the foot of the message.
    void addUnsubscribeFooter();
    // Whether the panels' animation is running.
    bool isAnimating() const;

    // Toggles the panel (0 to 2) of a title button, animated.
    void openPanel(int index);
    void openClosePanel(int index, bool open);
    // Switches between the desktop and the mobile view.
    void setIsMobile(bool mobile);
    // From the global settings: the view buttons follow the responsive setting.
    void didAskResponsive(bool responsive);
    // Asks, then starts again from the empty document with the default design.
    void raz();
    void setResetConfirmation(ResetConfirmation confirmation) { m_resetConfirmation = std::move(confirmation); }
    void setUnsubscribeQuestion(UnsubscribeQuestion question) { m_unsubscribeQuestion = std::move(question); }
    void setOverwriteConfirmation(OverwriteConfirmation confirmation)
    {
        m_overwriteConfirmation = std::move(confirmation);
    }
    void setLeaveQuestion(LeaveQuestion question) { m_leaveQuestion = std::move(question); }
    void setNameQuestion(NameQuestion question) { m_nameQuestion = std::move(question); }
    // The storage button: the message recorded (without its captures), then the send's
    // storage popin lists its images.
    void actionStorage();
    void actionAttachment();
    // The save menu (kSaveKey, kSaveAsKey): a named template is saved in place; a new
    // name is asked for a copy, or for a template without one.
    void saveMenuChosen(int key);
    // Modelling mode: the template saved under its own name, replacing the stored one;
    // `done` once the write is over, whatever its outcome.
    void saveTemplate(Callback done = {});
    // Modelling mode: a copy of the template under that name, in a folder of its own.
    void saveTemplateAs(const QString& name, Callback done = {});
    // The save menu's choice.
    void selectedItem(ScrollButton* button) override;
    void didClose(ScrollButton* button) override;
    // The save-as-template button: asks the name, then saves.
    void actionSave();
    // Saves the message as a template of that name; a name the account already uses
    // asks first, then replaces that template (kept aside until the new one is written).
    void saveAsTemplateNamed(const QString& name);
    BuilderTemplateSaving* templateSaving();
    // Whether the message is being recorded after the edition was left.
    bool isRecording() const { return m_recording != nullptr; }
    // The back button of the edition panels.
    void backToMainMenu();

signals:
    // The message left is recorded (document, links, images, captures).
    void messageRecorded();
    // A document load ended, its zones built.
    void documentReady(int modules);
    // The module tool bar's delete, up, down and duplicate buttons.
    void moduleToolRequested(const QString& operation, const QString& moduleId);
    // The panels' animation is over.
    void panelsSettled();

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    void setUpAfterLoad(QWidget* view);
    QWidget* makeToolbar(QWidget* parent);
    void layoutView();
    // Places the toolbar's controls in its width; answers its height (one or two rows).
    int layoutToolbar(int width);
    // The phone and its screen fitted to the room under the toolbar.
    void layoutPhone();
    // The page's zoom for the width it is given.
    void fitPage();
    void layoutPanels(bool animated);
    void fillOpenPanel();
    void updatePanels();
    void showAndHideOther(QWidget* shown);
    BuilderEditionPanel* makeEditionPanel(BuilderPanelRegistry::Edition edition);
    BuilderEditionPanel* panelForState(int state);
    BuilderPanelContext panelContext() const;
    void pageChanged(const QJsonValue& detail);
    void moduleTool(const QString& operation, const QString& moduleId);
    void applyModuleTool(const QString& operation, const QString& moduleId);
    void didLoadDocument(int modules);
    void didValidity(bool valid);
    void refreshHovers();
    void saveNode(const QString& elementId, const QString& html);
    void makeReadOnly();
    void saveSendAsTemplate(const QString& name, const std::optional<QString>& replacedFolder);
    // `done` once the write is over; `started` once the document is recorded and the
    // write under way (or refused), after which the screen may go.
    void saveModel(const QString& name, bool eraseOld, Callback done, Callback started = {});
    // The content panel's pending text goes in, then the document is recorded.
    void recordDocument(std::function<void(const QString& html, const Error& error)> recorded);
    // The saving notice in the task area; its end follows the save, even past the screen.
    void followSave();
    void leaveModeling(Callback success, Callback fail);
    void refreshTitle();
    // The navigator of the window or campaign screen showing the builder.
    Navigator* shownOn() const;
    // The selector follows the blocks the document shows.
    void readHeaderFooter();
    void reloadLeftInfoPanel();
    void configureControlToolBar();
    std::shared_ptr<WizardSettings> buildSettings() const;

    BuilderScreenModel* m_model;
    int m_htmlKind = 1;
    bool m_initiated = false;
    bool m_mobile = false;
    std::shared_ptr<WizardSettings> m_settings;
    QPointer<QWidget> m_column;
    QPointer<QWidget> m_generalPanel;
    QPointer<QWidget> m_shownPanel;
    std::array<OpenableView*, BuilderScreenModel::kPanelCount> m_panels{};
    std::array<QPushButton*, BuilderScreenModel::kPanelCount> m_panelButtons{};
    std::array<QPointer<QWidget>, BuilderScreenModel::kPanelCount> m_slotViews;
    std::array<QPointer<BuilderEditionPanel>, 5> m_editionPanels;
    QPushButton* m_backButton = nullptr;
    QWidget* m_toolbar = nullptr;
    QLabel* m_titleLabel = nullptr;
    // The message's actions; those without room go to its "More" menu.
    OverflowRow* m_actionsRow = nullptr;
    QPushButton* m_fullscreenButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_saveAsTemplateButton = nullptr;
    QPushButton* m_storageButton = nullptr;
    QPushButton* m_attachmentButton = nullptr;
    ScrollButton* m_saveButton = nullptr;
    ScrollButton* m_headerFooterButton = nullptr;
    // The page's answers about its header and footer: only the answer to the last question
    // asked is shown, and never in the list while it is open, where a row the person is
    // pressing would change under the pointer; such an answer is asked again once it closes.
    int m_headerFooterAsked = 0;
    bool m_headerFooterUnshown = false;
    QPushButton* m_desktopButton = nullptr;
    QPushButton* m_mobileButton = nullptr;
    QWidget* m_webviewContainer = nullptr;
    QWidget* m_mobileBG = nullptr;
    QWidget* m_mobileContainer = nullptr;
    BuilderWebView* m_webView = nullptr;
    // Whether the view is still there: its container may go before this screen does.
    QPointer<QObject> m_webViewAlive;
    // Drops from the palette and the modules' tool buttons.
    BuilderDocumentOperations* m_operations = nullptr;
    std::weak_ptr<ChoicePopinController> m_rowsNotice;
    QParallelAnimationGroup* m_animation = nullptr;
    ResetConfirmation m_resetConfirmation;
    UnsubscribeQuestion m_unsubscribeQuestion;
    OverwriteConfirmation m_overwriteConfirmation;
    LeaveQuestion m_leaveQuestion;
    NameQuestion m_nameQuestion;
    bool m_isModeling = false;
    // Modelling mode: the main window's, on whose stack the screen stands alone.
    Navigator* m_navigator = nullptr;
    std::shared_ptr<const AccountContext> m_context;
    // The modelled template, until the template saving takes it.
    std::unique_ptr<ModelingData> m_modeling;
    int m_moduleCount = 0;
    // A recording of the message left: who waits for its document, Link rows and images
    // (what the next page reads), and who waits for its end (the captures too).
    struct Recording
    {
        QList<Callback> kept;
        QList<Callback> over;
        bool isKept = false;
    };
    // Records the message, or joins the recording under way (the page has not changed
    // since): `kept` once the document, its Link rows and its images are written, `over`
    // once the captures are too. Both at once for a read-only message or one not loaded.
    void recordThen(Callback kept, Callback over);
    std::shared_ptr<Recording> m_recording;
    // Held past the screen by a save under way (leaving saves, then goes).
    std::shared_ptr<BuilderTemplateSaving> m_templateSaving;
};
