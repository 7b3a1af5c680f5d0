/*
 * Paints a sketch of one application screen into a new image, choosing the screen and the language
 * from a picture name. A static table describes each slide as a list of blocks placed in
 * content-area points. The entry point fits a 960 by 600 canvas into the requested size, paints
 * the window frame, moves the origin to the content area and then paints the blocks in table
 * order. The frame has to come first, since its white fill would cover the blocks. One painter
 * object serves one slide and carries the painter, the language and the state of the round
 * choices.
 */
#include "QuickStartSlides.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace {

// Every picture is drawn on a canvas of this many points, scaled to fit the slide.
constexpr qreal kCanvasWidth = 960;
// The block positions in the table rely on both canvas sizes, so changing either one means placing
// the blocks again.
constexpr qreal kCanvasHeight = 600;
// The window's chrome: title bar, header and breadcrumb, then the content.
constexpr qreal kTitleBar = 28;
constexpr qreal kHeader = 50;
constexpr qreal kCrumb = 32;
// 28 + 50 + 32 = 110 points lie above the content, which leaves 490 of the 600 for it.
constexpr qreal kContentTop = kTitleBar + kHeader + kCrumb;
// Slides with the step menu start their content at 190 + 10 = 200, so their blocks have 760 points
// across, against 950 on the other slides.
constexpr qreal kStepMenuWidth = 190;
// Bounds the slide number before the table is indexed, so it must equal the number of entries in
// slides(): a larger value would read past the end, a smaller one would make the last slides
// unreachable.
constexpr int kSlideCount = 13;
// The campaign screen's steps are the slides from the settings to the sending.
constexpr int kFirstCampaignStep = 4;
// Both ends are included: slides 4 to 11 give the step menu eight lines.
constexpr int kLastCampaignStep = 11;

// Each value selects a case of SlidePainter::drawBlock(), whose switch has no default: a new kind
// without a case would paint nothing but the ring of a pointed block.
enum class Kind
{
    Heading, // a large line of text
    Text, // a line of text
    Field, // a label above an entry box holding a value
    Button, // an orange push button
    Panel, // a bordered box with its title
    Row, // a line of a list or a menu
    Selected, // the chosen line of a list or a menu
    Option, // a round choice with its label
    Check, // a ticked box with its label
    Card, // a picture frame with its label under it
    Chart, // the bars of a report
    Lines, // grey lines standing for a text
};

// The table fills this struct by position, so the order of the fields matters. Trailing fields
// left out take their defaults, but a pointed block without a value still has to spell out an
// empty one to reach the last field.
struct Block
{
    Kind kind;
    QRectF rect; // in the content area's points
    // Points to a string literal, which lives as long as the program, so nothing has to be freed.
    // Empty means no text; null is not allowed, because text() reads the first character.
    const char* label = ""; // key of the strings tables
    const char* value = ""; // key of the value shown in a field
    bool pointed = false; // circled in orange: what the slide is about
};

struct Slide
{
    // Painted from first to last, so a filled panel has to stand before the blocks lying on it.
    std::vector<Block> blocks;
    bool menuBar = false; // the menu bar shown above the window
};

