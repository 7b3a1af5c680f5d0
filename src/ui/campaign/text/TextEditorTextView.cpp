/*
 * Turns stored message text into an editable document and back again. setContent() parses the
 * stored form into runs, insertRuns() writes them as characters whose formats carry a link address
 * or a token's file name, and runs() reads those formats back for content() and for copying. The
 * tags stay outside the document in two hashes, so a character's format is only the key to its
 * tag. TokenRenderer gives tokens their size and picture, tokenRect() finds the same box again for
 * clicks, and the context menu builds new tags that enter through insertTag() or insertLink().
 */
#include "TextEditorTextView.h"

#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "html/Link.h"
#include "html/SocialNetwork.h"
#include "ui/campaign/header/MessageHeaderSymbols.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/widgets/QVMenu.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextObjectInterface>

// Written when copying and looked for when pasting, so both sides must go through this one
// constant.
const char* const TextEditorTextView::kMimeType = "application/x-tarvonel-text-version";

namespace {

constexpr int kMenuTextStyle = 2301;
constexpr int kMenuHeaderStyle = 230;
const QColor kTextColour(64, 64, 64);
const QColor kLinkColour(0, 102, 204);

// The two title styles, made once.
const QFont& titleFont(bool underlined)
{
    // Made on the first call rather than at program start, because a QFont needs the
    // QGuiApplication to exist. The underlined font is a copy of this one, so a change of family
    // or size here reaches both.
    static const QFont plain = [] {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(10);
        return font;
    }();
    static const QFont underline = [] {
        QFont font = plain;
        font.setUnderline(true);
        return font;
    }();
    return underlined ? underline : plain;
}

QString kindCaption(int kind)
{
    return Link::verboseOfType(kind);
}

std::unique_ptr<QVMenuItem> menuItem(const QString& title, const QString& image, int style = kMenuTextStyle)
{
    auto item = std::make_unique<QVMenuItem>(FontManager::styledText(title, style), KitImages::imageNamed(image));
    item->setImageHorizontalMargin(5);
    return item;
}

} // namespace

// Measures and draws the link tokens.
class TokenRenderer : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    // Measures the title in the pieces drawObject() paints: brackets in the plain font, caption in
    // the underlined one. Both methods must keep the same strings and fonts, or the text would run
    // into the icon or leave a gap. A kind without a caption gets the smallest token, 20 by 14.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override
    {
        const int kind = format.property(TextEditorTextView::kTokenKind).toInt();
        const QString caption = kindCaption(kind);
        if (caption.isEmpty())
            return TextEditorTextView::tokenSizeForTitleWidth(0);
        const qreal width = QFontMetricsF(titleFont(false)).horizontalAdvance(QStringLiteral("[ ")) +
                            QFontMetricsF(titleFont(true)).horizontalAdvance(caption) +
                            QFontMetricsF(titleFont(false)).horizontalAdvance(QStringLiteral(" ]"));
        return TextEditorTextView::tokenSizeForTitleWidth(width);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        const QString caption = kindCaption(format.property(TextEditorTextView::kTokenKind).toInt());
        // Pen, font and composition mode change below; save() and restore() keep them from leaking
        // into what the layout paints next.
        painter->save();
        painter->setPen(kTextColour);
        // The title starts 3 points in; of the 5 points that tokenSizeForTitleWidth() adds, 2 are
        // left between the title and the icon's zone.
        qreal x = rect.x() + 3;
        const auto draw = [&](const QString& text, bool underlined) {
            painter->setFont(titleFont(underlined));
            const QRectF box(x, rect.y(), rect.width(), rect.height());
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
            x += QFontMetricsF(titleFont(underlined)).horizontalAdvance(text);
        };
        draw(QStringLiteral("[ "), false);
        draw(caption, true);
        draw(QStringLiteral(" ]"), false);
        // The settings icon: the last 15 points, the token's click zone.
        const QRectF icon(rect.right() - TextEditorTextView::kHotZoneWidth + 1, rect.y() + 1, 12, 12);
        // For a token from x 100 to 160 the icon spans 146 to 158, inside the click zone of 145 to
        // 160. Without the image, two circles are drawn in the same place.
        const QImage image = KitImages::imageNamed(QStringLiteral("setting"));
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!image.isNull()) {
            painter->drawImage(icon, image);
        } else {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(QColor(120, 120, 120), 1.6));
            painter->drawEllipse(icon.adjusted(2, 2, -2, -2));
            painter->drawEllipse(icon.center(), 1.2, 1.2);
        }
        painter->restore();
    }
};

