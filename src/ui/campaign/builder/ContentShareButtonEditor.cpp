/*
 * Edits one share button of the message's text, whose element is already in the text when the
 * panel opens. Opening reads the button through a rewrite of the text, which for a new button also
 * moves its icon into the document. The caption is then written back while it is typed, whereas
 * the shared target is only written on OK. Cancelling a new button removes it from the text. The
 * rewrites answer later, so callbacks hold a guarded pointer to the editor and the id of the
 * button they were started for.
 */
#include "ContentShareButtonEditor.h"

#include "ContentSubEditorViews.h"
#include "EditorTextRewrites.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/URL.h"
#include "core/UUIDShort.h"
#include "html/BuilderTextShareButtons.h"
#include "html/Link.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QUrl>

#include <memory>
#include <utility>

namespace {

constexpr int kWebCopyKind = 20;
// 20 MiB, that is 20,971,520 bytes; an icon of exactly this size is still read.
constexpr qint64 kMaxIconBytes = 20LL * 1024 * 1024;
const QString kIconResources = QStringLiteral(":/builder/social/");

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

QString webCopyText()
{
    return text("Constants_WebCopy");
}

// Gives an empty array when the file cannot be opened or is too large. The read is bounded as
// well, so a file that grows after its size was tested cannot go past the limit.
QByteArray readBounded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxIconBytes)
        return {};
    return file.read(kMaxIconBytes);
}

} // namespace

ContentShareButtonEditor::ContentShareButtonEditor(EditorTextRewrites* rewrites, QWidget* parent)
    : QWidget(parent)
    , m_rewrites(rewrites)
    , m_store(ImageSpaceStore::forFolder(QString()))
{
    setObjectName(QStringLiteral("socialBtnEditor"));
    m_hider = new ContentSubEditorViews::Hider(this);
    m_hider->setObjectName(QStringLiteral("sbtnEditorHider"));
    m_panel = new ContentSubEditorViews::PanelView(this);
    m_panel->setObjectName(QStringLiteral("sbtnEditorPanel"));

    auto* textTitle = new QLabel(text("HtmlEditor_ShareButtonText"), m_panel);
    textTitle->setGeometry(12, 12, 120, 28);
    m_textField = new QLineEdit(m_panel);
    m_textField->setObjectName(QStringLiteral("sbtnTextTf"));
    m_webcopyCell = new QRadioButton(text("HtmlEditor_RadioButtonWebCopie"), m_panel);
    m_webcopyCell->setObjectName(QStringLiteral("sbtnWebcopyCell"));
    m_urlCell = new QRadioButton(text("HtmlEditor_RadioButtonWhetherYouWantToShare"), m_panel);
    m_urlCell->setObjectName(QStringLiteral("sbtnURLCell"));
    // The group is exclusive by default, so checking one cell unchecks the other and testing the
    // web-copy cell is enough to know the choice.
    auto* matrix = new QButtonGroup(this);
    matrix->setObjectName(QStringLiteral("sbtnSocialMatrix"));
    matrix->addButton(m_webcopyCell);
    matrix->addButton(m_urlCell);
    m_urlField = new QVTokenFieldView(m_panel);
    m_urlField->setObjectName(QStringLiteral("sbtnLinkUrlTokenfield"));
    m_cancelButton = new QPushButton(text("HtmlEditor_Button_Cancel"), m_panel);
    m_cancelButton->setObjectName(QStringLiteral("sbtnCancelButton"));
    m_confirmButton = new QPushButton(text("HtmlEditor_Button_OK"), m_panel);
    m_confirmButton->setObjectName(QStringLiteral("sbtnConfirmButton"));
    m_confirmButton->setDefault(true);

    // textEdited comes only from the person's typing. Filling the field with setText in readButton
    // does not start a rewrite, as textChanged would.
    connect(m_textField, &QLineEdit::textEdited, this, &ContentShareButtonEditor::writeText);
    connect(matrix, &QButtonGroup::buttonClicked, this, &ContentShareButtonEditor::didChangeSocialMatrix);
    connect(m_confirmButton, &QPushButton::clicked, this, &ContentShareButtonEditor::socialConfirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &ContentShareButtonEditor::socialCancel);
    hide();
}

ContentShareButtonEditor::~ContentShareButtonEditor() = default;

void ContentShareButtonEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    const int panelTop = std::max(0, event->size().height() - kPanelHeight);
    m_hider->setGeometry(0, 0, width, panelTop);
    m_panel->setGeometry(0, panelTop, width, kPanelHeight);
    const int inner = std::max(100, width - 24);
    // The caption field starts after its label and ends on the same right margin as the rest: with
    // a width of 324, inner is 300 and the field runs from 136 to 312.
    m_textField->setGeometry(136, 12, std::max(80, inner - 124), 28);
    m_webcopyCell->setGeometry(12, 46, inner, 24);
    m_urlCell->setGeometry(12, 72, inner, 24);
    m_urlField->setGeometry(32, 100, std::max(80, inner - 20), 30);
    m_confirmButton->setGeometry(width - 12 - 90, 138, 90, 30);
    m_cancelButton->setGeometry(m_confirmButton->x() - 6 - 90, 138, 90, 30);
}

// Takes the parent's whole rectangle on each showing and goes above its siblings. The signal
// carries the shown state, the opposite of the argument.
void ContentShareButtonEditor::setSocialBtnEditorHidden(bool hidden)
{
    setHidden(hidden);
    if (!hidden) {
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        raise();
        m_textField->setFocus();
    }
    emit visibilityChanged(!hidden);
}

// The mode is kept for socialCancel, which removes a new button but leaves an existing one in
// place. The address field is prepared before readButton, whose callback fills it.
void ContentShareButtonEditor::initializeSocial(const QString& id, bool edition)
{
    m_mode = edition ? QStringLiteral("btnedit") : QStringLiteral("btn");
    m_urlField->setDelegate(this);
    m_urlField->startWithCampaign(m_captions);
    setSocialBtnEditorHidden(false);
    readButton(id, edition);
}

// Sets the cell and the field together: checking a cell from code does not emit buttonClicked, so
// didChangeSocialMatrix would not run.
void ContentShareButtonEditor::showWebCopy()
{
    m_webcopyCell->setChecked(true);
    m_urlField->setEditable(false);
    m_urlField->setStringValue(QString());
}

void ContentShareButtonEditor::showUrl(const QString& url)
{
    m_urlCell->setChecked(true);
    m_urlField->setEditable(true);
    m_urlField->setStringValue(url);
}

// Only the right to edit changes. An address already typed stays in the field when the person
// moves to the web copy and back.
void ContentShareButtonEditor::didChangeSocialMatrix()
{
    m_urlField->setEditable(!m_webcopyCell->isChecked());
}

// Reads the button inside a rewrite, so that a new button's icon is changed in the very text that
// was read. The old tag is dropped first: until the new one is read, OK has nothing to write.
void ContentShareButtonEditor::readButton(const QString& id, bool edition)
{
    m_nodeId = id;
    m_builderLink.reset();
    QPointer<ContentShareButtonEditor> self(this);
    // Told once the button is read: written back with its icon, or not in the text.
    auto answered = std::make_shared<bool>(false);
    m_rewrites->rewrite(
        [self, id, edition, answered](const QString& html) -> std::optional<QString> {
            // Another button may have been opened meanwhile. The text is then left alone and, as
            // answered stays false, buttonRead is not emitted for the outdated request.
            if (!self || self->m_nodeId != id)
                return std::nullopt;
            *answered = true;
            const BuilderTextShareButtons::Button button = BuilderTextShareButtons::readButton(html, id);
            // A button that is not in the text still counts as answered, so buttonRead is emitted,
            // but there is no tag and OK only closes the panel.
            if (button.rewrite.found == 0) {
                QV_LOG_WARN("[CKEDITOR] no share button %1 in the text", id);
                return std::nullopt;
            }
            self->m_buttonType = button.buttonType;
            self->m_textField->setText(button.text);
            self->m_builderLink = LinkMergeTag::withQVtagString(button.qvtag.value_or(QStringLiteral("-")));
            const QString share = BuilderTextShareButtons::shareAddress(button.buttonType);
            QString markup = button.rewrite.html;
            if (edition) {
                QString stored = self->m_builderLink->URLString();
                stored.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                // The stored address is the share address followed by what is shared. If the share
                // address is 20 characters long and found at 0, the target starts at 20. When it
                // is empty or not found, the whole stored address is taken as the target.
                const qsizetype at = share.isEmpty() ? -1 : stored.indexOf(share);
                const QString inner = at >= 0 ? stored.mid(at + share.size()) : stored;
                // The web copy is recognised in two forms: a tag of that kind, which is what
                // socialConfirm stores, or its label between double parentheses.
                const bool webCopy =
                    LinkMergeTag::withQVtagString(inner).type() == Link::verboseEnumOfKind(kWebCopyKind) ||
                    inner == QStringLiteral("((") + webCopyText() + QStringLiteral("))");
                if (webCopy)
                    self->showWebCopy();
                else
                    self->showUrl(BuilderTextShareButtons::decodedTarget(inner));
            } else {
                markup = self->adoptIcon(markup, id, button.iconSrc);
                self->m_builderLink->setSocialPrefix(share);
                // A new button shares the web copy until the user chooses otherwise.
                self->showWebCopy();
            }
            return markup;
        },
        {QStringLiteral("false"), QStringLiteral("true")},
        [self, answered](bool) {
            if (self && *answered)
                emit self->buttonRead();
        });
}

