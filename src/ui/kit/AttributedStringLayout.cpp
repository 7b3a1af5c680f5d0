// Laying out and drawing attributed strings through a QTextDocument.
#include "ui/kit/AttributedString.h"

#include "ui/kit/KitFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

QFont fontOf(const TextAttributes& attributes)
{
    return attributes.font.value_or(KitFonts::systemFont(12));
}

// Turns a run's attributes into Qt's, with system font 12 and black where none is set; any nonzero
// underline style gives the same underline.
QTextCharFormat charFormat(const TextAttributes& attributes)
{
    QTextCharFormat format;
    const QFont font = fontOf(attributes);
    format.setFont(font);
    format.setForeground(attributes.foregroundColor.value_or(QColor(Qt::black)));
    if (attributes.underlineStyle && *attributes.underlineStyle != 0)
        format.setFontUnderline(true);
    if (attributes.baselineOffset && *attributes.baselineOffset != 0) {
        // Qt takes the offset as a percentage of the font's height: 3 in a font 15 high becomes
        // 20.
        const qreal height = QFontMetricsF(font).height();
        if (height > 0)
            format.setBaselineOffset(*attributes.baselineOffset / height * 100.0);
    }
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(*attributes.link);
    }
    return format;
}

// Qt swaps left and right in right-to-left paragraphs unless AlignAbsolute is set; natural
// alignment follows the text's direction instead.
Qt::Alignment alignmentOf(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Justified:
        return Qt::AlignJustify;
    case TextAlignment::Natural:
        break;
    }
    return Qt::AlignLeading;
}

QTextBlockFormat blockFormat(const ParagraphStyle& style, const QFont& font)
{
    QTextBlockFormat format;
    format.setAlignment(alignmentOf(style.alignment));
    const qreal natural = QFontMetricsF(font).height();
    // The maximum counts only for a font taller than it: height 20, maximum 16 and spacing 2 fix
    // the lines at 18. A font 14 high keeps its own height, with 2 added between lines.
    if (style.maximumLineHeight > 0 && natural > style.maximumLineHeight)
        format.setLineHeight(style.maximumLineHeight + style.lineSpacing, QTextBlockFormat::FixedHeight);
    else if (style.lineSpacing > 0)
        format.setLineHeight(style.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    return format;
}

// The first character's style decides for the whole text, later paragraphs included.
bool isSingleLine(const AttributedString& text)
{
    const ParagraphStyle style = text.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{});
    switch (style.lineBreakMode) {
    case LineBreakMode::WordWrapping:
    case LineBreakMode::CharWrapping:
        return false;
    default:
        return true;
    }
}

// Builds the document that measuring, drawing and textDocument share, so that a text is measured
// as it is drawn. The runs go in first, since the paragraphs to format exist only once the text is
// inserted.
std::unique_ptr<QTextDocument> makeDocument(const AttributedString& text)
{
    auto document = std::make_unique<QTextDocument>();
    // Qt's own default margin would add to each measured width and height.
    document->setDocumentMargin(0);
    document->setDefaultFont(KitFonts::systemFont(12));
    QTextCursor cursor(document.get());
    for (const AttributedString::Run& run : text.runs())
        cursor.insertText(text.string().mid(run.start, run.length), charFormat(run.attributes));

    // Each paragraph takes the style of its first character.
    qsizetype position = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const TextAttributes attributes = text.attributesAt(position);
        QTextCursor blockCursor(block);
        blockCursor.setBlockFormat(
            blockFormat(attributes.paragraphStyle.value_or(ParagraphStyle{}), fontOf(attributes)));
        // A block's length counts its separator, so "ab" and a line break advance by 3, to the
        // next paragraph's first character.
        position += block.length();
    }
    // A raised run makes its line taller, as the text above the baseline moves up.
    qreal raised = 0;
    for (const AttributedString::Run& run : text.runs())
        raised = std::max(raised, run.attributes.baselineOffset.value_or(0));
    // The largest raise is added once, above the whole text; lowered runs add nothing.
    if (raised > 0) {
        QTextFrameFormat frame = document->rootFrame()->frameFormat();
        frame.setTopMargin(raised);
        document->rootFrame()->setFrameFormat(frame);
    }
    if (isSingleLine(text)) {
        QTextOption option = document->defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        document->setDefaultTextOption(option);
    }
    return document;
}