// The renderer is a child of the editor, which therefore destroys it along with its other
// children.
TextEditorTextView::TextEditorTextView(QWidget* parent)
    : QTextEdit(parent)
    , m_renderer(new TokenRenderer(this))
{
    setObjectName(QStringLiteral("textEditorTextView"));
    setAcceptRichText(false);
    setTabChangesFocus(false);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    document()->setDefaultFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, kTextColour);
    setPalette(colours);
    // The layout asks this handler for the size and drawing of characters whose format has
    // kTokenObjectType. The registration belongs to this document's layout, so another layout
    // would need it again.
    document()->documentLayout()->registerHandler(kTokenObjectType, m_renderer);
    connect(document(), &QTextDocument::contentsChanged, this, &TextEditorTextView::contentDidChange);
}

TextEditorTextView::~TextEditorTextView()
{
    // The menu is made without a parent, so it is deleted here. Should its deletion take the
    // picker along, the QPointer turns null and the second delete does nothing.
    delete m_menu;
    // The menu hands its symbols picker back without a parent once it has shown it.
    delete m_symbolsPicker;
}

QVMenu* TextEditorTextView::menu() const
{
    return m_menu;
}

QListWidget* TextEditorTextView::symbolsPicker() const
{
    return m_symbolsPicker;
}

// A title 40 wide gives 40 + 5 + 15 = 60 by 14: 5 for the margins round the title and 15 for the
// click zone.
QSizeF TextEditorTextView::tokenSizeForTitleWidth(qreal titleWidth)
{
    return {titleWidth + 5 + kHotZoneWidth, 14};
}

// The same string that TokenRenderer draws in three pieces, so both must change together.
QString TextEditorTextView::tokenTitle(int kind)
{
    return QStringLiteral("[ ") + kindCaption(kind) + QStringLiteral(" ]");
}

// A character can only carry the address, so the tag is filed under it for runs() to find. Entries
// stay when their link is deleted, which lets an undo bring the link back with its tag;
// setContent() is what empties the hash.
QString TextEditorTextView::registerTag(const LinkMergeTagPtr& tag)
{
    const QString url = TextEditorText::placeholderURL();
    m_linkTags.insert(url, tag);
    return url;
}

// Writes the runs at the cursor, each with a format built from nothing, so that no run takes over
// the look of the one before. A selection in the cursor is replaced by the first run. Callers that
// want one undo step for several runs open the edit block themselves.
void TextEditorTextView::insertRuns(QTextCursor& cursor, const TextEditorRuns& runs)
{
    for (const TextEditorRun& run : runs) {
        QTextCharFormat format;
        switch (run.kind) {
        case TextEditorRun::Kind::Text:
            // A line feed in the text starts a new block, which runs() turns back into a line
            // feed.
            cursor.insertText(run.text, format);
            break;
        case TextEditorRun::Kind::TaggedLink:
        case TextEditorRun::Kind::ForeignLink:
            format.setAnchor(true);
            // A tagged link gets a fresh placeholder address while a foreign link keeps its own,
            // and this is how runs() later tells the two apart.
            format.setAnchorHref(run.kind == TextEditorRun::Kind::TaggedLink ? registerTag(run.tag) : run.url);
            format.setForeground(kLinkColour);
            format.setFontUnderline(true);
            cursor.insertText(run.text, format);
            break;
        case TextEditorRun::Kind::Token:
            format.setObjectType(kTokenObjectType);
            format.setProperty(kTokenFileName, run.fileName);
            // The kind is copied into the format because the renderer sees only the format, not
            // the tag; 0 stands for no tag or no kind.
            format.setProperty(kTokenKind, run.tag ? run.tag->kind().value_or(0) : 0);
            if (run.tag)
                m_tokenTags.insert(run.fileName, run.tag);
            // This one character is the position a token takes in the text; the object type in its
            // format makes the layout call the renderer for it.
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
            break;
        case TextEditorRun::Kind::Object:
            // An object leaves only the stem of its file name as ordinary text, so runs() will
            // report it as Text and not as Object.
            cursor.insertText(TextEditorText::stemOfFileName(run.fileName), format);
            break;
        }
    }
    // What is typed next is plain text.
    cursor.setCharFormat(QTextCharFormat());
}

