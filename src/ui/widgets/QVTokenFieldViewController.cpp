/*
 * Builds a merge-tag input from its child widgets, lays them out by hand and carries tags from the
 * button or the right-click menu into the field. The constructor creates the children, but the
 * field gets its delegate, frame and advice line in startWithCampaign, which then builds the token
 * lists. Edits come back through textDidChange, which updates the length bar, the optional copy
 * field and the delegate in that order. Menu keys are positions in the token list, which ties
 * updateListTokens to insertTagAt.
 */
#include "ui/widgets/QVTokenFieldViewController.h"

#include "core/Strings.h"
#include "html/SystemMergeTag.h"
#include "html/TagBuilder.h"
#include "ui/kit/DrawnViews.h"
#include "ui/kit/FontManagerCreateCampaign.h"
#include "ui/kit/LengthGauge.h"
#include "ui/kit/QVLockTokenFieldView.h"
#include "ui/widgets/MergeTagText.h"
#include "ui/widgets/QVTokenFieldView.h"

namespace {

// The layout: the merge-tag button at the left, the field in its frame, the advice line
// (and the length bar above it) at the right.
constexpr int kButtonWidth = 40;
constexpr int kFieldHeight = 26;
constexpr int kAdviceWidth = 110;

// The frame views behind draw the field: its line edits paint no background. A palette
// does it without a style sheet, which costs each field its own style and polish.
void paintNoLineEditBackground(QLineEdit* field)
{
    QPalette colours = field->palette();
    colours.setBrush(QPalette::Base, Qt::transparent);
    field->setPalette(colours);
}

} // namespace

QVTokenFieldViewController::QVTokenFieldViewController(QWidget* parent)
    : QWidget(parent)
{
    // A widget that is not visible gets its resize event later, before it is shown, so updateView
    // does not run here while the children are still missing.
    resize(420, 34);
    m_tokenScrollButton = new ScrollButton(this);
    m_tokenScrollButton->setTitle(QStringLiteral("{ }"));
    m_tokenScrollButton->setDynamicTitle(false);
    m_backgroundView = new QVTokenFieldBackgroundView(this);
    // The field is a child of the body, not of the controller, so its geometry is relative to the
    // body.
    m_tokenField = new QVTokenField(m_backgroundView);
    m_tokenField->QLineEdit::setFrame(false);
    paintNoLineEditBackground(m_tokenField);
    m_borderedView = new QVTokenFieldBorderedView(this);
    m_messageTextField = new TextField(this);
    m_messageTextField->QLineEdit::setFrame(false);
    m_messageTextField->setReadOnly(true);
    m_messageTextField->setFocusPolicy(Qt::NoFocus);
    paintNoLineEditBackground(m_messageTextField);
    m_progressBarView = new ProgressBarView(this);
    m_progressBarView->resize(100, 6);
    m_progressBarView->hide();
    m_lockScreen = new QVLockTokenFieldView(this);
    m_lockScreen->setUpAfterLoad();
    m_lockScreen->hide();
    m_tokenField->setVc(this);
}

void QVTokenFieldViewController::resizeEvent(QResizeEvent*)
{
    updateView();
}

void QVTokenFieldViewController::updateView()
{
    // The advice line's place is kept for the length bar too.
    const bool hasAdvice = !m_tokenField->message(1).isNull() || m_isProgressBar;
    // isHidden reports an explicit hide, whereas isVisible would also be false while the parent is
    // not yet on screen, and the button's place would be lost.
    const bool button = !m_tokenScrollButton->isHidden();
    const int fieldX = button ? kButtonWidth + 6 : 10;
    const int adviceWidth = hasAdvice ? kAdviceWidth : 0;
    // At width 420 with button and advice the field starts at 46 and gets 420 - 46 - 130 = 244
    // points; without advice it gets 420 - 46 - 10 = 364.
    const int fieldWidth = width() - fieldX - (hasAdvice ? 20 + adviceWidth : 10);
    const int y = height() / 2 - kFieldHeight / 2 - 1;
    m_tokenScrollButton->setGeometry(0, y, kButtonWidth, kFieldHeight);
    // In a very narrow controller the computed width falls below zero and is held at 0.
    const QRect frame(fieldX, y, std::max(0, fieldWidth), kFieldHeight);
    m_backgroundView->setGeometry(frame);
    m_borderedView->setGeometry(frame);
    m_lockScreen->setGeometry(frame);
    m_tokenField->setGeometry(4, 0, frame.width() - 8, frame.height());
    m_messageTextField->setVisible(!m_tokenField->message(1).isNull());
    m_messageTextField->setGeometry(width() - adviceWidth - 10, y + 6, adviceWidth, 16);
    // The stacking order matters: the frame lies over the body and the text, and the lock overlay
    // lies over both.
    m_borderedView->raise();
    m_lockScreen->raise();
    adjustMessageTextFieldFrame();
}

