/*
 * Loads the analytics defaults, picks the texts to show for them and writes them back when
 * something needs saving.
 */
#include "AnalyticsDefaultsForm.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "html/SystemMergeTag.h"

namespace {

// A stored value wins. If it is empty, the suggestion appears only while no choice was ever
// stored; afterwards the current text stays, so a deliberately emptied source isn't filled again.
QString shown(const QString& stored, bool everChosen, const char* suggestionKey, const QString& current)
{
    if (!stored.isEmpty())
        return stored;
    return everChosen ? current : Strings::text(QLatin1String(suggestionKey));
}

} // namespace

AnalyticsDefaultsForm::AnalyticsDefaultsForm(std::shared_ptr<StoreManager> store)
    : m_store(std::move(store))
{
    load();
}

void AnalyticsDefaultsForm::load()
{
    m_stored = CampaignDefaults::analytics(m_store);
    m_useByDefault = m_stored.activated.value_or(false);
    // Values whose write failed are still to save, whatever is shown since.
    m_needSave = m_writeFailed;
}

void AnalyticsDefaultsForm::setUseByDefault(bool use)
{
    m_useByDefault = use;
    m_needSave = true;
}

QString AnalyticsDefaultsForm::shownSource(const QString& current) const
{
    return shown(m_stored.source, m_stored.activated.has_value(), "Configuration_GoogleAnalyticsSource", current);
}

QString AnalyticsDefaultsForm::shownMedium(const QString& current) const
{
    return shown(m_stored.medium, m_stored.activated.has_value(), "Configuration_GoogleAnalyticsMedium", current);
}

QString AnalyticsDefaultsForm::shownName() const
{
    return m_stored.name.isEmpty() ? SystemMergeTag::campaignNameTag() : m_stored.name;
}

// Returns true without writing when nothing needs saving.
bool AnalyticsDefaultsForm::save(const QString& source, const QString& medium, const QString& name)
{
    if (!m_needSave)
        return true;
    // From here activated has a value, even when it is false, so shownSource() and shownMedium()
    // stop offering suggestions.
    m_stored = {m_useByDefault, source, medium, name};
    CampaignDefaults::putAnalytics(m_store, m_stored);
    if (!CampaignDefaults::write(m_store)) {
        QV_LOG_ERROR("Camp settings save: FAILED");
        // Keeps m_needSave set through a later load(), so the next save() tries again, with the
        // texts it is given then.
        m_writeFailed = true;
        return false;
    }
    m_needSave = m_writeFailed = false;
    QV_LOG_DEBUG("Camp settings save: SUCCESS");
    return true;
}
