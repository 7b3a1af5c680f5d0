/*
 * Lets a person create or change one link of the message's text from a panel laid over the content
 * editor. One of the two setWith methods opens it: for a new link it builds a tag at once, for an
 * existing one it asks the page for the text and reads the tag out of it. The tag, the type
 * selector and the address field are then kept in step by the delegate callbacks. OK reads the
 * panel back into the tag and hands it to the page, either as a new element or by rewriting the
 * whole text; the answers come later, after the panel is hidden.
 */
#include "ContentLinkEditor.h"

#include "BuilderLinkSettings.h"
#include "ContentSubEditorViews.h"
#include "EditorTextRewrites.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/Structures.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/URL.h"
#include "core/UUIDShort.h"
#include "html/BuilderTextLinks.h"
#include "html/Link.h"
#include "html/LinkTypeTag.h"
#include "session/AccountSettings.h"
#include "ui/kit/FontManager.h"
#include "ui/web/WebBridge.h"
#include "ui/widgets/QVTokenField.h"
#include "ui/widgets/QVTokenFieldViewController.h"

#include <QCheckBox>
#include <QJsonValue>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// Link kinds, compared with the keys of the type selector and with the kind kept in the tag. The
// first two have no address to type: they show a setting of the message instead.
constexpr int kUnsubscribe = 19;
constexpr int kWebCopy = 20;
constexpr int kSimpleLink = 3;
constexpr int kMailTo = 12;
// The address a fresh link starts with. It also marks an address nobody has typed yet: the type
// change and the first focus both compare with it exactly.
const QString kHttp = QStringLiteral("http://");
const QString kMailto = QStringLiteral("mailto:");