// Turns an icon's source into a file that may be copied, or nullopt. Two origins are accepted: the
// application's icon resources and files under the document's folder.
std::optional<QString> ContentShareButtonEditor::iconSourceFile(const QString& src, const QString& documentFolder)
{
    const QString name = ImageSpaceStore::nameFromSource(src);
    if (name.isEmpty())
        return std::nullopt;
    const QUrl url(src);
    // The application's own icons, by name only.
    if (url.scheme() == u"qrc" || src.startsWith(kIconResources)) {
        // A "qrc" address is brought to the ":/" form used by QFile. The path must then equal the
        // icon folder plus the bare name, so an icon in a subfolder or reached through ".." is
        // refused.
        const QString path = url.scheme() == u"qrc" ? u':' + url.path() : src;
        const QString resource = kIconResources + name;
        if (path == resource && QFile::exists(resource))
            return resource;
        return std::nullopt;
    }
    QString local;
    if (url.isLocalFile())
        local = url.toLocalFile();
    else if (url.scheme().isEmpty())
        local = QUrl::fromPercentEncoding(src.toUtf8());
    else
        return std::nullopt;
    if (documentFolder.isEmpty())
        return std::nullopt;
    if (QFileInfo(local).isRelative())
        local = documentFolder + u'/' + local;
    // A file of the document's folder (or below it), once every link is resolved.
    const QFileInfo file(local);
    const QString folder = QFileInfo(documentFolder).canonicalFilePath();
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, hence the test on the folder. The
    // added slash matters: without it "/docs/msg2/a.png" would pass for a file of "/docs/msg". The
    // canonical path is returned, so the file read is the one tested.
    if (!file.isFile() || folder.isEmpty() || !canonical.startsWith(folder + u'/'))
        return std::nullopt;
    return canonical;
}

// Returns the markup at once with the icon's new name, while the file is copied in the background.
// iconCopied tells later how the copy ended; it is not emitted when the button has no icon source.
QString ContentShareButtonEditor::adoptIcon(const QString& html, const QString& id, const std::optional<QString>& src)
{
    if (!src)
        return html;
    const QString sourceName = ImageSpaceStore::nameFromSource(*src);
    const ImageSpaceStore::Import entry = ImageSpaceStore::newImport(sourceName);
    const QString iconId = UUIDShort::UUIDWithoutNumber();
    const std::optional<QString> file = iconSourceFile(*src, m_store.folder(1));
    QPointer<ContentShareButtonEditor> self(this);
    if (!file) {
        QV_LOG_ERROR("ModuleContentEditionViewController : getDataSocialBtnWithId : FAILURE TO COPY %1 (%2)",
                     src->left(200), QStringLiteral("not an icon of the application nor a file of the message"));
        // Queued so that iconCopied comes after the rewrite has taken the markup, as it does when
        // a copy is made. With no file, no name is given to setIcon.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    emit self->iconCopied(false);
            },
            Qt::QueuedConnection);
        return BuilderTextShareButtons::setIcon(html, id, std::nullopt, iconId, entry.id).html;
    }
    // The task takes its own copies of the store and the source, as m_store belongs to the GUI
    // thread. The editor is touched only once back on the main thread, where self is tested.
    const ImageSpaceStore store = m_store;
    const QString source = *src;
    // Reading and writing files stays off the GUI thread.
    runInBackground([self, store, entry, path = *file, sourceName, source] {
        const bool copied = store.copyIntoDocument(readBounded(path), entry.name);
        runOnMainThreadAsync([self, store, entry, sourceName, source, copied] {
            if (!copied) {
                QV_LOG_ERROR("ModuleContentEditionViewController : getDataSocialBtnWithId : FAILURE TO COPY %1 (%2)",
                             source.left(200), QStringLiteral("the copy failed"));
                if (self)
                    emit self->iconCopied(false);
                return;
            }
            // The icon's row on its queue; the copy is told once it is there.
            store.recordCopyRow(entry, sourceName, [self, name = entry.name](bool written) {
                if (!written)
                    QV_LOG_WARN("ModuleContentEditionViewController : no row for the icon %1", name);
                // Still a success when only the row is missing, since the file itself is in the
                // document.
                if (self)
                    emit self->iconCopied(true);
            });
        });
    });
    return BuilderTextShareButtons::setIcon(html, id, entry.name, iconId, entry.id).html;
}

