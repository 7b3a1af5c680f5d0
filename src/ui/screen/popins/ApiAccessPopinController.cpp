/*
 * Lays the popin out by hand. loadView makes the fixed views; setUpAfterLoad then makes the views
 * of each address, measures every text at its final width and adds heights and gaps into one
 * total. Only with that total can the popin be sized and anything placed, so measuring and placing
 * are two passes over the same rows. The gaps added in the first pass must match those subtracted
 * in the second, or the rows run into the warning.
 */
#include "ui/screen/popins/ApiAccessPopinController.h"

#include "core/Strings.h"
#include "ui/kit/CustomColoredView.h"
#include "ui/kit/FixedColoredViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/LinkTextView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinManager.h"

#include <QWidget>

#include <cmath>

namespace {

// The layout: the content view above a 54-point band holding the OK button.
constexpr int kLayoutWidth = 640;
constexpr int kButtonBand = 54;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

QColor greyBarColor()
{
    return QColor::fromRgbF(0.241f, 0.241f, 0.241f);
}

QColor addressColor()
{
    return QColor::fromRgbF(0.467f, 0.737f, 0.994f);
}

QColor accentColor()
{
    return QColor::fromRgbF(0.958f, 0.443f, 0.0f);
}

AttributedString justified(AttributedString text)
{
    // Starts from the style at the first character, or a default one when it has none, so that
    // only the alignment changes and its other settings survive.
    ParagraphStyle paragraph = text.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{});
    paragraph.alignment = TextAlignment::Justified;
    text.setParagraphStyle(paragraph);
    return text;
}

// Heights are rounded up to whole points so that no line is clipped.
int heightAt(const AttributedString& text, int width)
{
    return int(std::ceil(text.heightForWidth(width)));
}

} // namespace

ApiAccessPopinController::ApiAccessPopinController(const QString& title, const QList<ApiAccess>& contents,
                                                   const QString& detailsLink)
    : PopinContentController(title)
    , m_contents(contents)
    , m_detailsLink(detailsLink)
{
}

ApiAccessPopinController::~ApiAccessPopinController() = default;

std::shared_ptr<ApiAccessPopinController> ApiAccessPopinController::displayWithTitle(const QString& title,
                                                                                     const QList<ApiAccess>& contents,
                                                                                     const QString& detailsLink)
{
    auto popin = create<ApiAccessPopinController>(title, contents, detailsLink);
    PopinManager::instance().display(popin);
    return popin;
}

QWidget* ApiAccessPopinController::loadView()
{
    auto* view = new Grey255View;
    view->setObjectName(QStringLiteral("ApiAccessPopinController"));
    // setUpAfterLoad reads this width back to lay everything out; the height lasts only until it
    // resizes the view.
    view->resize(kLayoutWidth, 200);
    m_contentView = new Grey255View(view);
    m_warningMessage = new LinkTextView(m_contentView);
    m_explanationMessage = new AttributedTextView(m_contentView);
    m_okButton = PopinButtons::makeConfirmButton(view);
    m_okButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_OK")), 2408));
    m_okButton->setTarget(this, "ok");
    return view;
}

// Needs m_contentView, so loadView must have run. The field keeps the justified text, which is why
// callers measure its attributedString() and not the text they passed in.
AttributedTextView* ApiAccessPopinController::textFieldWithAttributedString(const AttributedString& text)
{
    auto* field = new AttributedTextView(m_contentView);
    field->setAttributedString(justified(text));
    return field;
}

