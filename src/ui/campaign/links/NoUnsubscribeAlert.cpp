/*
 * Runs a two-state popin whose only state is the check box. loadView creates the widgets, then
 * setUpAfterLoad gives them their texts, connects the box and calls setCorrectPanel, which a
 * toggle reaches again through stateChanged. setCorrectPanel sizes the view and shows or hides the
 * warning and the second button. okButt reads the box afresh to pick the confirm or the cancel
 * block, while cancelButt goes straight to the cancel block; both run the block first and close
 * the popin after it.
 */
#include "NoUnsubscribeAlert.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QCheckBox>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kMargin = 25;
constexpr int kStripHeight = 60;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// The label in the text style's font and colour.
void style(QWidget* widget, int textStyle)
{
    // A one-character sample is enough, since only the attributes at its first character are read.
    // A style that names no font leaves the widget's own font in place.
    const AttributedString styled = FontManager::styledText(QStringLiteral("x"), textStyle);
    if (const std::optional<QFont> font = styled.attributesAt(0).font)
        widget->setFont(*font);
}

// Fits the button to its title and keeps its right edge at `right`.
void fitKeepingRight(PointingHandCursorButton* button, int right)
{
    // The width is rounded up so that a fractional title is not cut, then padded by 30: a title
    // 82.3 wide gives 83 + 30 = 113, while one 40 wide gives 70 and is raised to 100.
    const int width = std::max(100, int(std::ceil(button->attributedTitle().size().width())) + 30);
    button->setGeometry(right - width, button->y(), width, button->height());
}

} // namespace

NoUnsubscribeAlert::NoUnsubscribeAlert(std::function<void()> confirm, std::function<void()> cancel)
    : PopinContentController(text("UcCampModalNoUnsubscribeLink_Title"))
    , m_confirmBlock(std::move(confirm))
    , m_cancelBlock(std::move(cancel))
{
}

QWidget* NoUnsubscribeAlert::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("NoUnsubscribeAlert"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kWidth, kShortHeight);

    m_disclaimer = new QLabel(view);
    m_disclaimer->setObjectName(QStringLiteral("noUnsubscribeDisclaimer"));
    m_disclaimer->setWordWrap(true);
    m_disclaimer->setGeometry(kMargin, 20, kWidth - 2 * kMargin, 90);
    m_choice = new QCheckBox(view);
    m_choice->setObjectName(QStringLiteral("noUnsubscribeChoice"));
    m_choice->setCursor(Qt::PointingHandCursor);
    m_choice->setGeometry(kMargin, 120, kWidth - 2 * kMargin, 50);
    m_warning = new QLabel(view);
    m_warning->setObjectName(QStringLiteral("noUnsubscribeWarning"));
    m_warning->setWordWrap(true);
    m_warning->setTextFormat(Qt::RichText);
    m_warning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Spans y 180 to 340. That fits above the strip only in the tall view, where the strip starts
    // at 420 - 60 = 360; in the short view it starts at 190, so the warning has to be hidden
    // there.
    m_warning->setGeometry(kMargin, 180, kWidth - 2 * kMargin, 160);

    m_strip = new PopinButtonStrip(view);
    m_cancelButt = PopinButtons::makeDismissButton(m_strip);
    m_cancelButt->setObjectName(QStringLiteral("noUnsubscribeCancel"));
    // Only y and height last: setCorrectPanel recomputes x and width of both buttons from their
    // titles.
    m_cancelButt->setGeometry(kWidth - 230, 15, 100, 30);
    // The slot is named by a string, so the compiler does not notice when cancelButt is renamed
    // and this is not.
    m_cancelButt->setTarget(this, "cancelButt");
    m_closeButt = PopinButtons::makeConfirmButton(m_strip);
    m_closeButt->setObjectName(QStringLiteral("noUnsubscribeMain"));
    m_closeButt->setGeometry(kWidth - 120, 15, 100, 30);
    m_closeButt->setTarget(this, "okButt");
    return view;
}

void NoUnsubscribeAlert::setUpAfterLoad()
{
    m_disclaimer->setText(text("UcCampModalNoUnsubscribeLink_Message"));
    style(m_disclaimer, 108);
    m_choice->setText(text("UcCampModalNoUnsubscribeLink_NoLink"));
    style(m_choice, 108);
    // The policy text is a link the browser opens.
    m_warning->setText(QStringLiteral("%1<br><br><a href=\"%2\">%3</a>")
                           .arg(text("UcCampModalNoUnsubscribeLink_NoLinkMessage").toHtmlEscaped(),
                                text("UcCampModalNoUnsubscribeLink_PolicyLink").toHtmlEscaped(),
                                text("UcCampModalNoUnsubscribeLink_Policy").toHtmlEscaped()));
    style(m_warning, 108);
    // A QLabel does not open links by itself unless told to; it emits linkActivated with the href
    // instead.
    connect(m_warning, &QLabel::linkActivated, this, [](const QString& link) { LinkOpening::open(QUrl(link)); });
    m_cancelButt->setAttributedTitle(FontManager::styledText(text("UcCampModalNoUnsubscribeLink_BtnCancel"), 98));
    connect(m_choice, &QCheckBox::toggled, this, &NoUnsubscribeAlert::stateChanged);
    // Connecting emits nothing, so the first layout is asked for here; it also gives the main
    // button its title.
    setCorrectPanel();
}

void NoUnsubscribeAlert::stateChanged()
{
    setCorrectPanel();
}

void NoUnsubscribeAlert::setCorrectPanel()
{
    const bool ticked = m_choice->isChecked();
    QWidget* view = this->view();
    view->resize(kWidth, ticked ? kTallHeight : kShortHeight);
    m_strip->setGeometry(0, view->height() - kStripHeight, kWidth, kStripHeight);
    m_warning->setVisible(ticked);
    m_cancelButt->setVisible(ticked);
    m_closeButt->setAttributedTitle(FontManager::styledText(
        text(ticked ? "UcCampModalNoUnsubscribeLink_BtnConfirm" : "UcCampModalNoUnsubscribeLink_BtnClose"), 97));
    const int right = kWidth - 20;
    // The order matters: the title is set before its width is measured, and the main button is
    // placed before the cancel button, which hangs on its left edge. With a main button 100 wide,
    // x is 500 - 100 = 400 and the cancel button ends at 394.
    fitKeepingRight(m_closeButt, right);
    fitKeepingRight(m_cancelButt, m_closeButt->x() - 6);
    updateContainerView();
}

void NoUnsubscribeAlert::okButt()
{
    // Holds the popin alive until the slot returns, even if the block drops the last other
    // reference; close() still needs the object. shared_from_this requires that a shared_ptr
    // already owns the popin.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    const auto block = m_choice->isChecked() ? m_confirmBlock : m_cancelBlock;
    // Either block may be left empty by the caller: calling an empty std::function throws, so it
    // is skipped and the popin just closes.
    if (block)
        block();
    close();
}

void NoUnsubscribeAlert::cancelButt()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (m_cancelBlock)
        m_cancelBlock();
    close();
}
