/*
 * Turns named attributes into one styled button. Attributes come in through a key table whose
 * setters store them in the view's members; the build step then copies those members onto a fresh
 * cell, hands the cell to a new button and stretches that button over the view. Values travel to
 * the cell only during a build, so an attribute stored afterwards shows after the next build and
 * not before. A title, when there is one, decides the view's width and therefore has to be in
 * place before the button gets its geometry.
 */
#include "ui/kit/CustomButtonView.h"

#include "core/Strings.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/KeyedProperties.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <cmath>

namespace {

// Code 4 and any number outside 0 to 3, negatives included, end in the default branch, so an
// unexpected attribute value gives natural alignment instead of an error.
TextAlignment alignmentFromCode(int code)
{
    switch (code) {
    case 0:
        return TextAlignment::Left;
    case 1:
        return TextAlignment::Right;
    case 2:
        return TextAlignment::Center;
    case 3:
        return TextAlignment::Justified;
    default:
        return TextAlignment::Natural;
    }
}

} // namespace

// Creates no button: button() returns null until the first build.
CustomButtonView::CustomButtonView(QWidget* parent)
    : QWidget(parent)
{
}

// Walks the map in key order, which is alphabetical and not the order of the interface file. That
// does no harm because the setters only store and do not depend on each other; a setter with side
// effects would break this.
void CustomButtonView::setValuesForKeys(const QVariantMap& values)
{
    using Keys = KeyedProperties<CustomButtonView>;
    // Built on the first call and then shared by all views. The entries name setters, not an
    // object, which is why apply is given the view to write to. A new property needs its own entry
    // here, or its key is treated as unknown.
    static const Keys keys{
        {QStringLiteral("localizedString"), Keys::stored(&CustomButtonView::setLocalizedString)},
        {QStringLiteral("fontName"), Keys::stored(&CustomButtonView::setFontName)},
        {QStringLiteral("fontSize"), Keys::stored(&CustomButtonView::setFontSize)},
        {QStringLiteral("bold"), Keys::stored(&CustomButtonView::setBold)},
        {QStringLiteral("fontColor"), Keys::stored(&CustomButtonView::setFontColor)},
        {QStringLiteral("textAlignment"), Keys::stored(&CustomButtonView::setTextAlignment)},
        {QStringLiteral("imageHorizontalMargin"), Keys::stored(&CustomButtonView::setImageHorizontalMargin)},
        {QStringLiteral("imageVerticalMargin"), Keys::stored(&CustomButtonView::setImageVerticalMargin)},
        {QStringLiteral("textHorizontalMargin"), Keys::stored(&CustomButtonView::setTextHorizontalMargin)},
        {QStringLiteral("textVerticalMargin"), Keys::stored(&CustomButtonView::setTextVerticalMargin)},
        {QStringLiteral("imageColorON"), Keys::stored(&CustomButtonView::setImageColorON)},
        {QStringLiteral("imageColor"), Keys::stored(&CustomButtonView::setImageColor)},
        {QStringLiteral("imageHighlightedON"), Keys::stored(&CustomButtonView::setImageHighlightedON)},
        {QStringLiteral("imageHighlightedColor"), Keys::stored(&CustomButtonView::setImageHighlightedColor)},
        {QStringLiteral("noBackgroundColor"), Keys::stored(&CustomButtonView::setNoBackgroundColor)},
        {QStringLiteral("backgroundColor"), Keys::stored(&CustomButtonView::setBackgroundColor)},
        {QStringLiteral("borderColor"), Keys::stored(&CustomButtonView::setBorderColor)},
        {QStringLiteral("borderWidth"), Keys::stored(&CustomButtonView::setBorderWidth)},
        {QStringLiteral("cornerRadius"), Keys::stored(&CustomButtonView::setCornerRadius)},
        {QStringLiteral("cornerTopLeft"), Keys::stored(&CustomButtonView::setCornerTopLeft)},
        {QStringLiteral("cornerTopRight"), Keys::stored(&CustomButtonView::setCornerTopRight)},
        {QStringLiteral("cornerBottomLeft"), Keys::stored(&CustomButtonView::setCornerBottomLeft)},
        {QStringLiteral("cornerBottomRight"), Keys::stored(&CustomButtonView::setCornerBottomRight)},
        {QStringLiteral("innerShadow"), Keys::stored(&CustomButtonView::setInnerShadow)},
        {QStringLiteral("gradientColorON"), Keys::stored(&CustomButtonView::setGradientColorON)},
        {QStringLiteral("gradientColorStart"), Keys::stored(&CustomButtonView::setGradientColorStart)},
        {QStringLiteral("gradientColorEnd"), Keys::stored(&CustomButtonView::setGradientColorEnd)},
        {QStringLiteral("mouseHoverON"), Keys::stored(&CustomButtonView::setMouseHoverON)},
        {QStringLiteral("mouseHoverGradientColorON"), Keys::stored(&CustomButtonView::setMouseHoverGradientColorON)},
        {QStringLiteral("mouseHoverGradientColorStart"),
         Keys::stored(&CustomButtonView::setMouseHoverGradientColorStart)},
        {QStringLiteral("mouseHoverGradientColorEnd"), Keys::stored(&CustomButtonView::setMouseHoverGradientColorEnd)},
        {QStringLiteral("mouseHoverShadowColor"), Keys::stored(&CustomButtonView::setMouseHoverShadowColor)},
        {QStringLiteral("mouseHoverShadowOffset"), Keys::stored(&CustomButtonView::setMouseHoverShadowOffset)},
        {QStringLiteral("mouseHoverShadowBlurRadius"), Keys::stored(&CustomButtonView::setMouseHoverShadowBlurRadius)},
        {QStringLiteral("highlightColorON"), Keys::stored(&CustomButtonView::setHighlightColorON)},
        {QStringLiteral("highlightGradientColorON"), Keys::stored(&CustomButtonView::setHighlightGradientColorON)},
        {QStringLiteral("highlightGradientColorStart"),
         Keys::stored(&CustomButtonView::setHighlightGradientColorStart)},
        {QStringLiteral("highlightGradientColorEnd"), Keys::stored(&CustomButtonView::setHighlightGradientColorEnd)},
        {QStringLiteral("highlightShadowON"), Keys::stored(&CustomButtonView::setHighlightShadowON)},
        {QStringLiteral("highlightShadowColor"), Keys::stored(&CustomButtonView::setHighlightShadowColor)},
        {QStringLiteral("highlightShadowOffset"), Keys::stored(&CustomButtonView::setHighlightShadowOffset)},
        {QStringLiteral("highlightShadowBlurRadius"), Keys::stored(&CustomButtonView::setHighlightShadowBlurRadius)},
        {QStringLiteral("highlightInnerShadow"), Keys::stored(&CustomButtonView::setHighlightInnerShadow)},
    };
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        keys.apply(*this, it.key(), it.value());
}

