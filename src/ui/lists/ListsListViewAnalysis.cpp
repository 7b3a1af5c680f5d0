// The analysis of a list's addresses from its contacts screen: the popin, the analyser
// run on a worker over a copy of the include grid's rows, and the rejected contacts
// moved to the exclude grid once it ends.
#include "ContactsGridMove.h"
#include "ListsListTableFilter.h"
#include "ListsListViewController.h"
#include "ManagerAnalyseListPopinController.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "lists/CheckListManager.h"
#include "lists/ListsAnalyseList.h"

#include <QPushButton>

namespace {

// Why the mail servers could not be checked, in the person's words, and how many
// contacts were set aside for their domain all the same; empty when they were checked.
QString doubtText(AddressAnalysis::ResolverDoubt doubt, int contactsSetAside)
{
    QString why;
    switch (doubt) {
    case AddressAnalysis::ResolverDoubt::None:
        return {};
    case AddressAnalysis::ResolverDoubt::NoAnswer:
        why = Strings::text(QStringLiteral("UcListContactsAnalyse_ResolverNoAnswer"));
        break;
    case AddressAnalysis::ResolverDoubt::DeniesKnownDomains:
        why = Strings::text(QStringLiteral("UcListContactsAnalyse_ResolverDeniesKnownDomains"));
        break;
    }
    return ManagerAnalyseListPopinController::doubtSentence(why, contactsSetAside);
}

} // namespace

void ListsListViewController::actionAnalyseEmail()
{
    if (!m_showPopin)
        return;
    m_analysePopin = PopinContentController::create<ManagerAnalyseListPopinController>();
    m_analysePopin->setDelegate(this);
    m_showPopin(m_analysePopin);
}

void ListsListViewController::showAnalyseEmailsPopin()
{
    if (!m_showPopin || !m_proposeAnalysis || !m_proposeAnalysis())
        return;
    m_analysePopin = PopinContentController::create<ManagerAnalyseListPopinController>();
    m_analysePopin->setShowDoNotAskAgain(true);
    m_analysePopin->setDelegate(this);
    m_showPopin(m_analysePopin);
}

void ListsListViewController::analyseDuplicates(bool duplicates, bool syntaxes, bool domains)
{
    // The rows are copied here, on the main thread, and analysed on a worker against the
    // account's check lists as a campaign's analysis reads them; the worker hands its
    // progress back without waiting.
    const std::shared_ptr<bool> alive = m_alive;
    if (!*alive)
        return;
    auto grid = std::make_shared<ListAnalysisGrid>();
    grid->checkList = m_domainCheckList ? m_domainCheckList : &CheckListManager::instance();
    includeModel()->settleRowIndexes(); // the rows are read on a worker
    grid->tableAllContent = includeModel()->tableAllContent();
    grid->tableContent = includeModel()->tableContent();
    const auto analyser = std::make_shared<ListsAnalyseList>(*grid);
    m_analyser = analyser;
    const std::weak_ptr<ManagerAnalyseListPopinController> popin = m_analysePopin;
    runInBackground([this, alive, popin, grid, analyser, duplicates, syntaxes, domains] {
        int counts[3] = {0, 0, 0};
        analyser->setDelegate([&counts, popin, alive](int duplicated, int syntax, int domain, float progress) {
            counts[0] = duplicated;
            counts[1] = syntax;
            counts[2] = domain;
            // The end is told once the rejected contacts are handed over.
            if (progress >= 2.0f)
                return;
            runOnMainThreadAsync([popin, alive, duplicated, syntax, domain, progress] {
                if (const auto shown = popin.lock(); shown && *alive)
                    shown->progressAnalyse(duplicated, syntax, domain, progress);
            });
        });
        analyser->analyseDuplicates(duplicates, syntaxes, domains);
        const int domainNames = analyser->engine().counts().domainNames;
        const AddressAnalysis::ResolverDoubt doubt = analyser->engine().resolverDoubt();
        runOnMainThreadAsync([this, alive, popin, grid, analyser, counts0 = counts[0], counts1 = counts[1],
                              counts2 = counts[2], domainNames, doubt] {
            if (!*alive)
                return;
            if (m_analyser == analyser)
                m_analyser.reset();
            m_rejected = grid->contactsToExclude;
            m_lastAnalysisDoubt = doubtText(doubt, counts2);
            if (const auto shown = popin.lock()) {
                shown->progressAnalyse(counts0, counts1, counts2, 2.0f);
                shown->showDomainOutcome(domainNames, counts2, m_lastAnalysisDoubt);
            } else {
                analyseFinishNeedTableViewRefresh();
            }
        });
    });
}

void ListsListViewController::didCancelAnalyseList()
{
    if (m_analyser)
        m_analyser->setStopAnalyse(true);
}

void ListsListViewController::analyseFinishNeedTableViewRefresh()
{
    const Contacts rejected = std::exchange(m_rejected, {});
    if (!rejected.isEmpty())
        excludeContacts(rejected);
}

void ListsListViewController::excludeContacts(const Contacts& rejected, std::function<void()> done)
{
    // Worked out off the main thread; the counts follow once both grids show it.
    m_gridMove->move(includeModel(), rejected, [this, done = std::move(done)](const Contacts&) {
        m_showExcludeGrid = excludeModel()->countContacts() > 0;
        m_exclude->filter()->updateCriterions();
        // A filtering worked out from the rows before the move would bring them back.
        if (m_include->filter()->isFiltering())
            m_include->filter()->updateCriterions();
        updateSwitchTableViewButton();
        updateSelectionTitles();
        if (done)
            done();
    });
}

void ListsListViewController::showExclude()
{
    openExcludeTableView();
}

void ListsListViewController::doNotAskedAnalyseRecipients(bool doNotAsk)
{
    if (m_storeDoNotAskAnalysis)
        m_storeDoNotAskAnalysis(doNotAsk);
}
