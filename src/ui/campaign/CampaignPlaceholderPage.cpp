/*
 * Builds the plain white page shown in place of one that has no factory. The constructor tells the
 * base which message the page belongs to, and loadView passes the translated title to
 * placeholderView, a static builder that other code can call with its own notice and extra widget.
 */
#include "CampaignPlaceholderPage.h"

#include "CampaignPageRegistry.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"

#include <QLabel>
#include <QVBoxLayout>

CampaignPlaceholderPage::CampaignPlaceholderPage(WizardPage page, QString titleKey,
                                                 const std::shared_ptr<StoreManager>& store,
                                                 const std::shared_ptr<CampaignManager>& campaign, Screen* container)
    : CampaignRightViewController(store, campaign, container, !CampaignPageRegistry::isMessageBPage(page))
    , m_page(page)
    , m_titleKey(std::move(titleKey))
{
}

QString CampaignPlaceholderPage::sectionTitle() const
{
    // Only the key is stored, so the text is looked up at each call.
    return Strings::text(m_titleKey);
}

QWidget* CampaignPlaceholderPage::loadView()
{
    return placeholderView(sectionTitle());
}

QWidget* CampaignPlaceholderPage::placeholderView(const QString& title, QWidget* extra, const QString& notice)
{
    // Created without a parent, so the caller receives ownership; the labels belong to this view.
    auto* view = new QWidget;
    // A plain child widget does not paint its palette's background unless this is set.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(40, 40, 40, 40);
    auto* titleLabel = new StyledLabel(view);
    titleLabel->setObjectName(QStringLiteral("placeholderTitle"));
    titleLabel->setAttributedStringValue(FontManager::styledText(title, 2301));
    titleLabel->setFixedHeight(30);
    layout->addWidget(titleLabel);
    if (notice.isEmpty()) {
        auto* standard = new StyledLabel(view);
        // Both kinds of notice carry the same object name, so a search by name finds whichever was
        // built.
        standard->setObjectName(QStringLiteral("placeholderNotice"));
        standard->setAttributedStringValue(
            FontManager::styledText(Strings::text(QStringLiteral("UcCampMain_PageNotAvailable")), 225));
        standard->setFixedHeight(24);
        layout->addWidget(standard);
    } else {
        // A reason may run over several lines, and names what to do: it can be copied.
        auto* reason = new QLabel(notice, view);
        reason->setObjectName(QStringLiteral("placeholderNotice"));
        reason->setWordWrap(true);
        reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
        reason->setMaximumWidth(640);
        layout->addWidget(reason);
    }
    // Adding it to the layout makes the view its parent, so it is deleted with the view.
    if (extra)
        layout->addWidget(extra, 0, Qt::AlignLeft);
    // Takes up the spare height, which keeps the rows at the top.
    layout->addStretch(1);
    return view;
}