// One rewrite runs at a time. If "b" and "c" are typed while the rewrite started by "a" is under
// way, they only raise m_textAgain, and a single second rewrite writes "abc".
void ContentShareButtonEditor::writeText()
{
    if (m_writingText) {
        m_textAgain = true;
        return;
    }
    m_writingText = true;
    const QString id = m_nodeId;
    QPointer<ContentShareButtonEditor> self(this);
    m_rewrites->rewrite(
        [self, id](const QString& html) {
            // The field is read when the rewrite runs, not when it is asked for, so it takes the
            // latest text.
            const QString typed = self ? self->m_textField->text() : QString();
            return BuilderTextShareButtons::setText(html, id, typed).html;
        },
        {QStringLiteral("false"), QStringLiteral("true")},
        [self](bool) {
            if (!self)
                return;
            self->m_writingText = false;
            // The flag is cleared as it is tested, before the next run, so typing during that run
            // can raise it again. textWritten is emitted only when no further run is due.
            if (std::exchange(self->m_textAgain, false))
                return self->writeText();
            emit self->textWritten();
        });
}

// The prefix and the address must both be set before htmlTagString is called, as the tag is built
// from them. Without a tag, the panel is just closed.
void ContentShareButtonEditor::socialConfirm()
{
    if (m_builderLink) {
        const QString share = BuilderTextShareButtons::shareAddress(m_buttonType);
        m_builderLink->setSocialPrefix(share);
        QString href;
        if (m_webcopyCell->isChecked()) {
            // The tag stores the web copy's own merge tag, while the href gets the share address
            // followed by the label.
            m_builderLink->setUrlString(LinkMergeTag::webcopyLinkMergeTag().htmlTagStringRaw());
            href = share + webCopyText();
        } else {
            // What is shared is a query value of the share address: encoded, its tags kept.
            const QString target =
                BuilderTextShareButtons::encodedTarget(URL::verifyLinkUrlString(m_urlField->storedStringValue()));
            m_builderLink->setUrlString(target);
            href = share + target;
        }
        const QString qvtag = m_builderLink->htmlTagString();
        const QString id = m_nodeId;
        // The caption goes with the target, so this rewrite holds what the field shows even if the
        // last keystrokes are not yet written.
        const QString typed = m_textField->text();
        QPointer<ContentShareButtonEditor> self(this);
        m_rewrites->rewrite(
            [id, typed, href, qvtag](const QString& html) {
                return BuilderTextShareButtons::confirm(html, id, typed, href, qvtag).html;
            },
            {QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("true")},
            [self](bool) {
                if (self)
                    emit self->buttonWritten();
            });
    }
    setSocialBtnEditorHidden(true);
}

// A new button was put in the text before the panel opened, so cancelling has to take it out, and
// buttonWritten follows once that is done. Cancelling an edit starts no rewrite and emits no
// buttonWritten.
void ContentShareButtonEditor::socialCancel()
{
    QPointer<ContentShareButtonEditor> self(this);
    if (m_mode != u"btnedit") {
        const QString id = m_nodeId;
        m_rewrites->rewrite([id](const QString& html) { return BuilderTextShareButtons::removeButtons(html, id).html; },
                            {QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("true")},
                            [self](bool) {
                                if (self)
                                    emit self->buttonWritten();
                            });
    }
    m_builderLink.reset();
    setSocialBtnEditorHidden(true);
}