// Uses the same vertical base as updateView, so it can run alone when the bar shows or hides. At
// height 34 the base is 17 - 13 - 1 + 6 = 9: the line sits at 9, or at 13 with the bar, whose top
// is at 7. The bar is aligned to the line's right edge.
void QVTokenFieldViewController::adjustMessageTextFieldFrame()
{
    // The bar sits over the advice line; the line moves down 4 points while it shows.
    const int base = height() / 2 - kFieldHeight / 2 - 1 + 6;
    const bool bar = !m_progressBarView->isHidden();
    m_messageTextField->move(m_messageTextField->x(), base + (bar ? 4 : 0));
    m_progressBarView->move(m_messageTextField->x() + m_messageTextField->width() - m_progressBarView->width(),
                            base - 2);
}

void QVTokenFieldViewController::startWithCampaign(const QStringList& recipientFieldCaptions)
{
    m_tokenField->setDelegate2(this);
    m_tokenField->setBorderedView(m_borderedView);
    m_tokenField->setMessageTextField(m_messageTextField);
    // The field wires itself to the delegate and views set just above, so these must be in place
    // first.
    m_tokenField->startTokenField();
    // Messages or the bar may have been set since the last layout, and they decide how much width
    // the field gives up.
    updateView();
    updateListTokens(recipientFieldCaptions);
}

void QVTokenFieldViewController::updateListTokens(const QStringList& recipientFieldCaptions)
{
    const QStringList fieldTokens = MergeTagText::tokenListForMail(recipientFieldCaptions);
    // A list given through setListTokens wins. Once filled, the list stays until setListTokens
    // replaces it.
    if (m_listTokens.isEmpty())
        m_listTokens = fieldTokens;
    // The button offers the e-mail and field tags; system tags stay in the right-click menu.
    const QString campaignName = SystemMergeTag::campaignNameCaption();
    const QString date = SystemMergeTag::mailingDateCaption();
    KeyedValues<AttributedString> titles;
    QVariantList keys;
    for (int i = 0; i < m_listTokens.size(); ++i) {
        const TaggablePtr tag = TagBuilder::buildFromSimpleString(m_listTokens[i]);
        // Entries that do not parse as a tag, or have no caption, get no menu line.
        if (!tag || !tag->caption())
            continue;
        const QString caption = *tag->caption();
        if (caption == campaignName || caption == date)
            continue;
        // The key is the position in the full list, not in the menu: if entry 1 of four is
        // skipped, the keys are 0, 2 and 3, and insertTagAt still finds the right tag.
        titles.insert(i, FontManagerCreateCampaign::styledText(caption, 20));
        keys.append(i);
    }
    m_tokenScrollButton->setDelegate(this);
    m_tokenScrollButton->setMenuTitles(titles, keys);
    // In automatic mode the right-click menu takes the whole list, including the system tags left
    // out of the button, and replaces a list set earlier.
    if (m_autoInitRightClickMenu)
        m_listItemRightClickMenu = m_listTokens;
    m_tokenField->setListItemRightClickMenu(m_listItemRightClickMenu);
    m_tokenField->setFieldTokens(fieldTokens);
}

void QVTokenFieldViewController::setEditable(bool editable)
{
    // Two barriers work together: the overlay covers the field, and read-only mode stops typing if
    // the field has the keyboard focus.
    m_lockScreen->setVisible(!editable);
    m_borderedView->setSelectable(editable);
    m_backgroundView->setSelectable(editable);
    m_tokenField->setReadOnly(!editable);
}