void TextEditorTextView::setContent(const QString& stored)
{
    // The hashes are emptied before insertRuns() fills them with the new tags. The edit block
    // below joins removal and refilling, so that no listener sees a half-filled document.
    m_linkTags.clear();
    m_tokenTags.clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QTextBlockFormat spacing;
    // Set on the one empty block that is left, before the text goes in: blocks started by line
    // feeds take over this format, so later lines get the same minimum height.
    spacing.setLineHeight(20, QTextBlockFormat::MinimumHeight);
    cursor.setBlockFormat(spacing);
    insertRuns(cursor, TextEditorText::editorTextFromStored(stored));
    cursor.endEditBlock();
    // Undo must not reach behind this point: the old characters would come back while their tags
    // have gone from the hashes.
    document()->clearUndoRedoStacks();
    setCurrentCharFormat(QTextCharFormat());
}

QString TextEditorTextView::content() const
{
    return TextEditorText::storedFromEditorText(runs());
}

// Rebuilds runs from the characters between two document positions, the second one excluded. Each
// fragment is a stretch of equal format, cut to the range, and neighbours that mean the same are
// joined again. An empty document or range gives no runs.
TextEditorRuns TextEditorTextView::runs(int from, int to) const
{
    // characterCount() includes the closing paragraph separator, which is not content: "ab" counts
    // 3, so the range ends at 2.
    if (to < 0)
        to = document()->characterCount() - 1;
    TextEditorRuns result;
    const auto append = [&result](TextEditorRun run) {
        if (!result.isEmpty()) {
            TextEditorRun& last = result.last();
            // Links are joined only when they share the tag object or the address, so two
            // different links side by side stay two. Tokens are never joined.
            const bool sameRun =
                last.kind == run.kind && ((run.kind == TextEditorRun::Kind::Text) ||
                                          (run.kind == TextEditorRun::Kind::TaggedLink && last.tag == run.tag) ||
                                          (run.kind == TextEditorRun::Kind::ForeignLink && last.url == run.url));
            if (sameRun) {
                last.text += run.text;
                return;
            }
        }
        result.append(std::move(run));
    };
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            QString text = fragment.text().mid(start - fragment.position(), end - start);
            // A soft break inside a block counts as a line feed, just like the end of a block
            // below.
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() == kTokenObjectType) {
                const QString fileName = format.property(kTokenFileName).toString();
                // Equal tokens side by side can share one fragment, so each object character
                // becomes a token of its own. Other characters that have picked up the token's
                // format are kept as text.
                for (const QChar c : std::as_const(text)) {
                    if (c == QChar::ObjectReplacementCharacter) {
                        TextEditorRun token;
                        token.kind = TextEditorRun::Kind::Token;
                        token.fileName = fileName;
                        token.tag = m_tokenTags.value(fileName);
                        result.append(token);
                    } else {
                        append(TextEditorRun::plain(QString(c)));
                    }
                }
            } else if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                const QString href = format.anchorHref();
                // An address found in the hash was given out by registerTag(); one that is not
                // found belongs to a foreign link.
                if (const auto tag = m_linkTags.value(href))
                    append(TextEditorRun::taggedLink(text, tag));
                else
                    append(TextEditorRun::foreignLink(text, href));
            } else {
                text.remove(QChar::ObjectReplacementCharacter);
                append(TextEditorRun::plain(text));
            }
        }
        // The position of the block's separator. For "ab" and "cd" the first block has position 0
        // and length 3, so its separator is at 2 and gives a line feed; the last one's, at 5, is
        // not below the range's end of 5 and gives none.
        const int blockEnd = block.position() + block.length() - 1;
        if (blockEnd >= from && blockEnd < to && block.next().isValid())
            append(TextEditorRun::plain(QStringLiteral("\n")));
    }
    return result;
}