QPushButton* button(const char* name, const QString& title, QWidget* parent)
{
    auto* made = new QPushButton(title, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

// Children are built once and live as long as the editor. The user field and the settings button
// start hidden because the address layout is the default one; the whole editor stays hidden until
// one of the setWith methods shows it.
ContentLinkEditor::ContentLinkEditor(WebBridge* editorBridge, EditorTextRewrites* rewrites, QWidget* parent)
    : QWidget(parent)
    , m_bridge(editorBridge)
    , m_rewrites(rewrites)
{
    setObjectName(QStringLiteral("linkEditor"));
    m_hider = new ContentSubEditorViews::Hider(this);
    m_hider->setObjectName(QStringLiteral("linkEditorHider"));
    m_panel = new ContentSubEditorViews::PanelView(this);
    m_panel->setObjectName(QStringLiteral("linkEditorPanel"));

    m_typeSelector = new ScrollButton(m_panel);
    m_typeSelector->setObjectName(QStringLiteral("linkTypeSelector"));
    m_typeSelector->setAutoresizing(false);
    m_typeSelector->setDynamicTitle(true);
    m_typeSelector->setGeometry(12, 12, 220, 28);
    m_urlField = new QVTokenFieldView(m_panel);
    m_urlField->setObjectName(QStringLiteral("linkUrlTokenfield"));
    m_userField = new QVTokenFieldView(m_panel);
    m_userField->setObjectName(QStringLiteral("linkUserTokenfield"));
    m_userField->setEditable(false);
    m_userField->hide();
    m_settingsButton = button("linkSettingsButton", Strings::text(QStringLiteral("HtmlEditor_LinkSettings")), m_panel);
    m_settingsButton->hide();
    m_followingButton = new QCheckBox(Strings::text(QStringLiteral("HtmlEditor_LinkFollow")), m_panel);
    m_followingButton->setObjectName(QStringLiteral("linkFollowingButton"));
    m_browserButton =
        button("linkUrlBrowserButton", Strings::text(QStringLiteral("HtmlEditor_LinkCurrentPage")), m_panel);
    m_cancelButton = button("linkCancelButton", Strings::text(QStringLiteral("HtmlEditor_Button_Cancel")), m_panel);
    m_confirmButton = button("linkConfirmButton", Strings::text(QStringLiteral("HtmlEditor_Button_OK")), m_panel);
    m_confirmButton->setDefault(true);

    connect(m_confirmButton, &QPushButton::clicked, this, &ContentLinkEditor::linkConfirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &ContentLinkEditor::linkCancel);
    connect(m_settingsButton, &QPushButton::clicked, this, &ContentLinkEditor::actionOpenLinkSettings);
    connect(m_browserButton, &QPushButton::clicked, this, &ContentLinkEditor::actionUrlBrowserCopy);
    hide();
}

ContentLinkEditor::~ContentLinkEditor() = default;

// The panel keeps its fixed height at the bottom and the hider takes what is left above it: at a
// height of 400 the hider gets 230 and the panel 170. Below 170 the hider shrinks to nothing.
void ContentLinkEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    const int panelTop = std::max(0, event->size().height() - kPanelHeight);
    m_hider->setGeometry(0, 0, width, panelTop);
    m_panel->setGeometry(0, panelTop, width, kPanelHeight);
    const int inner = std::max(100, width - 24);
    m_urlField->setGeometry(12, 50, inner, 30);
    // The width found by updateLinkUserTokenfield is kept, up to 300, so a resize does not undo
    // the fit to the text. A field 250 wide puts the settings button at 12 + 250 + 6 = 268.
    m_userField->setGeometry(12, 50, std::min(m_userField->width() > 0 ? m_userField->width() : inner, 300), 30);
    m_settingsButton->setGeometry(m_userField->x() + m_userField->width() + 6, 50, 110, 30);
    m_followingButton->setGeometry(12, 90, 220, 24);
    m_browserButton->setGeometry(width - 12 - 150, 88, 150, 28);
    // Buttons are placed from the right edge: with a width of 324, OK starts at 222 and Cancel at
    // 126.
    m_confirmButton->setGeometry(width - 12 - 90, 128, 90, 30);
    m_cancelButton->setGeometry(m_confirmButton->x() - 6 - 90, 128, 90, 30);
}

// An absent settings object, an unknown name and a null value all give nullopt, which callers read
// as "never chosen". A value that is present counts as chosen even when its text is empty.
std::optional<QString> ContentLinkEditor::setting(const char* name) const
{
    const QVariant value = m_settings ? m_settings->getParameterWithName(QString::fromLatin1(name)) : QVariant();
    return value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt;
}

// Falls back on the simple link when the selector has no valid key, so callers can use the result
// as a kind without a check.
int ContentLinkEditor::selectedKind() const
{
    const QVariant key = m_typeSelector->selectedKey();
    return key.isValid() ? key.toInt() : kSimpleLink;
}

// The editor takes its parent's whole rectangle each time it is shown, then goes above its
// siblings so that the hider covers the rest of the content panel. The signal carries the shown
// state, the opposite of the argument.
void ContentLinkEditor::setLinkEditorHidden(bool hidden)
{
    setHidden(hidden);
    if (!hidden) {
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        raise();
        m_panel->raise();
        setFocus();
    }
    emit visibilityChanged(!hidden);
}

// Runs at each opening, so both fields take the recipient captions set last.
void ContentLinkEditor::setUpFields()
{
    m_urlField->setDelegate(this);
    m_urlField->startWithCampaign(m_captions);
    m_userField->setEditable(false);
    m_userField->startWithCampaign(m_captions);
}

// Nothing is written to the text here: the tag lives only in this object until OK, which is why a
// cancel has nothing to undo.
void ContentLinkEditor::setWithLinkData(const QString& selection, const QString& mode)
{
    m_mode = mode;
    setLinkEditorHidden(false);
    setUpFields();
    m_dataText = selection;
    // A mode other than the two service ones gives a simple link: "linkwebcopy" gives 20,
    // "linkunsubscribe" 19, "link" 3.
    const int kind = mode == u"linkunsubscribe" ? kUnsubscribe : mode == u"linkwebcopy" ? kWebCopy : kSimpleLink;
    m_builderLink = LinkMergeTag::withID(UUIDShort::UUIDShortString(), true, QString(), kind);
    refreshLinkLinkTypeSelector();
    m_followingButton->setChecked(m_builderLink->followed());
    m_builderLink->setUrlString(kHttp);
    m_confirmButton->setEnabled(false);
    m_urlField->setStringValue(kHttp);
    m_urlField->setEditable(true);
    m_builderLink->setSocialPrefix(std::nullopt);
    if (kind == kUnsubscribe || kind == kWebCopy) {
        showOrAskSetting(kind);
        m_confirmButton->setEnabled(true);
    } else {
        showUrlLayout();
    }
    m_urlField->controller()->tokenField()->setFocus();
}

// The panel is shown before the link is known, as the text is only read when the page answers. The
// fields are filled in the callback.
void ContentLinkEditor::setWithLinkId(const QString& elementId, const QString& mode)
{
    m_mode = mode;
    setLinkEditorHidden(false);
    setUpFields();
    m_nodeId = elementId;
    if (!m_bridge)
        return;
    // The answer can come after the editor is destroyed or after another link was opened. Both are
    // tested before a field is touched, so a late answer never fills the panel with the wrong
    // link.
    QPointer<ContentLinkEditor> self(this);
    m_bridge->call(QStringLiteral("getTheData"), {}, [self, elementId](const QJsonValue& value, const QString&) {
        if (!self || self->m_nodeId != elementId)
            return;
        const std::optional<QString> tag = BuilderTextLinks::linkTag(value.toString(), elementId);
        if (!tag) {
            QV_LOG_WARN("[CKEDITOR] no link %1 in the text: nothing to edit", elementId);
            return;
        }
        self->m_builderLink = LinkMergeTag::withQVtagString(*tag);
        self->refreshLinkLinkTypeSelector();
        self->m_followingButton->setChecked(self->m_builderLink->followed());
        if (!self->m_builderLink->URLString().isEmpty()) {
            self->m_confirmButton->setEnabled(true);
        } else {
            self->m_builderLink->setUrlString(kHttp);
            self->m_confirmButton->setEnabled(false);
        }
        self->m_urlField->setStringValue(self->m_builderLink->URLString());
        self->m_urlField->setEditable(true);
        self->m_builderLink->setSocialPrefix(std::nullopt);
        // The kind is taken from the selector just refreshed, not from the tag, so a tag whose
        // kind is not in the menu follows the entry selected in its place.
        const int kind = self->selectedKind();
        if (kind == kUnsubscribe || kind == kWebCopy) {
            self->showOrAskSetting(kind);
            self->m_confirmButton->setEnabled(true);
        } else {
            self->showUrlLayout();
        }
        self->m_urlField->controller()->tokenField()->setFocus();
    });
}

// Rebuilds the menu from the known link types and selects the tag's kind. It must run after
// m_builderLink is set, since it reads the kind from it.
void ContentLinkEditor::refreshLinkLinkTypeSelector()
{
    m_typeSelector->setDelegate(this);
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    QVariant selected;
    // -1 stands for a tag without a kind. When no listed type matches, the first entry is selected
    // instead.
    const int kind = m_builderLink ? m_builderLink->kind().value_or(-1) : -1;
    for (const LinkTypeTag& type : LinkTypeTag::allLinkTypes_diff()) {
        titles.insert(type.code(), FontManager::styledText(type.caption(), 240));
        keys.append(type.code());
        if (type.code() == kind)
            selected = type.code();
    }
    m_typeSelector->setMenuTitles(titles, keys);
    if (selected.isValid())
        m_typeSelector->selectItemWithKey(selected);
    else
        m_typeSelector->selectFirstKey();
}

// This layout and the settings one share the same row of the panel, so each hides what the other
// shows. They must stay exact opposites, or fields would overlap after a type change.
void ContentLinkEditor::showUrlLayout()
{
    m_userField->hide();
    m_settingsButton->hide();
    m_urlField->show();
    m_followingButton->setEnabled(true);
    m_browserButton->show();
}

// The follow box is only disabled: its checked state is kept and still goes into the tag on OK.
void ContentLinkEditor::showSettingsLayout()
{
    m_userField->show();
    m_settingsButton->show();
    m_urlField->hide();
    m_followingButton->setEnabled(false);
    m_browserButton->hide();
}

// The layout is switched first, so the settings button is already there if the popin is closed
// without a choice and the person wants to open it again.
void ContentLinkEditor::showOrAskSetting(int kind)
{
    showSettingsLayout();
    const bool chosen = setting(kind == kWebCopy ? "WebCopyKind" : "UnsubscriptionKind").has_value();
    if (chosen)
        updateLinkUserTokenfield();
    else
        openSettingsPopin(kind);
}

// The field is fitted to its text, then cut at 300 so that the settings button stays in the panel.
// The tooltip holds the whole text for when it is cut.
void ContentLinkEditor::updateLinkUserTokenfield()
{
    const QString text = BuilderLinkSettings::description(m_settings.get(), selectedKind());
    m_userField->setStringValue(text);
    m_userField->setToolTip(m_userField->stringValue());
    m_userField->sizeToFitContent();
    m_userField->resize(std::min(m_userField->width(), 300), m_userField->height());
    m_settingsButton->move(m_userField->x() + m_userField->width(), m_settingsButton->y());
    showSettingsLayout();
}

// The popin calls back when the setting changes, and the field is then described again. m_popin is
// a weak pointer: the editor can find the popin while it lives but does not keep it alive.
void ContentLinkEditor::openSettingsPopin(int kind)
{
    QPointer<ContentLinkEditor> self(this);
    m_popin = BuilderLinkSettings::openPopin(
        kind, {m_context.campaign, m_context.isSendA, m_context.store, m_context.navigator}, m_settings, window(),
        [self] {
            if (self)
                self->updateLinkUserTokenfield();
        });
}

// Brings the tag in line with the chosen type. Without a tag, as after a cancel or before the page
// has answered for a first link, there is nothing to update.
void ContentLinkEditor::selectedItem(ScrollButton* selector)
{
    if (selector != m_typeSelector || !m_builderLink)
        return;
    const int kind = selectedKind();
    const QString caption = Link::verboseOfType(kind);
    m_builderLink->setKind(kind);
    m_builderLink->setType(Link::verboseEnumOfKind(kind));
    m_builderLink->setCaption(caption);
    m_builderLink->setPicto(AccountSettings::linkKindPicto(kind));
    m_builderLink->setLength(int(caption.size()));
    // Service links leave before the address is looked at, so the address already typed is still
    // there if the person goes back to an ordinary type.
    if (kind == kWebCopy || kind == kUnsubscribe) {
        showOrAskSetting(kind);
        m_confirmButton->setEnabled(true);
        return;
    }
    showUrlLayout();
    const QString url = m_builderLink->URLString();
    QString changed;
    if (kind == kMailTo && url == kHttp)
        changed = kMailto;
    else if (kind != kMailTo && url == kMailto)
        changed = kHttp;
    if (!changed.isEmpty()) {
        m_builderLink->setUrlString(changed);
        m_urlField->setStringValue(changed);
    }
}

// Keeps the tag's address equal to the field's at each change; selectedItem relies on it to tell
// an untouched prefix from a typed address.
void ContentLinkEditor::textDidChange(QVTokenFieldView* view)
{
    if (view != m_urlField)
        return;
    if (m_builderLink)
        m_builderLink->setUrlString(m_urlField->storedStringValue());
    m_confirmButton->setEnabled(m_urlField->controller()->tokenField()->isUrlFormat());
}

void ContentLinkEditor::textHasFocus(QVTokenFieldView* view, bool focus)
{
    if (view != m_urlField)
        return;
    if (m_isFirstFocus && m_urlField->stringValue() == kHttp) {
        m_isFirstFocus = false;
        m_urlField->controller()->tokenField()->selectAllText();
    }
    if (!focus)
        m_isFirstFocus = true;
}

void ContentLinkEditor::actionOpenLinkSettings()
{
    const int kind = selectedKind();
    if (kind == kWebCopy || kind == kUnsubscribe)
        openSettingsPopin(kind);
}

void ContentLinkEditor::actionUrlBrowserCopy()
{
    // The front browser's page cannot be read here: the field is emptied.
    m_urlField->setStringValue(URL::currentURLofCurrentBrowser());
    // Called by hand so that the tag and the OK button follow the new value at once.
    textDidChange(m_urlField);
}

// Reads the whole panel back into the tag just before it is written. The tag must exist: both
// callers test it first.
void ContentLinkEditor::updateLinkFromEditor()
{
    const int kind = selectedKind();
    const QString caption = Link::verboseOfType(kind);
    m_builderLink->setKind(kind);
    m_builderLink->setIsFollowed(m_followingButton->isChecked() ? 1 : 0);
    m_builderLink->setType(Link::verboseEnumOfKind(kind));
    m_builderLink->setCaption(caption);
    m_builderLink->setPicto(AccountSettings::linkKindPicto(kind));
    m_builderLink->setLength(int(caption.size()));
    m_builderLink->setSocialPrefix(std::nullopt);
    m_builderLink->setUrlString(m_urlField->storedStringValue());
    // The address is checked last, on the value just stored, so the tag and the href that callers
    // take from it afterwards are the same verified address.
    m_builderLink->setUrlString(URL::verifyLinkUrlString(m_builderLink->URLString()));
}

// The panel is hidden without waiting for the page. The confirm methods therefore give their
// callbacks copies of what they need, and the outcome is told by signals.
void ContentLinkEditor::linkConfirm()
{
    if (m_mode == u"linkedit")
        confirmLinkEdition();
    else if (m_mode == u"link" || m_mode == u"linkunsubscribe" || m_mode == u"linkwebcopy")
        confirmLinkCreation();
    setLinkEditorHidden(true);
}

void ContentLinkEditor::confirmLinkCreation()
{
    if (!m_builderLink || !m_bridge)
        return;
    const int kindBefore = m_builderLink->kind().value_or(kSimpleLink);
    // The link needs some visible text. With an empty selection, a service link takes its standard
    // wording and any other link shows its address.
    QString text = m_dataText;
    if (text.isEmpty()) {
        text = kindBefore == kWebCopy       ? Strings::text(QStringLiteral("StandardHtmlEditor_WebCopy"))
               : kindBefore == kUnsubscribe ? Strings::text(QStringLiteral("StandardHtmlEditor_Unsubscribe"))
                                            : m_urlField->stringValue();
    }
    updateLinkFromEditor();
    const QString html = BuilderTextLinks::newLinkElement(
        m_builderLink->htmlTagString(),
        BuilderTextLinks::linkStyle(setting("Links"), setting("FontFamilyLinks").value_or(QString()),
                                    setting("FontSizeLinks").value_or(QString())),
        m_builderLink->URLString(), UUIDShort::UUIDShortString(), text);
    // The link is written once it is in the editor's text and its row, if it has one, is
    // on disk; the row is written on the campaign's queue, never here.
    QPointer<ContentLinkEditor> self(this);
    // Two ends are awaited: the row and the insertion. The counter is shared because both
    // callbacks outlive this method. For a simple link the row's end comes at once, 2 becomes 1,
    // and the page's answer brings it to 0.
    auto remaining = std::make_shared<int>(2);
    const auto oneDone = [self, remaining] {
        if (--*remaining == 0 && self)
            emit self->linkWritten();
    };
    recordServiceLinkRow(oneDone);
    m_bridge->call(QStringLiteral("insertLink"), {html}, [oneDone](const QJsonValue&, const QString&) { oneDone(); });
}

void ContentLinkEditor::recordServiceLinkRow(std::function<void()> done)
{
    // The recording of the message updates the rows of the unsubscribe and web-copy links
    // but never makes them: without its row, such a link would be missing from the links
    // page and from the text version.
    const int kind = m_builderLink->kind().value_or(kSimpleLink);
    const std::shared_ptr<CampaignManager>& campaign = m_context.campaign;
    // No row is made for other kinds, nor without a campaign or send. done must still be called on
    // these paths, or linkWritten would never be emitted.
    if ((kind != kUnsubscribe && kind != kWebCopy) || !campaign)
        return done();
    const std::shared_ptr<CampaignSendEntity> send = m_context.isSendA ? campaign->sendA() : campaign->sendB();
    if (!send)
        return done();
    // The queued write works on its own copy of the send, not on the object the screens use. The
    // identifier is set again so that the row is attached to the same send.
    const auto row = std::dynamic_pointer_cast<CampaignSendEntity>(send->copyWithZone());
    if (row)
        row->setID(send->ID());
    QPointer<ContentLinkEditor> self(this);
    BuilderRowWrites::write(
        campaign, send->ID().toString(),
        [link = *m_builderLink, row](CampaignManager& campaign) {
            if (row && StructController::insertLink(link, campaign, *row))
                return true;
            QV_LOG_ERROR("[CKEDITOR] the row of the link %1 could not be recorded", link.ID().value_or(QString()));
            return false;
        },
        [self, done](bool written) {
            if (!written && self)
                emit self->rowsNotWritten();
            // Called after a failure too: the link itself is still inserted, and the missing row
            // is told apart by rowsNotWritten.
            done();
        });
}

void ContentLinkEditor::confirmLinkEdition()
{
    if (!m_builderLink || !m_bridge)
        return;
    updateLinkFromEditor();
    const QString qvtag = m_builderLink->htmlTagString();
    const QString href = m_builderLink->URLString();
    // Copied now, as the rewrite may run once another link is open and m_nodeId has changed.
    const QString nodeId = m_nodeId;
    QPointer<ContentLinkEditor> self(this);
    m_rewrites->rewrite(
        [qvtag, href, nodeId](const QString& html) -> std::optional<QString> {
            const BuilderTextLinks::Rewrite rewrite = BuilderTextLinks::rewriteLink(html, nodeId, qvtag, href);
            // The text may have changed since the link was opened. Returning nullopt drops the
            // change, and linkWritten is not emitted unless the text was written.
            if (!rewrite.found) {
                QV_LOG_WARN("[CKEDITOR] the link %1 is no longer in the text: its change is dropped", nodeId);
                return std::nullopt;
            }
            return rewrite.html;
        },
        {QStringLiteral("false"), QStringLiteral("true")},
        [self](bool written) {
            if (self && written)
                emit self->linkWritten();
        });
}

// Dropping the tag also makes a later selectedItem or confirm do nothing until a link is opened
// again.
void ContentLinkEditor::linkCancel()
{
    m_builderLink.reset();
    setLinkEditorHidden(true);
}