// One description per slide, in the order of the slides.
const std::vector<Slide>& slides()
{
    using K = Kind;
    // Built on the first call and shared by later ones. Slide 2 shows that blocks may leave the
    // content area: its menu panel at y -92 lands at -92 + 120 = 28 on the canvas, right under the
    // title bar, and comes after the heading so that it covers the part they share.
    static const std::vector<Slide> table = {
        // 1: the home screen.
        {{{K::Heading, {30, 24, 600, 40}, "QuickStartPic_Welcome"},
          {K::Button, {30, 84, 200, 40}, "UcHome_NewCampaign", "", true},
          {K::Panel, {30, 150, 430, 300}, "QuickStartPic_Campaigns"},
          {K::Lines, {50, 200, 390, 230}},
          {K::Panel, {490, 150, 430, 300}, "QuickStartPic_Lists"},
          {K::Lines, {510, 200, 390, 230}}}},
        // 2: the menu bar and its New campaign.
        // The File menu hangs from the menu bar, over the header.
        {{{K::Heading, {30, 24, 600, 40}, "QuickStartPic_Welcome"},
          {K::Panel, {490, 150, 430, 300}, "QuickStartPic_Lists"},
          {K::Lines, {510, 200, 390, 230}},
          {K::Panel, {90, -92, 260, 184}, ""},
          {K::Selected, {96, -84, 248, 34}, "Menu_NewCampaign", "", true},
          {K::Row, {96, -44, 248, 34}, "Menu_NewList"},
          {K::Row, {96, -4, 248, 34}, "Menu_NewBlacklist"},
          {K::Row, {96, 46, 248, 34}, "Menu_Close"}},
         true},
        // 3: how the new campaign starts.
        {{{K::Heading, {30, 24, 880, 40}, "QuickStartPic_ChoiceQuestion"},
          {K::Card, {40, 100, 260, 280}, "QuickStartPic_Blank", "", true},
          {K::Card, {340, 100, 260, 280}, "QuickStartPic_Template"},
          {K::Card, {640, 100, 260, 280}, "QuickStartPic_Copy"}}},
        // 4: the campaign's settings.
        {{{K::Field, {30, 30, 480, 70}, "SystemMergeTag_CampaignName", "QuickStartPic_SampleName", true},
          {K::Text, {30, 130, 480, 24}, "QuickStartPic_Format"},
          {K::Option, {30, 165, 480, 28}, "QuickStartPic_FormatHtml"},
          {K::Option, {30, 200, 480, 28}, "QuickStartPic_FormatText"},
          {K::Button, {30, 260, 160, 40}, "QuickStartPic_Next"}}},
        // 5: the recipients.
        {{{K::Panel, {30, 20, 500, 250}, "QuickStartPic_Lists"},
          {K::Check, {50, 70, 460, 30}, "QuickStartPic_ListCustomers", "", true},
          {K::Check, {50, 110, 460, 30}, "QuickStartPic_ListSubscribers"},
          {K::Row, {50, 150, 460, 30}, "QuickStartPic_ListProspects"},
          {K::Check, {30, 300, 500, 30}, "QuickStartPic_Duplicates"},
          {K::Heading, {30, 360, 500, 40}, "QuickStartPic_RecipientCount"}}},
        // 6: the message's header.
        {{{K::Field, {30, 30, 600, 70}, "UcCampHeader_Subject", "QuickStartPic_SampleSubject", true},
          {K::Field, {30, 130, 600, 70}, "UcCampHeader_FromName", "QuickStartPic_SampleSender"},
          {K::Field, {30, 230, 600, 70}, "UcCampHeader_FromAddress", "QuickStartPic_SampleAddress"}}},
        // 7: the builder.
        {{{K::Panel, {20, 20, 180, 430}, "QuickStartPic_Blocks"},
          {K::Row, {30, 70, 160, 34}, "QuickStartPic_BlockTitle"},
          {K::Selected, {30, 110, 160, 34}, "QuickStartPic_BlockText", "", true},
          {K::Row, {30, 150, 160, 34}, "QuickStartPic_BlockImage"},
          {K::Row, {30, 190, 160, 34}, "QuickStartPic_BlockButton"},
          {K::Heading, {240, 30, 500, 40}, "QuickStartPic_SampleSubject"},
          {K::Card, {240, 90, 500, 160}, ""},
          {K::Lines, {240, 280, 500, 160}}}},
        // 8: the text version.
        {{{K::Panel, {30, 20, 640, 350}, "QuickStartPic_TextVersion"},
          {K::Lines, {50, 70, 600, 280}},
          {K::Button, {30, 400, 300, 40}, "QuickStartPic_GenerateText", "", true}}},
        // 9: links and tracking.
        {{{K::Panel, {30, 20, 640, 220}, "QuickStartPic_Links"},
          {K::Row, {50, 70, 600, 34}, "QuickStartPic_SampleLink1"},
          {K::Row, {50, 110, 600, 34}, "QuickStartPic_SampleLink2"},
          {K::Row, {50, 150, 600, 34}, "UcCampHtml_Unsubscribe"},
          {K::Check, {30, 280, 500, 30}, "QuickStartPic_TrackOpens", "", true},
          {K::Check, {30, 336, 500, 30}, "QuickStartPic_TrackClicks", "", true}}},
        // 10: tests and previews.
        {{{K::Field, {30, 20, 400, 70}, "QuickStartPic_TestAddress", "QuickStartPic_SampleAddress"},
          {K::Button, {450, 46, 200, 40}, "QuickStartPic_SendTest", "", true},
          {K::Card, {30, 130, 420, 300}, "OperatingSystemCategoryEnum_DESKTOP"},
          {K::Card, {500, 130, 170, 300}, "OperatingSystemCategoryEnum_MOBILE"}}},
        // 11: sending or scheduling.
        {{{K::Option, {30, 30, 500, 30}, "QuickStartPic_SendNow"},
          {K::Option, {30, 70, 500, 30}, "QuickStartPic_Schedule"},
          {K::Field, {60, 110, 300, 70}, "QuickStartPic_SendingDate", "QuickStartPic_SampleDate"},
          {K::Button, {30, 230, 200, 44}, "QuickStartPic_Send", "", true}}},
        // 12: the report.
        {{{K::Heading, {30, 20, 800, 40}, "QuickStartPic_Report"},
          {K::Chart, {30, 80, 540, 330}, "", "", true},
          {K::Row, {620, 100, 280, 34}, "ItemActivityKindEnum_OPEN"},
          {K::Row, {620, 140, 280, 34}, "ItemActivityKindEnum_CLICK"},
          {K::Row, {620, 180, 280, 34}, "ItemActivityKindEnum_BOUNCE"},
          {K::Row, {620, 220, 280, 34}, "ItemActivityKindEnum_UNSUBSCRIBEREAL"}}},
        // 13: the lists and blacklists.
        {{{K::Panel, {30, 20, 430, 330}, "QuickStartPic_Lists"},
          {K::Row, {50, 70, 390, 34}, "QuickStartPic_ListCustomers"},
          {K::Row, {50, 110, 390, 34}, "QuickStartPic_ListSubscribers"},
          {K::Row, {50, 150, 390, 34}, "QuickStartPic_ListProspects"},
          {K::Button, {30, 380, 200, 40}, "Menu_NewList", "", true},
          {K::Panel, {490, 20, 430, 330}, "QuickStartPic_Blacklists"},
          {K::Row, {510, 70, 390, 34}, "QuickStartPic_DefaultBlacklist"},
          {K::Button, {490, 380, 200, 40}, "Menu_NewBlacklist", "", true}}},
    };
    return table;
}

