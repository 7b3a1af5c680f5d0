/*
 * Drives the pages for an account's own domains: a home list and two ways of setting up a domain,
 * by delegation or by hand. m_state is the current page, and steps change members first and then
 * emit changed(). Typed names pass a check that sets a mark and a TXT value, and the saving steps
 * rely on that mark. m_busy covers a running service request; its reply holds the model through a
 * QPointer and finishes in endRequest(). Writes to the local store run beside this and report
 * failures through m_homeError.
 */
#include "DomainsSettingsModel.h"

#include "account/AccountSignIn.h"
#include "core/DateManager.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/StringDomain.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "domains/OwnDomain.h"
#include "session/AccountContext.h"
#include "session/AccountDomains.h"
#include "session/StoreManager.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr qint64 SecondsPerDay = 86400;
constexpr qint64 SoonDays = 30;
constexpr qint64 RenewalDays = 366;

const QString NameMandatory = QStringLiteral("UcSettingsDomainsOwn_DomainNameMandatory");
const QString NewDomainName = QStringLiteral("UcSettingsDomainsOwn_NewDomainName");
const QString TxtRefused = QStringLiteral("UcSettingsDomainsOwn_CheckTxtConfiguration");
const QString DelegationRefused = QStringLiteral("UcSettingsDomainsDelegate_CheckTxtConfiguration");

} // namespace

// Store and zone are read from m_context, so it must be declared before them: members are
// initialised in order of declaration. Without a context there is no store and the system's time
// zone is used. The list is not built here; reload() does that.
DomainsSettingsModel::DomainsSettingsModel(std::shared_ptr<const AccountContext> context, QDateTime now)
    : m_context(std::move(context))
    , m_store(m_context ? m_context->storeManager : nullptr)
    , m_fixedNow(std::move(now))
    , m_zone(m_context && m_context->clock ? m_context->clock->userTimeZone() : QTimeZone::systemTimeZone())
{
    m_state = homeState();
}

DomainsSettingsModel::~DomainsSettingsModel() = default;

QDateTime DomainsSettingsModel::now() const
{
    // A valid date given to the constructor stands still for good; an invalid one means the real
    // clock.
    return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTimeUtc();
}

std::shared_ptr<APIClient> DomainsSettingsModel::client() const
{
    return m_store ? m_store->apiClient() : nullptr;
}

qint64 DomainsSettingsModel::domainCredits() const
{
    return m_store ? AccountDomains::domainCredits(*m_store) : 0;
}

DomainsSettingsModel::State DomainsSettingsModel::homeState() const
{
    return domainCredits() > 0 ? HomeWithCredits : Home;
}

void DomainsSettingsModel::setState(State state)
{
    m_state = state;
    emit changed();
}

// Each set-up path goes back one page, and its first page returns to the choice between the paths.
// Typed values stay, since clearing is left to the methods that enter a path. During a request
// nothing moves.
void DomainsSettingsModel::goBack()
{
    if (m_busy)
        return;
    switch (m_state) {
    case Home:
    case HomeWithCredits:
        return;
    case DelegationSubdomain:
    case ManualDomain:
        setState(OwnDomainMode);
        return;
    case DelegationNameServers:
        setState(DelegationSubdomain);
        return;
    case ManualHosts:
        setState(ManualDomain);
        return;
    default:
        // Pages without a case of their own, such as the choice of mode and the saved pages, lead
        // home.
        goHome();
        return;
    }
}

void DomainsSettingsModel::goHome()
{
    if (m_busy)
        return;
    reload();
    setState(homeState());
}

void DomainsSettingsModel::endRequest()
{
    m_busy = false;
    emit changed();
}

// Home.

