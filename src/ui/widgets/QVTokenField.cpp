/*
 * Implements a one-line text field whose value mixes plain text with merge tags and which shows,
 * by border colour and an advice text, whether that value is acceptable. Typing, pasting, cutting
 * and insertion from code all pass through reportChange, which judges the text again and tells the
 * delegate. Tags appear in a shown form; a map of known tags, filled by setStringValue and addTag,
 * lets storedStringValue turn them back. A right-click opens a QVMenu whose choices go to m_vc.
 * startTokenField should run first, because it sets the border colours.
 */
#include "ui/widgets/QVTokenField.h"

#include "core/Functions.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "html/FieldMergeTag.h"
#include "html/TagBuilder.h"
#include "html/TagTemplate.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/FontManagerCreateCampaign.h"
#include "ui/kit/KitImages.h"
#include "ui/widgets/MergeTagText.h"
#include "ui/widgets/QVTokenFieldFrames.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>

namespace {

bool isPasteKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Paste) ||
           (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier);
}

QString caption(const TaggablePtr& tag)
{
    return tag && tag->caption() ? *tag->caption() : QString();
}

} // namespace

QVTokenField::QVTokenField(QWidget* parent)
    : TextField(parent)
{
    // Drops would bring text in unchecked.
    setAcceptDrops(false);
    setDragEnabled(false);
    // QLineEdit emits textEdited for the person's typing but not for setText, so each method here
    // that calls setText has to see that reportChange runs.
    connect(this, &QLineEdit::textEdited, this, &QVTokenField::textEditedByUser);
}

void QVTokenField::startTokenField()
{
    m_colorAlert = QColor(255, 0, 0);
    m_colorSelection = ColorSystem::borderGreyColor();
    m_colorFocus = ColorSystem::borderSelectedGreyColor();
    m_cursorPosition = 0;
    updateTokenFieldBorder();
}

void QVTokenField::setBorderedView(QVTokenFieldBorderedView* view)
{
    m_borderedView = view;
}

void QVTokenField::setMessage(int number, const QString& message)
{
    // Numbers run from 1 to 4 and map to slots 0 to 3; others are ignored. The border logic tests
    // messages with isNull, so an empty but non-null string still counts as set.
    if (number >= 1 && number <= 4)
        m_messages[number - 1] = message;
}

QString QVTokenField::message(int number) const
{
    return number >= 1 && number <= 4 ? m_messages[number - 1] : QString();
}

void QVTokenField::setStringValue(const QString& value)
{
    // Remember the stored tags read in, by the form they are shown in.
    for (const TagToken& piece : TagTemplate::tokenizedArrayWithString(value)) {
        if (const auto* tag = std::get_if<TaggablePtr>(&piece); tag && *tag)
            m_knownTags.insert((*tag)->pTagString(), *tag);
    }
    setValueReporting(MergeTagText::shownForm(value));
}

void QVTokenField::setValueReporting(const QString& value)
{
    setText(value);
    reportChange();
    m_cursorPosition = int(text().size());
    setCursorPosition(m_cursorPosition);
}

QString QVTokenField::storedStringValue() const
{
    TagTokens pieces = getArray();
    for (TagToken& piece : pieces) {
        if (auto* tag = std::get_if<TaggablePtr>(&piece); tag && *tag) {
            // The pieces come from the visible text alone. Where the same shown form was met
            // before, the remembered tag replaces the parsed one, so details the shown form may
            // lack are kept; a tag typed by hand with no entry stays as parsed.
            if (const auto known = m_knownTags.constFind((*tag)->pTagString()); known != m_knownTags.constEnd())
                *tag = *known;
        }
    }
    return MergeTagText::storedForm(pieces);
}

TagTokens QVTokenField::getArray() const
{
    return MergeTagText::pieces(text());
}

void QVTokenField::updateCursorPosition()
{
    // With a selection the start counts, whichever end the cursor is on, because an insertion
    // replaces the selection from there.
    m_cursorPosition = hasSelectedText() ? selectionStart() : cursorPosition();
}

void QVTokenField::setCursorPositionValue(int position)
{
    m_cursorPosition = std::clamp(position, 0, int(text().size()));
    setCursorPosition(m_cursorPosition);
}

