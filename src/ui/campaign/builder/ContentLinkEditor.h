#pragma once

#include "html/LinkMergeTag.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButton.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;
class LinkChoicePopin;
class Navigator;
class QCheckBox;
class QPushButton;
class StoreManager;
class EditorTextRewrites;
class WebBridge;
class WizardSettings;

// The content panel's link sub-editor, laid over the panel while a link of the text is
// created or changed. A new link is one a element put at the editor's selection; an
// existing link (found by its "id") gets a new tag and address. The editor's text is
// exchanged whole: read, parsed, changed, given back. Unsubscribe and web-copy links show
// the message's setting instead of an address, and open its settings popin when the
// setting was never chosen.
class ContentLinkEditor : public QWidget, public QVTokenFieldViewDelegate, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    // Where the settings popins read and write: the campaign's send (none while a
    // template is modelled), the account's defaults, the window's popins.
    struct Context
    {
        std::shared_ptr<CampaignManager> campaign;
        bool isSendA = true;
        std::shared_ptr<StoreManager> store;
        Navigator* navigator = nullptr;
    };

    static constexpr int kPanelHeight = 170;

    ContentLinkEditor(WebBridge* editorBridge, EditorTextRewrites* rewrites, QWidget* parent);
    ~ContentLinkEditor() override;

    void setSettings(std::shared_ptr<WizardSettings> settings) { m_settings = std::move(settings); }
    void setContext(Context context) { m_context = std::move(context); }
    void setRecipientCaptions(const QStringList& captions) { m_captions = captions; }

    // A new link around the selection's text; mode "link", "linkunsubscribe" or
    // "linkwebcopy".
    void setWithLinkData(const QString& selection, const QString& mode);
    // The link of the text with that element id (mode "linkedit").
    void setWithLinkId(const QString& elementId, const QString& mode);
    void setLinkEditorHidden(bool hidden);
    bool isLinkEditorShown() const { return !isHidden(); }

    // OK: inserts or rewrites the link, then hides the editor.
    void linkConfirm();
    // Drops the link being edited and hides the editor.
    void linkCancel();
    // Shows the unsubscribe or web-copy setting of the selected kind.
    void updateLinkUserTokenfield();
    void actionOpenLinkSettings();
    void actionUrlBrowserCopy();

    // ScrollButtonDelegate: a link type chosen.
    void selectedItem(ScrollButton* button) override;
    // QVTokenFieldViewDelegate: the address field.
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView* view, bool focus) override;

    const std::optional<LinkMergeTag>& builderLink() const { return m_builderLink; }
    const QString& linkEditionMode() const { return m_mode; }
    ScrollButton* linkTypeSelector() const { return m_typeSelector; }
    QVTokenFieldView* linkUrlTokenfield() const { return m_urlField; }
    QVTokenFieldView* linkUserTokenfield() const { return m_userField; }
    QCheckBox* linkFollowingButton() const { return m_followingButton; }
    QPushButton* linkSettingsButton() const { return m_settingsButton; }
    QPushButton* linkUrlBrowserButton() const { return m_browserButton; }
    QPushButton* linkConfirmButton() const { return m_confirmButton; }
    QPushButton* linkCancelButton() const { return m_cancelButton; }
    QWidget* linkEditorPanel() const { return m_panel; }
    // The settings popin opened last, while it is open.
    std::shared_ptr<LinkChoicePopin> settingsPopin() const { return m_popin.lock(); }

signals:
    // The editor was shown or hidden.
    void visibilityChanged(bool shown);
    // A link was handed to the editor page (inserted, or the text given back).
    void linkWritten();
    // The new link's row could not be written: the screen tells the person.
    void rowsNotWritten();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpFields();
    void refreshLinkLinkTypeSelector();
    void showUrlLayout();
    void showSettingsLayout();
    // The setting of the kind is shown when chosen, else its popin opens.
    void showOrAskSetting(int kind);
    void openSettingsPopin(int kind);
    void updateLinkFromEditor();
    void confirmLinkCreation();
    // A new unsubscribe or web-copy link's Link row in the send's HTML content, written on
    // the campaign's queue; `done` once it is (at once for any other link).
    void recordServiceLinkRow(std::function<void()> done);
    void confirmLinkEdition();
    std::optional<QString> setting(const char* name) const;
    int selectedKind() const;

    QPointer<WebBridge> m_bridge;
    EditorTextRewrites* m_rewrites;
    std::shared_ptr<WizardSettings> m_settings;
    Context m_context;
    QStringList m_captions;

    QWidget* m_hider = nullptr;
    QWidget* m_panel = nullptr;
    ScrollButton* m_typeSelector = nullptr;
    QVTokenFieldView* m_urlField = nullptr;
    QVTokenFieldView* m_userField = nullptr;
    QCheckBox* m_followingButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_browserButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    QString m_mode;
    QString m_dataText;
    QString m_nodeId;
    std::optional<LinkMergeTag> m_builderLink;
    bool m_isFirstFocus = true;
    std::weak_ptr<LinkChoicePopin> m_popin;
};