// Copies the present text at once, so the other field matches from the start; later edits follow
// through textDidChange.
void QVTokenFieldViewController::setRecopyTokenField(bool recopy)
{
    m_recopyTokenField = recopy;
    if (recopy && m_copieTokenFieldView)
        m_copieTokenFieldView->setStringValue(m_tokenField->stringValue());
}

void QVTokenFieldViewController::setStringValue(const QString& value)
{
    m_tokenField->setStringValue(value);
}

void QVTokenFieldViewController::textDidChange()
{
    if (m_isProgressBar) {
        const LengthGaugeBand band = showLengthGauge(m_progressBarView, m_tokenField->tokenLength());
        // The value is taken while the bar is on show, so progressValue keeps the last shown value
        // once the bar hides.
        if (!m_progressBarView->isHidden())
            m_progressValue = band.value;
    }
    if (m_recopyTokenField && m_copieTokenFieldView)
        m_copieTokenFieldView->setStringValue(m_tokenField->stringValue());
    if (m_delegate)
        m_delegate->textDidChange();
    // The gauge may just have shown or hidden the bar, which moves the advice line by 4 points.
    adjustMessageTextFieldFrame();
}

void QVTokenFieldViewController::textHasFocus(bool focus)
{
    if (m_delegate)
        m_delegate->textHasFocus(focus);
}

// Pairs with setFocusOnField: save before the focus goes elsewhere, and the next setFocusOnField
// puts the cursor back there.
void QVTokenFieldViewController::saveCursorPosition()
{
    m_tokenField->updateCursorPosition();
    m_cursorPosition = m_tokenField->cursorPositionValue();
}

void QVTokenFieldViewController::setFocusOnField()
{
    m_tokenField->setFocus();
    // Set after the focus, so that the saved position has the last word over the cursor.
    m_tokenField->setCursorPositionValue(m_cursorPosition);
}

void QVTokenFieldViewController::setFocusAtEndOfTextField()
{
    m_tokenField->setFocus();
    m_cursorPosition = int(m_tokenField->text().size());
    m_tokenField->setCursorPositionValue(m_cursorPosition);
    // Told directly, because setFocus sends no focus event when the field already has the focus.
    textHasFocus(true);
}

// Leaves the text without frame or lock. A later setEditable(false) shows the lock again.
void QVTokenFieldViewController::displayOnlyText()
{
    m_borderedView->hide();
    m_backgroundView->setSelectable(false);
    m_lockScreen->hide();
}

void QVTokenFieldViewController::rightClickPersonalizationItemSelected(const QString& tag)
{
    // With the focus in the field the tag goes in at the cursor; otherwise it is added at the end
    // of the text.
    if (!m_tokenField->hasFocus())
        setFocusAtEndOfTextField();
    m_tokenField->addTag(TagBuilder::buildFromSimpleString(tag));
}

// Commands are recognised by their translated titles, so the menu must use the same string keys. A
// title matching none of the four is inserted as text.
void QVTokenFieldViewController::rightClickItemSelected(const QString& title)
{
    if (!m_tokenField->hasFocus())
        setFocusAtEndOfTextField();
    if (title == Strings::text(QStringLiteral("HtmlEditor_Copy")))
        m_tokenField->copySelection();
    else if (title == Strings::text(QStringLiteral("HtmlEditor_Paste")))
        m_tokenField->pasteSelection();
    else if (title == Strings::text(QStringLiteral("HtmlEditor_Cut")))
        m_tokenField->cutSelection();
    else if (title == Strings::text(QStringLiteral("HtmlEditor_SelectAll")))
        m_tokenField->selectAllText();
    else
        m_tokenField->addString(title);
}

void QVTokenFieldViewController::selectedItem(ScrollButton* button)
{
    bool ok = false;
    // A key that is not a number leaves ok false, and nothing is inserted.
    const int index = button->selectedKey().toInt(&ok);
    if (ok)
        insertTagAt(index);
}

void QVTokenFieldViewController::insertTagAt(int index)
{
    // setListTokens can shorten the list before updateListTokens rebuilds the menu, so a key may
    // lie past the end.
    if (index < 0 || index >= m_listTokens.size())
        return;
    m_tokenField->addTag(TagBuilder::buildFromSimpleString(m_listTokens[index]));
}