void QVTokenField::insertAtCursor(const QString& insertion)
{
    updateCursorPosition();
    // Kept in a local because setValueReporting moves m_cursorPosition to the end. With "cd"
    // selected in "abcdef" and "X" inserted, p is 2, the text becomes "abef" and then "abXef", and
    // the cursor ends at 3. reportChange runs twice, even with no selection.
    const int p = m_cursorPosition;
    // The selection goes first, reported as a change of its own.
    QString value = text();
    if (hasSelectedText())
        value.remove(selectionStart(), selectedText().size());
    setValueReporting(value);
    setCursorPositionValue(p);

    const QString current = text();
    const QString updated = current.isEmpty() ? insertion : current.left(p) + insertion + current.mid(p);
    setText(updated);
    reportChange();
    setCursorPositionValue(p + int(insertion.size()));
}

void QVTokenField::addString(const QString& string)
{
    insertAtCursor(MergeTagText::withoutControlCharacters(MergeTagText::normalizedInsertion(string)));
    if (m_delegate2)
        m_delegate2->textHasFocus(true);
}

void QVTokenField::addTag(const TaggablePtr& tag)
{
    if (!tag || tag->pTagString().isEmpty()) {
        QV_LOG_WARN("Warning: Tag does not exist !");
        insertAtCursor(QString());
        return;
    }
    m_knownTags.insert(tag->pTagString(), tag);
    insertAtCursor(tag->pTagString());
}

qsizetype QVTokenField::tokenLength() const
{
    return MergeTagText::lengthWithoutTags(text());
}

int QVTokenField::tokenFieldWidth() const
{
    return int(QFontMetricsF(font()).horizontalAdvance(text()));
}

bool QVTokenField::isEmailFormat(bool localPart) const
{
    const QString value = text();
    if (localPart ? StringEmailAddress::isValidEmailAddressLocalPart(value)
                  : StringEmailAddress::isValidEmailAddress(value))
        return true;
    if (value == FieldMergeTag::emailTag())
        return true;
    return MergeTagText::holdsTag(value);
}

bool QVTokenField::isUrlFormat() const
{
    QVariantList array;
    for (const TagToken& piece : getArray()) {
        if (const auto* text = std::get_if<QString>(&piece))
            array.append(*text);
        else
            array.append(QVariant()); // a tag counts as "abc"
    }
    return Functions::validateURLWithArray(array);
}

void QVTokenField::showAdvice(const QString& advice, int style)
{
    if (m_messageTextField)
        m_messageTextField->setAttributedStringValue(FontManagerCreateCampaign::styledText(advice, style));
}

void QVTokenField::updateTokenFieldBorder()
{
    const QColor normal = m_hasFocus ? m_colorFocus : m_colorSelection;
    QColor border = normal;
    const QString value = text();
    const bool hasFormat = m_emailLocalPartFormat || m_urlFormat || m_emailFormat;
    // A fault is told once the person has left the field, or while they type in it:
    // a page just opened shows no error.
    const bool tell = m_textWasFocus || (m_hasFocus && !value.isEmpty());
    if (hasFormat) {
        const bool valid = m_emailLocalPartFormat ? isEmailFormat(true)
                           : m_urlFormat          ? isUrlFormat()
                                                  : isEmailFormat(false);
        // Red needs a first loss of focus, while the advice may already show during typing: a
        // half-typed address gives a message with a normal border until the field is left.
        if (!valid && m_textWasFocus)
            border = m_colorAlert;
        // An address typed but malformed is told apart from a missing one.
        const QString& advice = !value.isEmpty() && !m_messages[1].isNull() ? m_messages[1] : m_messages[0];
        if (valid || !tell)
            showAdvice(QString(), 41);
        else if (!advice.isNull())
            showAdvice(advice, 41);
    } else if (m_messages[0].isNull()) {
        // Nothing to tell.
    } else if (value.isEmpty()) {
        // An empty field without a format is at fault only if message 1 is set;
        // m_noRequiredAlertBorder suppresses both the red border and the message.
        if (!m_noRequiredAlertBorder && m_textWasFocus)
            border = m_colorAlert;
        showAdvice(m_noRequiredAlertBorder || !tell ? QString() : m_messages[0], 41);
    } else if (!m_messages[1].isNull()) {
        // Length is counted without the tags. 59 gives message 2, 60 to 69 message 3 and from 70
        // message 4, as far as these are set; with message 3 unset the choice stays at message 2
        // even when message 4 exists.
        const qsizetype n = tokenLength();
        QString advice = m_messages[1];
        if (n >= 60 && !m_messages[2].isNull()) {
            advice = m_messages[2];
            if (n >= 70 && !m_messages[3].isNull())
                advice = m_messages[3];
        }
        showAdvice(advice, 42);
    }
    if (m_borderedView) {
        m_borderedView->setCornerRadius(2);
        m_borderedView->setBorderSize(1);
        m_borderedView->setBorderColor(border);
    }
}