// Works in a fixed order: cell settings, handover of the cell, title, width of the view, geometry
// of the button. Each later step reads what an earlier one has set.
void CustomButtonView::buildButton()
{
    auto* button = new PointingHandCursorButton(this);
    // The view is the button's parent and so deletes it; m_button only observes, refers to the
    // newest button and turns null if that button is destroyed.
    m_button = button;
    auto owned = std::make_unique<CustomButtonCell>();
    CustomButtonCell& cell = *owned;

    // Margins are copied whatever their value, so a 0 in the view replaces the cell's own default.
    cell.setImageHorizontalMargin(m_imageHorizontalMargin);
    cell.setImageVerticalMargin(m_imageVerticalMargin);
    cell.setTextHorizontalMargin(m_textHorizontalMargin);
    cell.setTextVerticalMargin(m_textVerticalMargin);
    // Switch and colour travel together. With the switch off the cell keeps its defaults for both,
    // and a colour stored in the view is not passed on.
    if (m_imageColorON) {
        cell.setImageColorON(true);
        cell.setImageColor(m_imageColor);
    }
    if (m_imageHighlightedON) {
        cell.setImageHighlightedON(true);
        cell.setImageHighlightedColor(m_imageHighlightedColor);
    }
    cell.setNoBackgroundColor(m_noBackgroundColor);
    // An invalid colour would tell the cell to use none. Skipping the call leaves the cell's
    // default colour in force when the view has none of its own.
    if (m_backgroundColor.isValid())
        cell.setCustomBackgroundColor(m_backgroundColor);
    cell.setCornerRadius(m_cornerRadius);
    if (m_borderColor.isValid())
        cell.setBorderColor(m_borderColor);
    cell.setBorderWidth(m_borderWidth);
    cell.setInnerShadow(m_innerShadow);
    // Once the switch is on, both ends are copied without a validity test, so an end that was
    // never set reaches the cell as an invalid colour.
    if (m_gradientColorON) {
        cell.setGradientColorON(true);
        cell.setGradientColorStart(m_gradientColorStart);
        cell.setGradientColorEnd(m_gradientColorEnd);
    }
    // Copied in both states, unlike the gradient switch below: false here also turns off a cell
    // default of true.
    cell.setMouseHoverON(m_mouseHoverON);
    if (m_mouseHoverGradientColorON) {
        cell.setMouseHoverGradientColorON(true);
        cell.setMouseHoverGradientColorStart(m_mouseHoverGradientColorStart);
        cell.setMouseHoverGradientColorEnd(m_mouseHoverGradientColorEnd);
    }
    cell.setMouseHoverShadowColor(m_mouseHoverShadowColor);
    cell.setMouseHoverShadowOffset(m_mouseHoverShadowOffset);
    cell.setMouseHoverShadowBlurRadius(m_mouseHoverShadowBlurRadius);
    cell.setHighlightColorON(m_highlightColorON);
    if (m_highlightGradientColorON) {
        cell.setHighlightGradientColorON(true);
        cell.setHighlightGradientColorStart(m_highlightGradientColorStart);
        cell.setHighlightGradientColorEnd(m_highlightGradientColorEnd);
    }
    // The flags only select corners, the radius comes from cornerRadius. With a radius of 6 and
    // only cornerTopLeft set, one corner is rounded and three stay square; with no flag set, all
    // four are rounded.
    cell.setCornerTopLeft(m_cornerTopLeft);
    cell.setCornerTopRight(m_cornerTopRight);
    cell.setCornerBottomLeft(m_cornerBottomLeft);
    cell.setCornerBottomRight(m_cornerBottomRight);
    // Only the switch and the colour depend on this test; the offset, blur radius and inner shadow
    // flag after it are copied in any case.
    if (m_highlightShadowON) {
        cell.setHighlightShadowON(true);
        cell.setHighlightShadowColor(m_highlightShadowColor);
    }
    cell.setHighlightShadowOffset(m_highlightShadowOffset);
    cell.setHighlightShadowBlurRadius(m_highlightShadowBlurRadius);
    cell.setHighlightInnerShadow(m_highlightInnerShadow);
    // Ownership leaves this method here and owned is empty afterwards, so the cell has to be fully
    // configured by now.
    button->setCell(std::move(owned));

    // Without a localizedString the button gets no title, and the view keeps its width and its
    // font members as they are.
    if (!m_localizedString.isNull()) {
        // The fallbacks are written into the members, not into locals: after a build without font
        // attributes the getters report Arial, 10 and black, and a later build starts from those
        // values.
        if (m_fontName.isNull())
            m_fontName = QStringLiteral("Arial");
        if (m_fontSize == 0)
            m_fontSize = 10;
        if (!m_fontColor.isValid())
            m_fontColor = Qt::black;
        // A family the system lacks falls back to the default font of the size.
        QFont font = KitFonts::fontNamed(m_fontName, m_fontSize);
        // Applied after the lookup, so that a fallback font becomes bold as well.
        font.setBold(m_bold);
        TextAttributes attributes;
        attributes.font = font;
        attributes.foregroundColor = m_fontColor;
        ParagraphStyle paragraph;
        paragraph.alignment = alignmentFromCode(m_textAlignment);
        // One line: the view is only made as wide as the title plus 10 points.
        paragraph.lineBreakMode = LineBreakMode::Clipping;
        attributes.paragraphStyle = paragraph;
        // m_localizedString is a key; the text shown is what the strings table returns for it. The
        // title has to be set before the next line, which measures it.
        button->setAttributedTitle(AttributedString(Strings::text(m_localizedString), attributes));
        // Rounded up so that the clipped line does not lose its last fraction of a point: a title
        // 83.2 wide gives 93.2 and a view 94 wide. The height stays.
        resize(int(std::ceil(button->attributedTitle().size().width() + 10)), height());
    }
    // Has to follow the resize, since rect() must already have the final width. The size is copied
    // once, at build time.
    button->setGeometry(rect());
    // Qt keeps a child hidden when it is added to a parent that is already visible, so the button
    // is shown explicitly.
    button->show();
    // Puts the newest button above the view's other children, among them buttons of earlier
    // builds.
    button->raise();
}
