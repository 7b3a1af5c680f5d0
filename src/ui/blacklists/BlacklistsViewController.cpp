#include "BlacklistsViewController.h"

#include "BlacklistEntriesScreenModel.h"
#include "BlacklistsTableModel.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "lists/BlacklistMetadata.h"
#include "ui/screen/Navigator.h"

#include <QLabel>
#include <QVBoxLayout>

BlacklistsViewController::BlacklistsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                                   QObject* parent)
    : Screen(navigator, parent)
    , m_context(std::move(context))
    , m_model(std::make_unique<BlacklistsTableModel>(m_context))
{
}

BlacklistsViewController::~BlacklistsViewController() = default;

QString BlacklistsViewController::title() const
{
    return Strings::text(QStringLiteral("UcBreadCrumb_BlackList"));
}

QString BlacklistsViewController::backButtonCaption() const
{
    return Strings::text(QStringLiteral("UcBlacklistEntries_Backward"));
}

QWidget* BlacklistsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("blacklistsScreen"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 16);
    m_table = new BlacklistsTableViewController(m_model.get(), navigator(), view);
    m_table->setDelegateBlacklists(this);
    layout->addWidget(m_table);
    QV_LOG_DEBUG("Blacklists screen initialized");
    return view;
}

void BlacklistsViewController::viewWillAppear()
{
    Screen::viewWillAppear();
    view();
    m_model->load();
}

void BlacklistsViewController::goToBlackListViewController(int row)
{
    const BlacklistsRow entry = m_model->row(row);
    if (!entry.blacklist || !navigator() || !m_model->canOpen(row))
        return;
    QV_LOG_INFO("[NAV] Show Unsubscribers/Complaints (ID = %1)", entry.getID());
    // Edits handed back and not saved yet are shown again rather than read anew.
    std::shared_ptr<BlacklistEntriesScreenModel> entries;
    for (const auto& kept : std::as_const(m_blacklistsToSave)) {
        if (kept->blacklistMetadata() && kept->blacklistMetadata()->getID() == entry.getID())
            entries = kept;
    }
    if (entries)
        m_blacklistsToSave.removeAll(entries);
    else
        entries = std::make_shared<BlacklistEntriesScreenModel>(m_context, entry.blacklist);
    auto screen = std::make_shared<BlacklistsUnsubscriberAndComplaintViewController>(*navigator(), m_context, entries);
    screen->setDelegate(
        std::static_pointer_cast<BlacklistsUnsubscriberAndComplaintViewControllerDelegate>(shared_from_this()));
    navigator()->push(screen, true);
}

void BlacklistsViewController::saveBlacklist(const std::shared_ptr<BlacklistMetadata>& blacklist,
                                             const std::shared_ptr<BlacklistEntriesScreenModel>& entries)
{
    if (!entries || m_blacklistsToSave.contains(entries))
        return;
    // Kept in memory until the save of blacklists writes them.
    m_blacklistsToSave.append(entries);
    QV_LOG_DEBUG("Blacklist %1 handed back with its edits", blacklist ? blacklist->getID() : QString());
    if (m_table)
        m_model->load();
}