bool QVTokenField::canPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void QVTokenField::copySelection()
{
    if (hasSelectedText())
        QApplication::clipboard()->setText(selectedText());
}

void QVTokenField::cutSelection()
{
    if (!hasSelectedText())
        return;
    copySelection();
    // The start and the selected length are read before setText, which drops the selection; the
    // cursor then goes back to where the cut text began.
    const int start = selectionStart();
    QString value = text();
    value.remove(start, selectedText().size());
    setText(value);
    setCursorPositionValue(start);
    reportChange();
}

void QVTokenField::pasteSelection()
{
    if (!canPaste())
        return;
    // Line breaks, tabs and every other control character stay out of the value.
    addString(MergeTagText::withoutControlCharacters(QApplication::clipboard()->text()));
}

void QVTokenField::reportChange()
{
    updateTokenFieldBorder();
    if (m_delegate2)
        m_delegate2->textDidChange();
}

void QVTokenField::textEditedByUser()
{
    updateCursorPosition();
    reportChange();
    if (m_delegate2)
        m_delegate2->textHasFocus(true);
}

void QVTokenField::focusInEvent(QFocusEvent* event)
{
    TextField::focusInEvent(event);
    m_hasFocus = true;
    QV_LOG_VERBOSE("QVTokenField : %1 - Has Focus", text());
    updateTokenFieldBorder();
}

void QVTokenField::focusOutEvent(QFocusEvent* event)
{
    TextField::focusOutEvent(event);
    // A right-click menu of the field takes the focus while it is open: editing goes on.
    if (m_menu || !m_hasFocus)
        return;
    QV_LOG_VERBOSE("QVTokenField : %1 - Lose Focus", text());
    updateCursorPosition();
    if (m_delegate2)
        m_delegate2->textHasFocus(false);
    // From the first real departure on, updateTokenFieldBorder may use the alert colour, so both
    // flags change before it runs.
    m_hasFocus = false;
    m_textWasFocus = true;
    updateTokenFieldBorder();
}

void QVTokenField::mousePressEvent(QMouseEvent* event)
{
    TextField::mousePressEvent(event);
    updateTokenFieldBorder();
    if (m_delegate2)
        m_delegate2->textHasFocus(true);
}

void QVTokenField::changeEvent(QEvent* event)
{
    TextField::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Applies to enabling as well as disabling. focusOutEvent returns early while m_hasFocus
        // is false, so a focus loss arriving after this neither reaches the delegate nor marks the
        // field as visited.
        m_hasFocus = false;
        updateTokenFieldBorder();
    }
}

bool QVTokenField::event(QEvent* event)
{
    // Accepting ShortcutOverride makes Qt deliver the key to keyPressEvent instead of firing a
    // shortcut bound to the same keys, such as a window's Paste action.
    if (event->type() == QEvent::ShortcutOverride && isPasteKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return TextField::event(event);
}

void QVTokenField::keyPressEvent(QKeyEvent* event)
{
    // Taken before the base class, whose own paste would insert the clipboard text without the
    // clean-up in pasteSelection.
    if (isPasteKey(event)) {
        pasteSelection();
        event->accept();
        return;
    }
    TextField::keyPressEvent(event);
}

void QVTokenField::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    openContextMenu(event->globalPos());
}

