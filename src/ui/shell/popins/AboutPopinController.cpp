/*
 * Builds the about popin and fills it in two passes. loadView creates the labels, the two link
 * buttons and the line between them at provisional places, and setUpAfterLoad writes the texts and
 * lays the links out from their measured widths. The second pass needs the widgets of the first,
 * since it goes through the member pointers without checking them. Clicks on the links come back
 * through termsAction and policiesAction, which look up an address by its text key and open it.
 */
#include "AboutPopinController.h"

#include "ui/kit/LinkOpening.h"
#include "ui/shell/QVAppDelegate.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QUrl>

#include <cmath>

namespace {

// The font is read from a styled one-letter sample because the label has no text yet; only the
// font is taken over from the style, and the label keeps its default one when the style gives
// none.
QLabel* styledLabel(QWidget* parent, int style)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    if (const std::optional<QFont> font = FontManager::styledText(QStringLiteral("x"), style).attributesAt(0).font)
        label->setFont(*font);
    return label;
}

void openOrLog(const QString& key)
{
    const QString address = Strings::text(key);
    LinkOpening::open(QUrl(address));
}

} // namespace

AboutPopinController::AboutPopinController()
    : PopinContentController(Strings::text(QStringLiteral("UcAbout_Title")))
{
}

std::shared_ptr<AboutPopinController> AboutPopinController::display()
{
    auto popin = create<AboutPopinController>();
    PopinContentSupport::display(popin);
    return popin;
}

QString AboutPopinController::versionText(const QString& feedAddress, const QString& version)
{
    QString format = Strings::text(QStringLiteral("UcAbout_Version"));
    // The suffix joins the format before the version goes in, so a format "v%@" with version 1.2
    // gives "v1.2 (Beta)" for a feed address ending in "MacBeta", and "v1.2" otherwise. The
    // comparison is case-sensitive.
    if (feedAddress.endsWith(QStringLiteral("MacBeta")))
        format = format + QStringLiteral(" (Beta)");
    return format.replace(QStringLiteral("%@"), version);
}

QWidget* AboutPopinController::loadView()
{
    auto* view = new QWidget;
    view->resize(420, 170);
    m_copyright = styledLabel(view, 227);
    m_copyright->setGeometry(10, 20, 400, 20);
    m_version = styledLabel(view, 2294);
    m_version->setGeometry(10, 50, 400, 20);
    m_terms = new PointingHandCursorButton(view);
    m_terms->setBordered(false);
    m_terms->setTarget(this, "termsAction");
    m_terms->setFrame(QRectF(60, 100, 100, 20));
    m_separator = new QWidget(view);
    m_separator->setStyleSheet(QStringLiteral("background: #c8c8c8"));
    m_separator->setGeometry(0, 103, 1, 14);
    m_policies = new PointingHandCursorButton(view);
    m_policies->setBordered(false);
    m_policies->setTarget(this, "policiesAction");
    m_policies->setFrame(QRectF(0, 100, 100, 20));
    return view;
}

void AboutPopinController::setUpAfterLoad()
{
    const QString years = QStringLiteral("%1-%2").arg(FirstYear).arg(QDate::currentDate().year());
    m_copyright->setText(Strings::text(QStringLiteral("UcAbout_Copyright")).replace(QStringLiteral("%@"), years));
    // A feed address in the user defaults wins over the built-in one, so it also decides whether
    // the version is marked as beta.
    const QString feed = UserDefaults::value(QStringLiteral("QVFeedURL")).toString();
    m_version->setText(
        versionText(feed.isEmpty() ? QVAppDelegate::BundleFeedURL : feed, QCoreApplication::applicationVersion()));
    const AttributedString terms =
        FontManager::styledText(Strings::text(QStringLiteral("UcAbout_CopyrightPolicy1")), 2293);
    const AttributedString policies =
        FontManager::styledText(Strings::text(QStringLiteral("UcAbout_CopyrightPolicy2")), 2293);
    m_terms->setAttributedTitle(terms);
    // Widths are rounded up before the margin so that a fraction of a pixel is not cut off. Terms
    // drawn 87.2 wide get 88 + 15 = 103, which puts the separator at 60 + 103 = 163 and the
    // policies at 163 + 1 + 10 = 174.
    m_terms->setFrameSize(QSizeF(std::ceil(terms.size().width()) + 15, m_terms->height()));
    m_separator->move(m_terms->x() + m_terms->width(), m_separator->y());
    m_policies->setAttributedTitle(policies);
    m_policies->setFrame(QRectF(m_separator->x() + m_separator->width() + 10, m_policies->y(),
                                std::ceil(policies.size().width()) + 15, m_policies->height()));
}

void AboutPopinController::termsAction()
{
    openOrLog(QStringLiteral("UcAbout_CopyrightPolicy1_Link"));
}

void AboutPopinController::policiesAction()
{
    openOrLog(QStringLiteral("UcAbout_CopyrightPolicy2_Link"));
}
