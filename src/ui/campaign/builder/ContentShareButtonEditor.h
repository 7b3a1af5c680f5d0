#pragma once

#include "html/LinkMergeTag.h"
#include "image/ImageSpaceStore.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class EditorTextRewrites;

// The content panel's editor of share buttons (Facebook, Twitter), laid over the lower
// part of the editor page while a button is added or changed. It sets the button's text
// (written into the page at each keystroke) and what it shares: the online version of
// the message (the web copy) or an address typed with merge tags, written on OK into the
// link's address and tag after the network's share address, percent-encoded as a query
// value. A new button's icon is copied into the message's folder (with its row), but only
// from the application's icons or from that folder itself. The editor's text is
// exchanged whole: read, parsed, changed, given back.
class ContentShareButtonEditor : public QWidget, public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    static constexpr int kPanelHeight = 176;

    ContentShareButtonEditor(EditorTextRewrites* rewrites, QWidget* parent);
    ~ContentShareButtonEditor() override;

    // Where a new button's icon is copied and recorded (the document's folder).
    void setStore(const ImageSpaceStore& store) { m_store = store; }
    void setRecipientCaptions(const QStringList& captions) { m_captions = captions; }

    // Opens the editor on the button with that span identifier; `edition` for an existing
    // button, otherwise one just inserted.
    void initializeSocial(const QString& id, bool edition);
    void setSocialBtnEditorHidden(bool hidden);
    bool isSocialBtnEditorShown() const { return !isHidden(); }

    // The choice between the web copy and an address changed.
    void didChangeSocialMatrix();
    // OK: writes text, address and tag, then hides.
    void socialConfirm();
    // Removes a button just inserted, then hides.
    void socialCancel();

    // Whether a new icon's source may be copied: an icon of the application, or a file of
    // the document's folder. The file to read, or none.
    static std::optional<QString> iconSourceFile(const QString& src, const QString& documentFolder);

    const QString& socialEditionMode() const { return m_mode; }
    const QString& btnNodeId() const { return m_nodeId; }
    const std::optional<LinkMergeTag>& builderLink() const { return m_builderLink; }
    QLineEdit* textField() const { return m_textField; }
    QVTokenFieldView* linkUrlTokenfield() const { return m_urlField; }
    QRadioButton* webcopyCell() const { return m_webcopyCell; }
    QRadioButton* urlCell() const { return m_urlCell; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QWidget* editorPanel() const { return m_panel; }

    // QVTokenFieldViewDelegate: the address field.
    void textDidChange(QVTokenFieldView*) override {}
    void textHasFocus(QVTokenFieldView*, bool) override {}

signals:
    void visibilityChanged(bool shown);
    // The button was read into the editor (its markup normalised).
    void buttonRead();
    // The icon of a new button was copied (true) or refused or failed (false).
    void iconCopied(bool copied);
    // The text typed reached the page.
    void textWritten();
    // OK or cancel reached the page.
    void buttonWritten();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void readButton(const QString& id, bool edition);
    // Gives the new button's icon its own copy, or no source when it may not be copied.
    QString adoptIcon(const QString& html, const QString& id, const std::optional<QString>& src);
    void showWebCopy();
    void showUrl(const QString& url);
    void writeText();

    EditorTextRewrites* m_rewrites;
    ImageSpaceStore m_store;
    QStringList m_captions;

    QWidget* m_hider = nullptr;
    QWidget* m_panel = nullptr;
    QLineEdit* m_textField = nullptr;
    QRadioButton* m_webcopyCell = nullptr;
    QRadioButton* m_urlCell = nullptr;
    QVTokenFieldView* m_urlField = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    QString m_mode;
    QString m_nodeId;
    QString m_buttonType;
    std::optional<LinkMergeTag> m_builderLink;
    // Text edits wait for the one being written.
    bool m_writingText = false;
    bool m_textAgain = false;
};