// A field is reduced to its caption text and no tag is kept for it, while a link becomes a token
// whose tag is held in m_tokenTags.
void TextEditorTextView::insertTag(const TaggablePtr& tag)
{
    QTextCursor cursor = textCursor();
    if (const auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag)) {
        insertRuns(cursor,
                   {TextEditorRun::plain(FieldMergeTag::pTagStringWithCaption(field->caption().value_or(QString())))});
    } else if (const auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag)) {
        insertRuns(cursor, {TextEditorRun::token(link)});
    } else {
        return;
    }
    setTextCursor(cursor);
    setCurrentCharFormat(QTextCharFormat());
}

// A link at the very start needs no space, so position 0 gives an empty string. Paragraph and line
// separators count as space too, because they stand where the stored text has a line feed.
QString TextEditorTextView::spaceBeforeSelection() const
{
    const int start = textCursor().selectionStart();
    if (start <= 0)
        return {};
    const QChar before = document()->characterAt(start - 1);
    const bool space = before == QLatin1Char(' ') || before == QLatin1Char('\n') ||
                       before == QChar::ParagraphSeparator || before == QChar::LineSeparator;
    return space ? QString() : QStringLiteral(" ");
}

QString TextEditorTextView::spaceAfterSelection() const
{
    const int end = textCursor().selectionEnd();
    // The document always ends with one paragraph separator.
    if (end >= document()->characterCount() - 1)
        return {};
    const QChar after = document()->characterAt(end);
    const bool space = after == QLatin1Char(' ') || after == QLatin1Char('\n') || after == QChar::ParagraphSeparator ||
                       after == QChar::LineSeparator;
    return space ? QString() : QStringLiteral(" ");
}

// The two neighbours are read first, since inserting replaces the selection and moves positions.
// Between "a" and "b" the runs are a space, the link and a space; the spaces are plain runs, so
// they are neither underlined nor part of the link's text.
void TextEditorTextView::insertLink(const QString& text, const LinkMergeTagPtr& tag)
{
    const QString before = spaceBeforeSelection();
    const QString after = spaceAfterSelection();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    TextEditorRuns runs;
    if (!before.isEmpty())
        runs << TextEditorRun::plain(before);
    runs << TextEditorRun::taggedLink(text, tag);
    if (!after.isEmpty())
        runs << TextEditorRun::plain(after);
    insertRuns(cursor, runs);
    cursor.endEditBlock();
    setTextCursor(cursor);
    setCurrentCharFormat(QTextCharFormat());
}

// Finds a token's box as the layout placed it. An empty rectangle comes back for other characters
// and where no line is laid out.
QRectF TextEditorTextView::tokenRect(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || document()->characterAt(position) != QChar::ObjectReplacementCharacter)
        return {};
    QTextCursor cursor(document());
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // token.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    if (format.objectType() != kTokenObjectType)
        return {};
    const QTextLayout* layout = block.layout();
    const int relative = position - block.position();
    const QTextLine line = layout->lineForTextPosition(relative);
    if (!line.isValid())
        return {};
    // Line positions are relative to the block, so the block's corner is added; the scroll bar
    // values then turn document into viewport coordinates.
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
    // The width comes from the renderer's own measure, which keeps the click zone under the drawn
    // icon.
    const QSizeF size = m_renderer->intrinsicSize(document(), position, format);
    QRectF rect(origin.x() + line.cursorToX(relative), origin.y() + line.y(), size.width(), line.height());
    rect.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    return rect;
}

