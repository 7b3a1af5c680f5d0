/*
 * Builds a white popin of a fixed 460 by 170: a spinner and a text in the upper part, a strip with
 * two buttons along the bottom. The constructor hands the title to the base class, loadView makes
 * the widgets at set positions, and setUpAfterLoad then fits the left button to its title, so it
 * needs the buttons loadView made. One button opens a web page and leaves the popin as it is, the
 * other closes it.
 */
#include "StatInConsolidationPopinController.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinSpinner.h"

#include <QLabel>

#include <cmath>

namespace {

constexpr int Width = 460;
constexpr int Height = 170;
constexpr int StripHeight = 60;

void titleButton(PointingHandCursorButton* button, const QString& key, int style)
{
    button->setAttributedTitle(FontManager::styledText(Strings::text(key), style));
}

} // namespace

StatInConsolidationPopinController::StatInConsolidationPopinController()
    : PopinContentController(Strings::text(QStringLiteral("UcUpdateStatPopin_Title")))
{
}

QWidget* StatInConsolidationPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("StatInConsolidationPopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(Width, Height);

    m_spinner = new PopinSpinner(view);
    m_spinner->setRange(0, 0);
    m_spinner->setColor(QColor(110, 110, 110)); // on the white body
    m_spinner->setGeometry(25, 30, 40, 40);

    m_message = new QLabel(view);
    m_message->setObjectName(QStringLiteral("consolidationMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    const AttributedString text = FontManager::styledText(Strings::text(QStringLiteral("UcUpdateStatPopin_Text")), 108);
    m_message->setText(text.string());
    // A plain-text label shows a single font, so the whole text takes the one found at its first
    // character. When the style gives none, the label keeps its own.
    if (const std::optional<QFont> font = text.attributesAt(0).font)
        m_message->setFont(*font);
    // The text starts 20 to the right of the spinner, which ends at 25 + 40 = 65. It is 460 - 85 -
    // 25 = 350 wide and 170 - 60 - 20 = 90 high, so it ends at 104, just above the strip, which
    // starts at 110.
    m_message->setGeometry(85, 14, Width - 85 - 25, Height - StripHeight - 20);

    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, Height - StripHeight, Width, StripHeight);
    m_closeButton = PopinButtons::makeConfirmButton(strip);
    titleButton(m_closeButton, QStringLiteral("UcUpdateStatPopin_Close"), 97);
    m_closeButton->setGeometry(Width - 130, 15, 110, 30);
    m_moreButton = PopinButtons::makeDismissButton(strip);
    // Only the close button answers Escape and Return.
    PopinButtons::setKey(m_moreButton, PopinButtons::Key::None);
    titleButton(m_moreButton, QStringLiteral("UcUpdateStatPopin_More"), 98);
    // The x and the width are provisional: setUpAfterLoad replaces both, but keeps this y and this
    // height.
    m_moreButton->setGeometry(Width - 250, 15, 110, 30);
    connect(m_moreButton, &QAbstractButton::clicked, this, &StatInConsolidationPopinController::ActionMore);
    connect(m_closeButton, &QAbstractButton::clicked, this, &StatInConsolidationPopinController::ActionClose);
    return view;
}

void StatInConsolidationPopinController::setUpAfterLoad()
{
    // The more button as wide as its title, 10 points left of the close button.
    const int width =
        int(std::ceil(
            FontManager::styledText(Strings::text(QStringLiteral("UcUpdateStatPopin_More")), 98).size().width())) +
        20;
    // The right edge stays fixed and the button grows to the left. With the close button at 460 -
    // 130 = 330, a title 71.2 wide gives 72 + 20 = 92, and x is 330 - 92 - 10 = 228.
    m_moreButton->setGeometry(m_closeButton->x() - width - 10, m_moreButton->y(), width, m_moreButton->height());
}

void StatInConsolidationPopinController::ActionMore()
{
    LinkOpening::openWebPage(Strings::text(QStringLiteral("UcUpdateStatPopin_MoreLink")));
}

void StatInConsolidationPopinController::ActionClose()
{
    close();
}