void ApiAccessPopinController::setUpAfterLoad()
{
    QWidget* popinView = view();
    const int width = popinView->width();
    // With the 640 of loadView, titles and captions get 600 points, 20 in from each side.
    // Addresses get 570, from x 40 to 610, inside a bar that runs from 27 to 617.
    const int textWidth = width - 40;
    const int addressWidth = width - 70;

    struct Heights
    {
        int title = 0;
        int address = 0;
        int caption = 0;
    };
    // Filled in step with m_rows: the placing loop relies on heights[i] belonging to m_rows[i].
    QList<Heights> heights;
    int total = 0;
    m_rows.clear();
    for (const ApiAccess& access : std::as_const(m_contents)) {
        RowViews row;
        Heights measured;
        row.title = textFieldWithAttributedString(FontManager::styledText(access.title, 124));
        measured.title = heightAt(row.title->attributedString(), textWidth);
        total += measured.title + 10;

        AttributedString address = FontManager::styledText(access.link, 125);
        address.setFont(KitFonts::fontNamed(QStringLiteral("Courier"), 12));
        address.setForegroundColor(addressColor());
        ParagraphStyle paragraph = address.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{});
        paragraph.alignment = TextAlignment::Left;
        address.setParagraphStyle(paragraph);
        row.address = new LinkTextView(m_contentView);
        row.address->setAttributedString(address);
        row.address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        measured.address = heightAt(address, addressWidth);
        total += measured.address + 10;

        row.caption = textFieldWithAttributedString(FontManager::styledText(access.caption, 126));
        measured.caption = heightAt(row.caption->attributedString(), textWidth);
        total += measured.caption + 20;

        auto* bar = new CustomColoredView(m_contentView);
        bar->setBackgroundColor(greyBarColor());
        row.addressBar = bar;
        auto* accent = new CustomColoredView(m_contentView);
        accent->setBackgroundColor(accentColor());
        row.accentBar = accent;
        // The bars were made after the address, so they lie above it among its siblings and would
        // cover it without this.
        row.address->raise();
        m_rows.append(row);
        heights.append(measured);
    }

    // Only a null link takes the default; an empty one that is not null is kept. The choice is
    // stored, so detailsLink() then answers the address in use.
    if (m_detailsLink.isNull())
        m_detailsLink = Strings::text(QStringLiteral("UcListContactsUrlRegistration_WarningDetailsLink"));
    AttributedString warning =
        FontManager::styledText(Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_WarningMessage")), 127);
    AttributedString details(Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_WarningDetails")));
    details.setFont(KitFonts::arial(12, KitFonts::Trait::Bold));
    details.setForegroundColor(QColor(71, 71, 71));
    // Set before the append, so that only these words carry the link, not the whole warning.
    details.setLink(m_detailsLink);
    warning.append(details);
    warning = justified(warning);
    m_warningMessage->setAttributedString(warning);
    const int warningHeight = heightAt(warning, textWidth);

    const AttributedString explanation = justified(
        FontManager::styledText(Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_ExplanationMessage")), 127));
    m_explanationMessage->setAttributedString(explanation);
    const int explanationHeight = heightAt(explanation, textWidth);
    // The 60 is three gaps of 20: above the explanation, below it and under the warning.
    total += explanationHeight + warningHeight + 60;

    // Placed from the lower-left origin of the layout, then turned top-down: a view
    // whose bottom is at y and height h has its top at total - y - h.
    popinView->resize(width, kButtonBand + total);
    m_contentView->setGeometry(0, 0, width, total);
    const auto place = [total](QWidget* widget, int x, int y, int w, int h) {
        widget->setGeometry(x, total - y - h, w, h);
    };
    place(m_explanationMessage, 20, total - explanationHeight - 20, textWidth, explanationHeight);
    place(m_warningMessage, 20, 20, textWidth, warningHeight);

    // y walks down the rows as the bottom edge of the view being placed. For a total of 230, an
    // explanation of 40, a warning of 30 and one row of 16, 14 and 30, it starts at 150, puts the
    // title at 134, the bar at 105 and the caption at 70, and ends at 50, the warning's top edge.
    int y = total - explanationHeight - 20 - 20;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const RowViews& row = m_rows[i];
        const Heights& measured = heights[i];
        y -= measured.title;
        place(row.title, 20, y, textWidth, measured.title);
        // The bar reaches 5 points above and below the address, so each 10-point gap around the
        // address shows as 5 outside the bar.
        y = y - 10 - (measured.address + 5);
        place(row.addressBar, 27, y, textWidth - 10, measured.address + 10);
        place(row.accentBar, 22, y, 5, measured.address + 10);
        place(row.address, 40, y + 5, addressWidth, measured.address);
        y -= 5;
        y -= measured.caption;
        place(row.caption, 20, y, textWidth, measured.caption);
        y -= 20;
    }

    // The content view ends at total, so the button sits in the band beneath it, with 12 points
    // above and below.
    m_okButton->setGeometry(width - 20 - kButtonWidth, total + (kButtonBand - kButtonHeight) / 2, kButtonWidth,
                            kButtonHeight);
}

void ApiAccessPopinController::ok()
{
    close();
}