// The size is in canvas points, since the painter's scale resizes text along with the shapes. A
// fraction is cut off, not rounded.
QFont font(qreal pixelSize, bool bold = false)
{
    QFont f;
    f.setPixelSize(int(pixelSize));
    f.setBold(bold);
    return f;
}

// Pen, brush and font stay as the last shape left them, so a new shape has to set the ones it
// needs. The painter is held by reference and must outlive this object, which has to be made
// afresh for each slide because of m_firstOption.
class SlidePainter
{
public:
    SlidePainter(QPainter& painter, const QString& language)
        : m_painter(painter)
        , m_language(language)
    {
    }

    // An empty key gives an empty text without a lookup, which lets drawBlock() detect a missing
    // label with isEmpty().
    QString text(const char* key) const { return *key ? text(QString::fromLatin1(key)) : QString(); }
    QString text(const QString& key) const { return Strings::text(key, m_language); }
    // Slide numbers start at 1: slide 5 reads QuickStart_Title5. The breadcrumb and the step menu
    // both use it, so they show the same wording.
    QString title(int slide) const { return text(QStringLiteral("QuickStart_Title%1").arg(slide)); }

    // Works with the origin at the canvas's top left corner, so it has to run before the caller
    // moves the origin to the content area.
    void drawWindow(int slide, const Slide& description)
    {
        QPainter& p = m_painter;
        // A line is painted centred on its path, so the half-point inset keeps the one-point
        // border inside the canvas.
        const QRectF frame(0.5, 0.5, kCanvasWidth - 1, kCanvasHeight - 1);
        p.setPen(QPen(ColorSystem::borderGreyColor(), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(frame, 8, 8);
        // Title bar, or the menu bar when the slide is about it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 236, 236));
        p.drawRect(QRectF(1, 1, kCanvasWidth - 2, kTitleBar - 1));
        // Set before the menu labels are measured, because their widths depend on the font and its
        // weight.
        p.setFont(font(14, description.menuBar));
        if (description.menuBar) {
            qreal x = 16;
            for (const char* key : {"Menu_Application", "Menu_File", "Menu_HelpMenu"}) {
                const QString label = text(key);
                // Adds 12 points of margin on either side. The next item starts where this one
                // ends, so the bar adapts to labels of different lengths in each language.
                const qreal width = p.fontMetrics().horizontalAdvance(label) + 24;
                const QRectF item(x, 1, width, kTitleBar - 1);
                if (qstrcmp(key, "Menu_File") == 0) {
                    // File is lit like an open menu, since the blocks of slide 2 draw its entries
                    // hanging below the bar.
                    p.fillRect(item, ColorSystem::orangeCorpColor());
                    p.setPen(Qt::white);
                } else {
                    p.setPen(ColorSystem::BlackTarvonel());
                }
                p.drawText(item, Qt::AlignCenter, label);
                x += width;
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                // No pen is active at this point, so the three window buttons are plain discs, at
                // x 14, 34 and 54.
                p.setBrush(QColor(200, 200, 200));
                p.drawEllipse(QRectF(14 + i * 20, 8, 12, 12));
            }
            p.setPen(ColorSystem::darkGreyColor());
            p.drawText(QRectF(0, 0, kCanvasWidth, kTitleBar), Qt::AlignCenter, text("Menu_Application"));
        }
        // Header: the brand on the left, credits and the user on the right.
        const QRectF header(1, kTitleBar, kCanvasWidth - 2, kHeader);
        p.fillRect(header, ColorSystem::BlackTarvonel());
        p.setPen(ColorSystem::orangeCorpColor());
        p.setFont(font(22, true));
        p.drawText(header.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text("Menu_Application"));
        p.setPen(Qt::white);
        p.setFont(font(14));
        p.drawText(header.adjusted(0, 0, -20, 0), Qt::AlignVCenter | Qt::AlignRight, text("UcHeader_WebSiteShopLink"));
        // Breadcrumb: home, then the slide's screen.
        const QRectF crumb(1, kTitleBar + kHeader, kCanvasWidth - 2, kCrumb);
        p.fillRect(crumb, QColor(246, 246, 246));
        p.setPen(ColorSystem::darkGreyColor());
        p.setFont(font(14, true));
        // The menu bar is shown over the home screen.
        const QString path =
            slide <= 2 ? text("UcHome_Breadcrumb") : text("UcHome_Breadcrumb") + QStringLiteral("  ›  ") + title(slide);
        p.drawText(crumb.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, path);
        if (slide >= kFirstCampaignStep && slide <= kLastCampaignStep)
            drawStepMenu(slide);
    }

    // The campaign screen's left menu: one line per step, the slide's own one chosen.
    void drawStepMenu(int slide)
    {
        QPainter& p = m_painter;
        // Stops one point short of the canvas's bottom, at 110 + 489 = 599, to leave the frame's
        // border visible.
        const QRectF column(1, kContentTop, kStepMenuWidth, kCanvasHeight - kContentTop - 1);
        p.fillRect(column, QColor(244, 244, 244));
        p.setFont(font(14));
        for (int step = kFirstCampaignStep; step <= kLastCampaignStep; ++step) {
            // Lines are 36 high and start every 40 points: step 4 at y 122, step 11 at 110 + 12 +
            // 7 * 40 = 402, ending at 438 and so within the column.
            const QRectF line(1, kContentTop + 12 + (step - kFirstCampaignStep) * 40, kStepMenuWidth, 36);
            if (step == slide)
                p.fillRect(line, ColorSystem::orangeCorpColor());
            p.setPen(step == slide ? Qt::white : ColorSystem::BlackTarvonel());
            p.drawText(line.adjusted(18, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, title(step));
        }
    }

    // Uses content-area coordinates, so the caller must have moved the origin first. The case of
    // the block's kind paints the shape, then a pointed block gets its ring on top, whatever its
    // kind.
    void drawBlock(const Block& block)
    {
        QPainter& p = m_painter;
        const QRectF r = block.rect;
        const QString label = text(block.label);
        const QColor ink = ColorSystem::BlackTarvonel();
        const QColor border = ColorSystem::borderGreyColor();
        switch (block.kind) {
        case Kind::Heading:
            p.setPen(ink);
            p.setFont(font(24, true));
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, label);
            break;
        case Kind::Text:
            p.setPen(ink);
            p.setFont(font(15, true));
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, label);
            break;
        case Kind::Field: {
            p.setPen(ColorSystem::darkGreyColor());
            p.setFont(font(14, true));
            p.drawText(QRectF(r.left(), r.top(), r.width(), 24), Qt::AlignVCenter | Qt::AlignLeft, label);
            // The label takes 24 points and a gap of 6 follows, so a field 70 high gets a box 40
            // high. A field must be higher than 30 to have a box at all.
            const QRectF box(r.left(), r.top() + 30, r.width(), r.height() - 30);
            p.setPen(QPen(border, 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(box, 3, 3);
            p.setPen(ink);
            p.setFont(font(15));
            p.drawText(box.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text(block.value));
            break;
        }
        case Kind::Button:
            p.setPen(Qt::NoPen);
            p.setBrush(ColorSystem::orangeCorpColor());
            p.drawRoundedRect(r, 4, 4);
            p.setPen(Qt::white);
            p.setFont(font(15, true));
            p.drawText(r, Qt::AlignCenter, label);
            break;
        case Kind::Panel:
            p.setPen(QPen(border, 1));
            p.setBrush(QColor(252, 252, 252));
            p.drawRoundedRect(r, 4, 4);
            // The menu panel of slide 2 has no title and stays a bare box.
            if (!label.isEmpty()) {
                p.setPen(ink);
                p.setFont(font(16, true));
                p.drawText(QRectF(r.left() + 20, r.top() + 8, r.width() - 40, 30), Qt::AlignVCenter | Qt::AlignLeft,
                           label);
            }
            break;
        case Kind::Row:
        case Kind::Selected:
            // An ordinary row only gets a one-point line along its bottom edge; the chosen one is
            // filled whole, and its text turns white to stay readable on the orange.
            if (block.kind == Kind::Selected)
                p.fillRect(r, ColorSystem::orangeCorpColor());
            else
                p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), QColor(230, 230, 230));
            p.setPen(block.kind == Kind::Selected ? QColor(Qt::white) : ink);
            p.setFont(font(15));
            p.drawText(r.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
            break;
        case Kind::Option:
        case Kind::Check: {
            // An 18-point square centred on the row's height: for a row from y 70 to 100 it runs
            // from 76 to 94.
            const QRectF mark(r.left() + 2, r.center().y() - 9, 18, 18);
            p.setPen(QPen(border, 1));
            p.setBrush(Qt::white);
            if (block.kind == Kind::Option) {
                p.drawEllipse(mark);
            } else {
                p.drawRoundedRect(mark, 3, 3);
            }
            // The first option of a group and every ticked box are chosen.
            p.setPen(Qt::NoPen);
            p.setBrush(ColorSystem::orangeCorpColor());
            // On slide 4 no option is pointed, so the flag fills the first one and leaves the
            // second hollow. A pointed option would be filled wherever it stands.
            if (block.kind == Kind::Option && (block.pointed || m_firstOption))
                p.drawEllipse(mark.adjusted(5, 5, -5, -5));
            else if (block.kind == Kind::Check)
                p.drawRoundedRect(mark.adjusted(4, 4, -4, -4), 2, 2);
            // Not set again for this painter, so a slide has room for one group of options with a
            // default choice.
            if (block.kind == Kind::Option)
                m_firstOption = false;
            p.setPen(ink);
            p.setFont(font(15));
            p.drawText(r.adjusted(30, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
            break;
        }
        case Kind::Card: {
            // Keeps 36 points at the bottom for the label: a card 280 high has a picture 244 high,
            // while a card without a label uses its full height.
            const QRectF picture = label.isEmpty() ? r : r.adjusted(0, 0, 0, -36);
            p.setPen(QPen(border, 1));
            p.setBrush(QColor(240, 240, 240));
            p.drawRoundedRect(picture, 4, 4);
            // A landscape standing for a picture.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(210, 210, 210));
            // y grows downwards, so the negative offsets go up. On a picture of 260 by 244 the
            // triangle's base runs from x 39 to 221 and its peak stands above x 117; fractions let
            // the drawing follow the size of the card.
            const QPointF base = picture.bottomLeft() + QPointF(picture.width() * 0.15, -picture.height() * 0.2);
            p.drawPolygon(QPolygonF({base, base + QPointF(picture.width() * 0.3, -picture.height() * 0.4),
                                     base + QPointF(picture.width() * 0.7, 0)}));
            // Both radii come from the height, which keeps the disc round on wide and narrow cards
            // alike.
            p.drawEllipse(QPointF(picture.right() - picture.width() * 0.22, picture.top() + picture.height() * 0.28),
                          picture.height() * 0.08, picture.height() * 0.08);
            if (!label.isEmpty()) {
                p.setPen(ink);
                p.setFont(font(15, true));
                p.drawText(QRectF(r.left(), picture.bottom() + 4, r.width(), 32), Qt::AlignCenter, label);
            }
            break;
        }
        case Kind::Chart: {
            p.setPen(QPen(border, 1));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            // Shares of the block's height, to be kept between 0 and 1 so that the bars stay
            // inside the block. The number of bars follows the length of this array.
            const qreal heights[] = {0.45, 0.8, 0.62, 0.35, 0.55, 0.25, 0.15};
            const qreal step = r.width() / std::size(heights);
            p.setPen(Qt::NoPen);
            for (size_t i = 0; i < std::size(heights); ++i) {
                p.setBrush(i % 2 ? ColorSystem::orangeCorpColor() : ColorSystem::blueStatColor());
                // A bar fills the middle 60% of its slot and rises from the base line. In a chart
                // of 540 by 330 a slot is about 77 wide, and the second bar is 0.8 * 330 = 264
                // high.
                p.drawRect(QRectF(r.left() + i * step + step * 0.2, r.bottom() - r.height() * heights[i], step * 0.6,
                                  r.height() * heights[i]));
            }
            break;
        }
        case Kind::Lines: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(228, 228, 228));
            int i = 0;
            // A line is drawn only if its full 12 points fit: in a block 230 high they start at 0,
            // 28 and so on up to 196, eight in all.
            for (qreal y = r.top(); y + 12 <= r.bottom(); y += 28, ++i) {
                // Every third line is shorter, like the end of a paragraph.
                const qreal width = r.width() * (i % 3 == 2 ? 0.6 : 0.95);
                p.drawRoundedRect(QRectF(r.left(), y, width, 12), 4, 4);
            }
            break;
        }
        }
        if (block.pointed) {
            p.setPen(QPen(ColorSystem::orangeCorpColor(), 3));
            // Without this, the fill left by the shape would cover the block inside its ring. The
            // ring lies 7 points outside the block, so pointed neighbours need room: the two
            // checks of slide 9 are 26 apart, which leaves 26 - 14 - 3 = 9 points between their
            // rings.
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(-7, -7, 7, 7), 8, 8);
        }
    }

private:
    QPainter& m_painter;
    QString m_language;
    bool m_firstOption = true;
};

} // namespace