Qt::TextElideMode elideModeOf(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncatingHead:
        return Qt::ElideLeft;
    case LineBreakMode::TruncatingMiddle:
        return Qt::ElideMiddle;
    case LineBreakMode::TruncatingTail:
        return Qt::ElideRight;
    default:
        return Qt::ElideNone;
    }
}

// Wrapping is turned off even for a wrapping style, so the ideal width is that of the longest
// paragraph.
QSizeF measuredSize(const AttributedString& text)
{
    auto document = makeDocument(text);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);
    return QSizeF(document->idealWidth(), document->size().height());
}

// Screens measure the same titles again and again (every merge-tag menu of a page lists
// the same tags): a text document laid out for each costs far more than a look-up. The
// sizes are kept by text, then compared whole; new fonts installed clear them.
class AttributedStringSizes
{
public:
    // Made at first use and kept until the process ends. It has no lock, so it must be used on the
    // GUI thread alone, as size() sees to.
    static AttributedStringSizes& onGuiThread()
    {
        static AttributedStringSizes* sizes = [] {
            auto* created = new AttributedStringSizes;
            if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application,
                                 [created] { created->clear(); });
            return created;
        }();
        return *sizes;
    }

    QSizeF sizeOf(const AttributedString& text)
    {
        // The key is the text alone: one title in two fonts shares a list, and a hit needs equal
        // attributes too.
        QList<std::pair<AttributedString, QSizeF>>& sameText = m_sizes[text.string()];
        for (const auto& [known, size] : std::as_const(sameText)) {
            if (known == text)
                return size;
        }
        // Counted on misses only. The 4097th empties the cache and with it the list that sameText
        // refers to, so the look-up starts again from the top, with a count of 1.
        if (++m_count > kLimit) {
            clear();
            return sizeOf(text);
        }
        const QSizeF size = measuredSize(text);
        sameText.append({text, size});
        return size;
    }

    void clear()
    {
        m_sizes.clear();
        m_count = 0;
    }

private:
    static constexpr int kLimit = 4096;
    QHash<QString, QList<std::pair<AttributedString, QSizeF>>> m_sizes;
    int m_count = 0;
};

} // namespace

QSizeF AttributedString::size() const
{
    if (m_text.isEmpty())
        return QSizeF(0, 0);
    // On another thread, or before there is an application, the text is measured afresh and the
    // cache is left alone.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        return AttributedStringSizes::onGuiThread().sizeOf(*this);
    return measuredSize(*this);
}

qreal AttributedString::heightForWidth(qreal width) const
{
    if (m_text.isEmpty())
        return 0;
    // Laid out anew on each call. A style that does not wrap stays unwrapped here, so its height
    // does not depend on the width.
    auto document = makeDocument(*this);
    document->setTextWidth(width);
    return document->size().height();
}

std::unique_ptr<QTextDocument> AttributedString::textDocument() const
{
    return makeDocument(*this);
}

void AttributedString::draw(QPainter& painter, const QRectF& rect) const
{
    if (m_text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const TextAttributes first = attributesAt(0);
    const Qt::TextElideMode elide = elideModeOf(first.paragraphStyle.value_or(ParagraphStyle{}).lineBreakMode);

    auto document = makeDocument(*this);
    // Truncating styles are laid out unwrapped, so the ideal width is the full one: a title 120
    // wide in a rectangle of 100 is shortened with an ellipsis and rebuilt as one run, while one
    // 100 wide is drawn as it is.
    if (elide != Qt::ElideNone && document->idealWidth() > rect.width()) {
        // A truncated line keeps the attributes of its first character.
        const QString shortened = QFontMetricsF(fontOf(first)).elidedText(m_text, elide, rect.width());
        document = makeDocument(AttributedString(shortened, first));
    }
    // Centred and right-aligned paragraphs need this width to be placed within.
    document->setTextWidth(rect.width());

    painter.save();
    painter.translate(rect.topLeft());
    // Narrows the clip the caller's painter may already have; restore undoes both the clip and the
    // translation.
    painter.setClipRect(QRectF(QPointF(0, 0), rect.size()), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}