void DomainsSettingsModel::reload()
{
    buildEntries();
    // Without domains the stored choice is neither read nor written.
    if (m_store && hasDomains()) {
        const std::optional<bool> ask = AccountDomains::alwaysAsk(*m_store);
        // A choice never made is stored as not asking, off the GUI thread.
        if (!ask && !m_storingAlwaysAsk)
            storeAlwaysAsk(false, false);
        // A choice on its way stays shown.
        if (!m_storingAlwaysAsk)
            m_alwaysAsk = ask.value_or(false);
    }
    // Credits may have changed, so the home state is chosen afresh. On another page the state
    // stays, and a reload does not throw the user out of a set-up.
    if (m_state == Home || m_state == HomeWithCredits)
        m_state = homeState();
    emit changed();
}

// Rebuilds the list from the store, sorted by key, with an entry in front that has an empty key
// and no domain behind it. That entry is the default when domains exist but none matches the
// stored name. Emits nothing; the callers do.
void DomainsSettingsModel::buildEntries()
{
    const QList<std::shared_ptr<Domain>> domains =
        m_store ? AccountDomains::domains(*m_store) : QList<std::shared_ptr<Domain>>();
    const QString chosen = m_store ? AccountDomains::defaultDomain(*m_store) : QString();
    // Read once, so that all entries are judged against the same instant.
    const QDateTime current = now();
    QList<Entry> entries;
    QString chosenKey;
    for (const std::shared_ptr<Domain>& domain : domains) {
        if (!domain)
            continue;
        Entry entry;
        entry.key = domain->uid();
        entry.validity = domain->validity();
        // Compared without regard to case, so a stored "Example.com" marks "example.com".
        // chosenKey then takes the domain's own spelling, which domainNamed() needs for its exact
        // match.
        entry.isDefault = !chosen.isEmpty() && chosen.compare(domain->uid(), Qt::CaseInsensitive) == 0;
        if (entry.isDefault)
            chosenKey = entry.key;
        const QDateTime& end = domain->expiration();
        // Only a purchased domain with a valid end date gets an expiry; for others the entry keeps
        // its initial values.
        if (domain->purchased() && end.isValid()) {
            entry.expiryText = Functions::shortDateText(end, m_zone);
            // Whole days are compared, so an end 30 days and 23 hours away counts as 30 and is
            // Soon; from 31 full days on it is Later.
            if (current > end)
                entry.expiry = Expiry::Passed;
            else
                entry.expiry = current.secsTo(end) / SecondsPerDay > SoonDays ? Expiry::Later : Expiry::Soon;
        }
        entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    Entry fallback;
    fallback.validity = Domain::Valid;
    fallback.isDefault = chosenKey.isEmpty() && !entries.isEmpty();
    entries.prepend(fallback);
    const bool selectionKept = !m_selectedKey.isEmpty() && domainNamed(m_selectedKey);
    m_entries = entries;
    // The user's selection survives a rebuild while its domain is listed.
    if (!selectionKept)
        m_selectedKey = chosenKey;
}

// Asks the store afresh, so a domain removed meanwhile gives null. The empty key of the first
// entry gives null as well, and canSetDefault() tells the two apart by looking at the key.
std::shared_ptr<Domain> DomainsSettingsModel::domainNamed(const QString& key) const
{
    if (!m_store || key.isEmpty())
        return nullptr;
    for (const std::shared_ptr<Domain>& domain : AccountDomains::domains(*m_store)) {
        if (domain && domain->uid() == key)
            return domain;
    }
    return nullptr;
}

// An unknown key keeps the old selection, while the empty key is accepted and selects the first
// entry.
void DomainsSettingsModel::select(const QString& key)
{
    if (!key.isEmpty() && !domainNamed(key))
        return;
    m_selectedKey = key;
    emit changed();
}

bool DomainsSettingsModel::selectedIsDefault() const
{
    for (const Entry& entry : m_entries) {
        if (entry.key == m_selectedKey)
            return entry.isDefault;
    }
    return false;
}

bool DomainsSettingsModel::canSetDefault() const
{
    // The default already: setting it again would change nothing.
    if (!hasDomains() || selectedIsDefault())
        return false;
    const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
    // The first entry has no domain whose validity could be checked; any other choice must be a
    // listed domain that is Valid.
    return m_selectedKey.isEmpty() || (domain && domain->validity() == Domain::Valid);
}

bool DomainsSettingsModel::canRemove() const
{
    const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
    return !m_busy && domain && !domain->purchased();
}

// For purchased domains only. An Invalid one can be renewed whatever its date, a Valid one when
// its end is less than 366 whole days away in either direction, so one that ended 10 days ago
// still qualifies.
bool DomainsSettingsModel::canRenew() const
{
    const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
    if (!domain || !domain->purchased())
        return false;
    if (domain->validity() == Domain::Invalid)
        return true;
    const QDateTime& end = domain->expiration();
    return domain->validity() == Domain::Valid && end.isValid() &&
           std::abs(now().secsTo(end)) / SecondsPerDay < RenewalDays;
}

void DomainsSettingsModel::setAsDefault()
{
    if (!m_store || !canSetDefault())
        return;
    const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
    m_homeError.clear();
    // For the first entry the pointer passed is null.
    if (!AccountDomains::setDefaultDomain(*m_store, domain.get())) {
        m_homeError = QStringLiteral("UcSettingsDomainsHome_DefaultNotStored");
        m_homeErrorFile = m_store->mainMetadataFile();
    }
    // Rebuilt even after a failure, so the default mark shows what the store holds and not what
    // was asked for.
    buildEntries();
    emit changed();
}

void DomainsSettingsModel::domainsStored(bool stored)
{
    const QString notStored = QStringLiteral("UcSettingsDomainsHome_DomainsNotStored");
    // Goes on only when the outcome changes what is shown. A success clears this method's own
    // error and leaves a different one standing; a failure sets the error unless it is already
    // there.
    if (stored == (m_homeError != notStored))
        return;
    m_homeError = stored ? QString() : notStored;
    m_homeErrorFile = stored ? QString() : AccountSignIn::storeFilePathForLoginId(m_store->loginId());
    emit changed();
}

QString DomainsSettingsModel::homeErrorText() const
{
    if (m_homeError.isEmpty())
        return QString();
    // These two errors concern a failed write and name the file; m_homeErrorFile is used only for
    // them.
    const bool ofAFile = m_homeError == QStringLiteral("UcSettingsDomainsHome_DefaultNotStored") ||
                         m_homeError == QStringLiteral("UcSettingsDomainsHome_DomainsNotStored");
    return ofAFile ? StorageFailure::failureText(m_homeError, {}, m_homeErrorFile) : Strings::text(m_homeError);
}

void DomainsSettingsModel::setAlwaysAsk(bool ask)
{
    if (!m_store)
        return;
    // Shown at once; a choice made while another is on its way follows it.
    const bool previous = m_alwaysAsk;
    m_alwaysAsk = ask;
    m_homeError.clear();
    emit changed();
    // While a write is running only the latest choice is kept, and those in between are dropped.
    if (m_storingAlwaysAsk)
        m_waitingAlwaysAsk = ask;
    else
        storeAlwaysAsk(ask, previous);
}

// Runs one write at a time and starts the next from its own callback. It needs a store, which
// reload() and setAlwaysAsk() test for first.
void DomainsSettingsModel::storeAlwaysAsk(bool ask, bool previous)
{
    m_storingAlwaysAsk = true;
    // The reply may come after the model is gone; the pointer is then null and the callback
    // returns.
    const QPointer<DomainsSettingsModel> self(this);
    AccountDomains::setAlwaysAskLater(*m_store, ask, [self, ask, previous](bool stored) {
        if (!self)
            return;
        self->m_storingAlwaysAsk = false;
        if (!stored) {
            // A refused choice leaves the box as stored, and says so beside it.
            self->m_waitingAlwaysAsk.reset();
            self->m_alwaysAsk = previous;
            self->m_homeError = QStringLiteral("UcSettingsDomainsHome_AlwaysAskFailed");
            emit self->changed();
            return;
        }
        // The slot is emptied before the next write starts. Say "on" is being stored: a click to
        // off and back leaves "on" waiting, which equals ask and needs no write; a single click to
        // off starts a write with "on" as the value to fall back to.
        if (const std::optional<bool> waiting = std::exchange(self->m_waitingAlwaysAsk, std::nullopt);
            waiting && *waiting != ask)
            self->storeAlwaysAsk(*waiting, ask);
    });
}

void DomainsSettingsModel::removeSelected()
{
    const std::shared_ptr<APIClient> api = client();
    const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
    // canRemove() also ensures that the domain is not null and that no request is running.
    if (!api || !canRemove())
        return;
    m_busy = true;
    emit changed();
    const QPointer<DomainsSettingsModel> self(this);
    // Copied now, because the selection may change before the reply arrives.
    const QString uid = domain->uid();
    OwnDomain::remove(*api, m_store->accountId(), m_store->loginId(), uid, [self, uid](bool accepted) {
        if (!self)
            return;
        if (accepted) {
            // The service has already accepted the removal, so a failure of the local write is
            // only shown through domainsStored() and does not hold up the end of the request.
            AccountDomains::removeLater(*self->m_store, uid, [self](bool stored) {
                if (self)
                    self->domainsStored(stored);
            });
            // Cleared before the rebuild, which then moves the selection to the default.
            self->m_selectedKey.clear();
            self->buildEntries();
        }
        self->endRequest();
    });
}

// Own domain.

void DomainsSettingsModel::chooseOwnDomain()
{
    // The labels are cleared here and not in goToHosts(), so they last when the user goes back to
    // the domain page and forward again.
    m_trackingLabel.clear();
    m_imageLabel.clear();
    m_trackingError.clear();
    m_imageError.clear();
    setState(OwnDomainMode);
}

void DomainsSettingsModel::pickDelegation()
{
    m_subdomain.clear();
    m_subdomainMark = Mark::None;
    m_subdomainError.clear();
    m_delegationName.clear();
    m_delegationParent.clear();
    m_delegationLabel.clear();
    // Both ways of set-up share m_txt, so each clears it on entry and a value from the other path
    // cannot show up.
    m_txt.clear();
    m_delegationError.clear();
    setState(DelegationSubdomain);
}

void DomainsSettingsModel::pickManual()
{
    m_manualText.clear();
    m_manualDomain.clear();
    m_manualMark = Mark::None;
    m_manualError.clear();
    m_txt.clear();
    setState(ManualDomain);
}

// Delegation.

void DomainsSettingsModel::setSubdomain(const QString& text)
{
    m_subdomain = text;
    // An edit withdraws the last check: without the Accepted mark, saveDelegation() refuses until
    // the new text has been checked.
    m_subdomainMark = Mark::None;
    m_subdomainError.clear();
    m_txt.clear();
    emit changed();
}

// Gives two separate verdicts: a name that is not well formed gets an error text, one that is
// merely not accepted gets only the Refused mark. The checked text is kept in m_delegationName,
// which is what gets sent. The TXT value is made from the first label, whereas the manual path
// uses the whole domain.
void DomainsSettingsModel::checkSubdomain()
{
    m_txt.clear();
    m_delegationName = m_subdomain;
    const OwnDomain::Subdomain found = OwnDomain::checkSubdomain(m_subdomain);
    m_subdomainError = found.wellFormed ? QString() : NameMandatory;
    m_subdomainMark = found.accepted ? Mark::Accepted : Mark::Refused;
    m_delegationLabel = found.firstLabel;
    m_delegationParent = found.parent;
    if (found.accepted && m_store)
        m_txt = OwnDomain::txtValue(m_store->accountId(), found.firstLabel);
    emit changed();
}

QString DomainsSettingsModel::delegationTxtRecord() const
{
    return m_subdomainMark == Mark::Accepted ? OwnDomain::txtRecord(m_delegationParent, m_txt) : QString();
}

void DomainsSettingsModel::goToNameServers()
{
    if (!canGoToNameServers())
        return;
    m_delegationError.clear();
    setState(DelegationNameServers);
}

QString DomainsSettingsModel::nameServerRecords() const
{
    return m_delegationLabel.isEmpty() ? QString() : OwnDomain::nameServerRecords(m_delegationLabel);
}

// Dereferences m_store, so call it only after client() has returned a client, which implies a
// store.
OwnDomain::Owner DomainsSettingsModel::owner() const
{
    return {m_store->accountId(), m_store->loginId(), m_store->store().licenseId.value_or(QString())};
}

void DomainsSettingsModel::saveDelegation()
{
    const std::shared_ptr<APIClient> api = client();
    if (!api || m_busy || m_subdomainMark != Mark::Accepted)
        return;
    m_busy = true;
    m_delegationError.clear();
    emit changed();
    const QPointer<DomainsSettingsModel> self(this);
    OwnDomain::delegate(api, owner(), m_delegationName, [self](const OwnDomain::Outcome& outcome) {
        if (!self)
            return;
        // The error is set before ended(), whose changed() then announces the error and the end of
        // the request together.
        if (outcome.step == OwnDomain::Outcome::TxtRefused)
            self->m_delegationError = TxtRefused;
        else if (outcome.step == OwnDomain::Outcome::DelegationRefused ||
                 outcome.step == OwnDomain::Outcome::NameRefused)
            self->m_delegationError = DelegationRefused;
        self->ended(outcome, DelegationSaved);
    });
}

// Common end of both ways of saving, with next as the page for success. The state is written
// directly instead of through setState(), because endRequest() emits changed() once all members
// agree.
void DomainsSettingsModel::ended(const OwnDomain::Outcome& outcome, State next)
{
    // A failed save shows nothing: the controls come back and the user may retry.
    if (outcome.step == OwnDomain::Outcome::Saved && outcome.domain) {
        // The service holds the domain: it is listed at once, whatever this computer's
        // record of it becomes.
        const QPointer<DomainsSettingsModel> self(this);
        AccountDomains::addLater(*m_store, outcome.domain, [self](bool stored) {
            if (self)
                self->domainsStored(stored);
        });
        // Back home, the list shows the new domain.
        m_selectedKey = outcome.domain->uid();
        // Comes after addLater() and the new selection, since it reads the store's list and keeps
        // a selection only if its domain is there.
        buildEntries();
        m_state = next;
    }
    endRequest();
}

// Manual set-up.

void DomainsSettingsModel::setManualDomain(const QString& text)
{
    m_manualText = text;
    m_manualMark = Mark::None;
    m_manualError.clear();
    m_txt.clear();
    emit changed();
}

void DomainsSettingsModel::checkManualDomain()
{
    // Hosts, TXT record and save all use this checked copy; later typing changes only m_manualText
    // and takes the mark away.
    m_manualDomain = m_manualText;
    const bool valid = StringDomain::validateDomainField(m_manualDomain);
    m_manualError = valid ? QString() : NameMandatory;
    m_manualMark = valid ? Mark::Accepted : Mark::Refused;
    m_txt = valid && m_store ? OwnDomain::txtValue(m_store->accountId(), m_manualDomain) : QString();
    emit changed();
}

QString DomainsSettingsModel::manualTxtRecord() const
{
    return m_manualMark == Mark::Accepted ? OwnDomain::txtRecord(m_manualDomain, m_txt) : QString();
}

void DomainsSettingsModel::goToHosts()
{
    if (!canGoToHosts())
        return;
    // Until editing in a field has ended, typing does not refresh that field's error.
    m_trackingChecked = false;
    m_imageChecked = false;
    m_manualTxtError.clear();
    m_badConfiguration = false;
    m_badConfigurationReason.clear();
    setState(ManualHosts);
}

// "track" and "example.com" give "track.example.com". An empty label gives ".example.com";
// canCheckHosts() tests for empty labels separately.
QString DomainsSettingsModel::trackingHost() const
{
    return m_trackingLabel + QLatin1Char('.') + m_manualDomain;
}

QString DomainsSettingsModel::imageHost() const
{
    return m_imageLabel + QLatin1Char('.') + m_manualDomain;
}

void DomainsSettingsModel::setTrackingLabel(const QString& text)
{
    m_trackingLabel = text;
    refreshCheckedHosts();
    emit changed();
}

void DomainsSettingsModel::setImageLabel(const QString& text)
{
    m_imageLabel = text;
    refreshCheckedHosts();
    emit changed();
}

// The first end of editing switches checking on for this field. From then on the setters refresh
// the error at each change, so later calls have nothing to do.
void DomainsSettingsModel::trackingEditingEnded()
{
    if (m_trackingChecked)
        return;
    m_trackingChecked = true;
    refreshTrackingError();
    emit changed();
}

void DomainsSettingsModel::imageEditingEnded()
{
    if (m_imageChecked)
        return;
    m_imageChecked = true;
    refreshImageError();
    emit changed();
}

void DomainsSettingsModel::refreshCheckedHosts()
{
    // The two hosts must differ: a change of one may end or start the other's error.
    if (m_trackingChecked)
        refreshTrackingError();
    if (m_imageChecked)
        refreshImageError();
}

// Equality is tested first, so two empty labels give NewDomainName rather than NameMandatory.
void DomainsSettingsModel::refreshTrackingError()
{
    const bool same = m_trackingLabel == m_imageLabel;
    m_trackingError = same                                                ? NewDomainName
                      : StringDomain::validateDomainField(trackingHost()) ? QString()
                                                                          : NameMandatory;
}

void DomainsSettingsModel::refreshImageError()
{
    const bool same = m_trackingLabel == m_imageLabel;
    m_imageError = same ? NewDomainName : StringDomain::validateDomainField(imageHost()) ? QString() : NameMandatory;
}

// Applies the rules afresh instead of reading the error members, which are not refreshed until
// editing has ended.
bool DomainsSettingsModel::canCheckHosts() const
{
    return !m_busy && !m_trackingLabel.isEmpty() && !m_imageLabel.isEmpty() &&
           StringDomain::validateDomainField(trackingHost()) && StringDomain::validateDomainField(imageHost()) &&
           trackingHost() != imageHost();
}

void DomainsSettingsModel::checkAndSave()
{
    const std::shared_ptr<APIClient> api = client();
    // The domain's mark is tested as well, because canCheckHosts() looks only at the hosts and at
    // m_busy.
    if (!api || !canCheckHosts() || m_manualMark != Mark::Accepted)
        return;
    m_busy = true;
    m_manualTxtError.clear();
    m_badConfiguration = false;
    m_badConfigurationReason.clear();
    emit changed();
    const QPointer<DomainsSettingsModel> self(this);
    OwnDomain::configureByHand(api, owner(), m_manualDomain, trackingHost(), imageHost(),
                               [self](const OwnDomain::Outcome& outcome) {
                                   if (!self)
                                       return;
                                   if (outcome.step == OwnDomain::Outcome::TxtRefused) {
                                       self->m_manualTxtError = TxtRefused;
                                   } else if (outcome.step == OwnDomain::Outcome::BadConfiguration ||
                                              outcome.step == OwnDomain::Outcome::NameRefused) {
                                       // A refused name is reported like a bad configuration, as a
                                       // flag with the outcome's reason key beside it.
                                       self->m_badConfiguration = true;
                                       self->m_badConfigurationReason = outcome.reasonKey;
                                   }
                                   self->ended(outcome, ManualSaved);
                               });
}