namespace QuickStartSlides {

// Nothing is cached: each call with a valid name and size paints a new image, so callers pay for
// the drawing every time.
QImage imageNamed(const QString& name, const QSize& size)
{
    static const QRegularExpression pattern(QStringLiteral("^ImgQuickStart(\\d+)\\.(fr|zken)$"));
    const QRegularExpressionMatch match = pattern.match(name);
    // A name that does not match gives 0, and so does a number too large for an int, so the range
    // check rejects both before the table is indexed.
    const int slide = match.hasMatch() ? match.captured(1).toInt() : 0;
    if (slide < 1 || slide > kSlideCount || size.isEmpty())
        return QImage();
    // The suffix in the name is not the code used for the strings: zken becomes en here.
    const QString language = match.captured(2) == u"fr" ? QStringLiteral("fr") : QStringLiteral("en");

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The pixels of a new QImage are undefined. Clearing them also leaves the margins around the
    // canvas transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The canvas keeps its proportions, centred in the slide.
    const qreal scale = std::min(size.width() / kCanvasWidth, size.height() / kCanvasHeight);
    // This shift is in image pixels, so it has to come before the scaling, which would otherwise
    // resize the margin too.
    painter.translate((size.width() - kCanvasWidth * scale) / 2, (size.height() - kCanvasHeight * scale) / 2);
    painter.scale(scale, scale);

    const Slide& description = slides()[size_t(slide - 1)];
    SlidePainter slidePainter(painter, language);
    slidePainter.drawWindow(slide, description);
    const bool campaignStep = slide >= kFirstCampaignStep && slide <= kLastCampaignStep;
    // From here the origin is at (10, 120), or at (200, 120) beside the step menu. These are
    // canvas points, because the scale is already in force.
    painter.translate(campaignStep ? kStepMenuWidth + 10 : 10, kContentTop + 10);
    for (const Block& block : description.blocks)
        slidePainter.drawBlock(block);
    return image;
}

} // namespace QuickStartSlides