// Looks for a token whose click zone lies under a left click. The base class gets the press in
// either case, so the caret still moves.
void TextEditorTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF point = event->position();
        // toRawText() has one character for each document position, so an index in it can go to
        // tokenRect() as it is.
        const QString text = document()->toRawText();
        for (qsizetype at = text.indexOf(QChar::ObjectReplacementCharacter); at >= 0;
             at = text.indexOf(QChar::ObjectReplacementCharacter, at + 1)) {
            const QRectF rect = tokenRect(int(at));
            const QRectF hotZone(rect.right() - kHotZoneWidth, rect.y(), kHotZoneWidth, rect.height());
            if (!rect.isEmpty() && hotZone.contains(point)) {
                QTextCursor cursor(document());
                cursor.setPosition(int(at) + 1);
                const QString fileName = cursor.charFormat().property(kTokenFileName).toString();
                if (const LinkMergeTagPtr tag = m_tokenTags.value(fileName))
                    emit didSettings(tag, true);
                // The search ends at the hit: a listener may have changed the document, and the
                // text copied above would no longer match its positions.
                break;
            }
        }
    }
    QTextEdit::mousePressEvent(event);
}

// Offers the selection twice: as readable text without the tokens' object characters, and as
// stored text from which links and tokens can be rebuilt. The returned object has no parent and
// passes to the caller.
QMimeData* TextEditorTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    QString plain = cursor.selection().toPlainText();
    plain.remove(QChar::ObjectReplacementCharacter);
    data->setText(plain);
    data->setData(QString::fromLatin1(kMimeType),
                  TextEditorText::storedFromEditorText(runs(cursor.selectionStart(), cursor.selectionEnd())).toUtf8());
    return data;
}

bool TextEditorTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasFormat(QString::fromLatin1(kMimeType)) || source->hasText();
}

