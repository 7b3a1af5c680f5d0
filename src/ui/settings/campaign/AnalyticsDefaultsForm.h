#pragma once

#include "session/CampaignDefaults.h"

#include <memory>

class StoreManager;

// What the campaign tab's extensions page edits, without its views: whether new
// campaigns tag their links for analytics by default (or the user is asked each time)
// and the default source, medium and campaign name of the tags. Written when the page
// is left, only when something changed; any text, empty included, is accepted. Main
// thread only.
class AnalyticsDefaultsForm
{
public:
    explicit AnalyticsDefaultsForm(std::shared_ptr<StoreManager> store);

    // Reads the stored defaults again and forgets the changes.
    void load();

    bool useByDefault() const { return m_useByDefault; }
    void setUseByDefault(bool use);

    // What the fields show: the stored value; while no choice was ever stored, the
    // suggested value for an empty one; once a choice was stored, an empty value shows
    // `current` (the field keeps its text).
    QString shownSource(const QString& current) const;
    QString shownMedium(const QString& current) const;
    // The stored name, or the campaign-name merge tag when it is empty.
    QString shownName() const;

    // A field was edited.
    void noteChange() { m_needSave = true; }

    bool needSave() const { return m_needSave; }
    // When something changed: the choice and the three values the fields show written
    // (the name with its merge tags in their stored form; "Camp settings save: SUCCESS"
    // or "… FAILED" logged). False when the write failed: the session keeps the values in
    // memory and they still need saving.
    bool save(const QString& source, const QString& medium, const QString& name);

private:
    std::shared_ptr<StoreManager> m_store;
    CampaignDefaults::Analytics m_stored;
    bool m_useByDefault = false;
    bool m_needSave = false;
    bool m_writeFailed = false;
};