void QVTokenField::openContextMenu(const QPoint& globalPoint)
{
    if (m_menu)
        return;
    auto* menu = new QVMenu(QStringLiteral("Token Menu"));
    menu->setDelegate(this);
    const QImage fieldIcon = ImageColor::colorizedToGrey(KitImages::imageNamed(QStringLiteral("donnee_destinataires")));
    const QImage systemIcon = ImageColor::colorizedToGrey(KitImages::imageNamed(QStringLiteral("parametre_campagne")));
    const auto tagItem = [this](const QString& shown, const QImage& icon) {
        // Entries that build into a tag show its caption and carry the shown form for
        // menuTagChosen; others show the text itself and carry nothing.
        const TaggablePtr tag = TagBuilder::buildFromSimpleString(shown);
        auto item = std::make_unique<QVMenuItem>(FontManager::styledText(tag ? caption(tag) : shown, 230), icon);
        // The action is given by name, so a renamed method must be renamed in this string too;
        // nothing checks it at build time.
        item->setTarget(this, "menuTagChosen");
        if (tag)
            item->setRepresentedObject(shown);
        return item;
    };
    const auto subMenu = [&](const QStringList& tags, const QImage& icon) {
        auto* sub = new QVMenu(QStringLiteral("Token Sub Menu"));
        // Passing the flags on matters: the one-argument setParent would clear the window type.
        // The delegate is set on the top menu alone, so closeMenu is not called here for a
        // sub-menu.
        sub->setParent(menu, sub->windowFlags());
        for (const QString& shown : tags)
            sub->addItem(tagItem(shown, icon));
        return sub;
    };
    for (const QString& entry : std::as_const(m_listItemRightClickMenu)) {
        std::unique_ptr<QVMenuItem> item = tagItem(entry, QImage());
        // Headers are recognised by their translated text, so the list must be filled from the
        // same Strings entries; an unmatched entry gets no sub-menu.
        if (entry == Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader"))) {
            item->setImage(fieldIcon);
            item->setSubMenu(
                subMenu(m_fieldTokens.isEmpty() ? MergeTagText::tokenListForMail({}) : m_fieldTokens, fieldIcon));
        } else if (entry == Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSystemHeader"))) {
            item->setImage(systemIcon);
            item->setSubMenu(subMenu(MergeTagText::systemTokenList(), systemIcon));
        }
        menu->addItem(std::move(item));
        menu->addItem(QVMenuItem::separatorItem());
    }
    if (!m_listItemRightClickMenu.isEmpty()) {
        // Availability comes from m_vc, not from the field's own canPaste; without m_vc the first
        // three commands get no target, while select-all keeps one. The label doubles as the
        // identifier, so m_vc receives the translated text rather than the key.
        const auto command = [&](const char* key, const char* icon, bool enabled) {
            auto item = std::make_unique<QVMenuItem>(
                FontManager::styledText(Strings::text(QString::fromLatin1(key)), 230),
                ImageColor::colorizedToGrey(KitImages::imageNamed(QString::fromLatin1(icon))));
            if (enabled)
                item->setTarget(this, "menuCommandChosen");
            item->setRepresentedObject(Strings::text(QString::fromLatin1(key)));
            menu->addItem(std::move(item));
        };
        command("HtmlEditor_Copy", "copier", m_vc && m_vc->canCopySelection());
        command("HtmlEditor_Cut", "couper", m_vc && m_vc->canCut());
        command("HtmlEditor_Paste", "coller", m_vc && m_vc->canPaste());
        menu->addItem(QVMenuItem::separatorItem());
        command("HtmlEditor_SelectAll", "selection", true);
    }
    // Set before opening, since showing the menu can take the focus and focusOutEvent must already
    // see m_menu to keep the field in its editing state.
    m_menu = menu;
    menu->openArroundPoint(window()->mapFromGlobal(globalPoint), window());
}

void QVTokenField::closeMenu(QVMenu* menu)
{
    if (menu == m_menu) {
        m_menu = nullptr;
        // The deletion waits for the event loop: the menu is still closing, and its chosen button
        // is passed as sender to menuTagChosen or menuCommandChosen afterwards.
        menu->deleteLater();
    }
}

void QVTokenField::menuTagChosen(QObject* sender)
{
    const auto* button = qobject_cast<QVMenuItemButton*>(sender);
    const QString shown = button ? button->representedObject().toString() : QString();
    if (m_vc)
        m_vc->rightClickPersonalizationItemSelected(shown);
}

void QVTokenField::menuCommandChosen(QObject* sender)
{
    const auto* button = qobject_cast<QVMenuItemButton*>(sender);
    if (m_vc && button)
        m_vc->rightClickItemSelected(button->representedObject().toString());
}