// The private format is tried first, because a copy from this editor carries both forms and the
// plain one has lost links and tokens. Tagged links rebuilt this way get new placeholder
// addresses, and the edit block makes the whole paste one undo step.
void TextEditorTextView::insertFromMimeData(const QMimeData* source)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (source->hasFormat(QString::fromLatin1(kMimeType))) {
        const QString stored = QString::fromUtf8(source->data(QString::fromLatin1(kMimeType)));
        insertRuns(cursor, TextEditorText::editorTextFromStored(stored));
    } else {
        insertRuns(cursor, {TextEditorRun::plain(source->text())});
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Takes the usual paste route, so text copied from this editor keeps its links and tokens; text
// from elsewhere is what comes in plain.
void TextEditorTextView::pasteAsPlainText()
{
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
        insertFromMimeData(data);
}

void TextEditorTextView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only what was dragged inside the application may land here.
    if (!event->source()) {
        event->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

// source() is null when the drag began in another application.
void TextEditorTextView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->source()) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void TextEditorTextView::dropEvent(QDropEvent* event)
{
    if (!event->source()) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

// Does not call the base class, so Qt's standard edit menu does not appear; openMenuAt() offers
// copy, cut, paste and select all instead.
void TextEditorTextView::contextMenuEvent(QContextMenuEvent* event)
{
    openMenuAt(event->pos());
    event->accept();
}

// Builds the menu anew each time, so it shows the fields set last. Items carry their choice as a
// represented object and name the method to call as a string; renaming one of those methods needs
// the same change here, since the compiler does not check the string.
void TextEditorTextView::openMenuAt(const QPoint& viewportPoint)
{
    delete m_menu;
    auto* menu = new QVMenu(QStringLiteral("TextEditorTextView"));
    m_menu = menu;
    menu->setTextHorizontalMargin(34);
    // The picker is kept from one menu to the next, and is filled and connected only when this
    // pointer is null.
    if (!m_symbolsPicker) {
        m_symbolsPicker = new QListWidget(this);
        m_symbolsPicker->setObjectName(QStringLiteral("textSymbolsPicker"));
        m_symbolsPicker->setViewMode(QListView::IconMode);
        m_symbolsPicker->setGridSize(QSize(32, 32));
        m_symbolsPicker->addItems(headerSymbols());
        m_symbolsPicker->resize(MessageHeaderSymbolsButtonViewController::PanelWidth,
                                MessageHeaderSymbolsButtonViewController::PanelHeight);
        m_symbolsPicker->hide();
        connect(m_symbolsPicker, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { selectedSymbol(item->text()); });
    }
    m_symbolsPicker->show();
    auto symbols = menuItem(Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSymbolHeader")), "symbole",
                            kMenuHeaderStyle);
    symbols->setSubView(m_symbolsPicker);
    menu->addItem(std::move(symbols));
    menu->addItem(QVMenuItem::separatorItem());

    auto fields = menuItem(Strings::text(QStringLiteral("HtmlEditor_PersonalizedFields")), "variable");
    auto* fieldMenu = new QVMenu(QStringLiteral("TextEditorFieldsMenu"));
    // The flags are passed on because setParent() with the parent alone would clear the window
    // type, and the submenu would be embedded in the menu. Having the menu as parent, it is
    // deleted with it.
    fieldMenu->setParent(menu, fieldMenu->windowFlags());
    for (const FieldMergeTag& field : std::as_const(m_persoFields)) {
        auto item = menuItem(field.caption().value_or(QString()), "variable");
        item->setRepresentedObject(field.caption().value_or(QString()));
        item->setTarget(this, "selectedPerso");
        fieldMenu->addItem(std::move(item));
    }
    fields->setSubMenu(fieldMenu);
    menu->addItem(std::move(fields));
    menu->addItem(QVMenuItem::separatorItem());

    auto links = menuItem(Strings::text(QStringLiteral("HtmlEditor_AddLink")), "link");
    auto* linksMenu = new QVMenu(QStringLiteral("Links Menu"));
    linksMenu->setParent(menu, linksMenu->windowFlags());
    // selectedLinkNum() switches on the row number, so the order here and its cases must change
    // together: row 0 makes a link with text, rows 1 and 2 make tokens.
    const struct
    {
        const char* key;
        const char* image;
    } linkSpecs[] = {{"ItemActivityKindEnum_CLICK", "iconClick"},
                     {"ItemActivityKindEnum_UNSUBSCRIBEREAL", "close"},
                     {"ItemActivityKindEnum_WEBCOPY", "globe"}};
    for (int number = 0; number < 3; ++number) {
        auto item = menuItem(Strings::text(QString::fromLatin1(linkSpecs[number].key)), linkSpecs[number].image);
        item->setRepresentedObject(number);
        item->setTarget(this, "selectedLinkNum");
        linksMenu->addItem(std::move(item));
    }
    // A link to the account's page on a social network: its placeholder address, to
    // be set in the link's settings.
    linksMenu->addItem(QVMenuItem::separatorItem());
    for (const SocialNetwork& network : SocialNetwork::allNetworks()) {
        auto item = menuItem(network.name, network.iconName);
        item->setRepresentedObject(network.code);
        item->setTarget(this, "selectedSN");
        linksMenu->addItem(std::move(item));
    }
    links->setSubMenu(linksMenu);
    menu->addItem(std::move(links));
    menu->addItem(QVMenuItem::separatorItem());

    const struct
    {
        const char* key;
        const char* image;
        const char* action;
    } editSpecs[] = {{"HtmlEditor_Copy", "copier", "copyAction"},
                     {"HtmlEditor_Cut", "couper", "cutAction"},
                     {"HtmlEditor_Paste", "coller", "pasteAsPlainText"}};
    for (const auto& spec : editSpecs) {
        auto item = menuItem(Strings::text(QString::fromLatin1(spec.key)), spec.image);
        item->setTarget(this, spec.action);
        menu->addItem(std::move(item));
    }
    menu->addItem(QVMenuItem::separatorItem());
    auto all = menuItem(Strings::text(QStringLiteral("HtmlEditor_SelectAll")), "selection");
    all->setTarget(this, "selectAllAction");
    menu->addItem(std::move(all));

    // The menu is given a point in the window's coordinates, hence the mapping from the viewport.
    menu->openArroundPoint(viewport()->mapTo(window(), viewportPoint), window());
}

// Looks the field up by caption instead of keeping a pointer in the item, so the list may be
// replaced while the menu is open. The first field with that caption wins, and a caption no longer
// there inserts nothing.
void TextEditorTextView::selectedPerso(QObject* sender)
{
    auto* button = qobject_cast<QVMenuItemButton*>(sender);
    if (!button || button->representedObject().typeId() != QMetaType::QString)
        return;
    const QString caption = button->representedObject().toString();
    for (const FieldMergeTag& field : std::as_const(m_persoFields)) {
        if (field.caption() == caption) {
            auto tag = std::make_shared<FieldMergeTag>(field);
            tag->setLength(0);
            insertTag(tag);
            return;
        }
    }
}

// Makes a new tag with its own ID, inserts it and only then emits didSettings(), so a listener
// finds the link already in the document. An unknown number does neither.
void TextEditorTextView::selectedLinkNum(QObject* sender)
{
    auto* button = qobject_cast<QVMenuItemButton*>(sender);
    // toInt() gives 0 for an empty value, which would pass for the first entry, so the type is
    // checked beforehand.
    if (!button || button->representedObject().typeId() != QMetaType::Int)
        return;
    const int number = button->representedObject().toInt();
    auto tag = std::make_shared<LinkMergeTag>();
    tag->setID(UUIDShort::UUIDShortString());
    switch (number) {
    case 0: {
        const QString text = Strings::text(QStringLiteral("UcCampTextMsg_SimpleLinkTemplate"));
        tag->setKind(3);
        tag->setType(Link::verboseEnumOfKind(3));
        tag->setUrlString(text);
        insertLink(text, tag);
        break;
    }
    case 1:
    case 2:
        // Row 1 becomes kind 19 and row 2 kind 20. The address stays empty, as a token shows its
        // kind's caption and not an address.
        tag->setKind(number == 1 ? 19 : 20);
        tag->setType(Link::verboseEnumOfKind(*tag->kind()));
        tag->setUrlString(QString());
        tag->setIsFollowed(true);
        insertTag(tag);
        break;
    default:
        return;
    }
    emit didSettings(tag, false);
}

// Finds the network by the code in the item, so the order of the list does not matter; an unknown
// code inserts nothing. The placeholder serves as both the address and the visible text.
void TextEditorTextView::selectedSN(QObject* sender)
{
    auto* button = qobject_cast<QVMenuItemButton*>(sender);
    if (!button || button->representedObject().typeId() != QMetaType::Int)
        return;
    const int code = button->representedObject().toInt();
    for (const SocialNetwork& network : SocialNetwork::allNetworks()) {
        if (network.code != code)
            continue;
        auto tag = std::make_shared<LinkMergeTag>();
        tag->setID(UUIDShort::UUIDShortString());
        tag->setKind(network.officialKind());
        tag->setType(Link::verboseEnumOfKind(network.officialKind()));
        tag->setIsFollowed(false);
        tag->setUrlString(network.placeholder);
        insertLink(network.placeholder, tag);
        return;
    }
}

// The picker is a list inside the menu and not a menu item, so a choice has to close the menu
// explicitly. A selection in the text is replaced by the symbol.
void TextEditorTextView::selectedSymbol(const QString& symbol)
{
    textCursor().insertText(symbol);
    if (m_menu)
        m_menu->close();
}

#include "TextEditorTextView.moc"
