/*
 * Keeps the gallery's state and announces its changes by signals, with two sources behind one
 * mode: saved templates rebuilt from their metadata, and a catalogue list kept after its first
 * success. A load that has its list ends in setContent, which resets the thumbnail records, so
 * fillThumbnails has to be called again. That call queues the pictures it lacks;
 * startWaitingThumbnails moves entries from the queue to the in-flight list, and thumbnailEnded
 * frees a place and starts the next. Downloads are tracked by template and turned into an index
 * when a signal is sent, as the list shown may have changed meanwhile.
 */
#include "TemplateGalleryModel.h"

#include "campaigns/templates/Template.h"
#include "campaigns/templates/TemplateManager.h"
#include "core/FilePath.h"
#include "core/Log.h"

#include <QFileInfo>

#include <algorithm>

// Told by each template whose thumbnail it fetches; the model may be gone by then.
class TemplateGalleryModel::ThumbnailWatch : public TemplatePreviewDelegate
{
public:
    explicit ThumbnailWatch(TemplateGalleryModel* model)
        : m_model(model)
    {
    }
    void forget() { m_model = nullptr; }
    void didFinishLoadingThumbnail(Template& entry) override
    {
        if (m_model)
            m_model->thumbnailEnded(entry);
    }

private:
    TemplateGalleryModel* m_model;
};

TemplateGalleryModel::TemplateGalleryModel(TemplateAccount account, int context, QObject* parent)
    : QObject(parent)
    , m_account(std::move(account))
    , m_context(context)
    , m_watch(std::make_shared<ThumbnailWatch>(this))
    , m_alive(std::make_shared<bool>(true))
    , m_fetchCatalogue(TemplateCatalogue::fetch)
    , m_fetchThumbnail([](Template& entry) { entry.loadWebThumbnail(); })
{
    // A campaign's gallery of an account without any saved template (those in the
    // recycle bin count) offers the online ones only.
    if (m_context == InCampaign && TemplateManager::templatesCountForAccountID(m_account.accountID) == 0) {
        m_offersUserTemplates = false;
        m_mode = OnlineTemplates;
    }
}

TemplateGalleryModel::~TemplateGalleryModel()
{
    // Answers may outlast the model: a template busy telling the watch may still hold it, and the
    // catalogue's callbacks test whether m_alive has expired, which happens once the member is
    // destroyed.
    m_watch->forget();
    *m_alive = false;
}

void TemplateGalleryModel::setMode(int mode)
{
    if (mode != UserTemplates && mode != OnlineTemplates)
        return;
    // Once the user source is withdrawn, this keeps the mode from going back to it.
    if (mode == UserTemplates && !m_offersUserTemplates)
        return;
    m_mode = mode;
}

TemplateGalleryModel::Templates TemplateGalleryModel::shownTemplates() const
{
    if (m_mode == UserTemplates)
        return m_userTemplates;
    // A missing list and an empty catalogue look the same here; webTemplates tells them apart.
    return m_webTemplates.value_or(Templates());
}

void TemplateGalleryModel::load()
{
    if (m_mode == OnlineTemplates) {
        // The optional marks a missing answer, so a catalogue that came back with 0 templates is
        // not asked for again.
        if (m_webTemplates) {
            setContent();
            return;
        }
        if (m_loadingCatalogue)
            return;
        // Set before the signal and the request: a slot that calls load again stops at the test
        // above, and a fetcher that answers at once finds the flag to clear.
        m_loadingCatalogue = true;
        // A new catalogue: the thumbnails still waiting belong to the old content.
        m_waiting.clear();
        emit loadingChanged(true);
        const std::weak_ptr<bool> alive = m_alive;
        m_fetchCatalogue(
            m_account,
            [this, alive](const Templates& templates) {
                if (alive.expired())
                    return;
                QV_LOG_DEBUG("loaded : %1", templates.size());
                // State is stored before the signals so that their slots read a finished load. If
                // the user source was chosen meanwhile, the list is kept for a later load.
                m_loadingCatalogue = false;
                m_webTemplates = templates;
                emit loadingChanged(false);
                if (m_mode == OnlineTemplates)
                    setContent();
            },
            [this, alive](const Error& error) {
                if (alive.expired())
                    return;
                QV_LOG_DEBUG("load failed");
                m_loadingCatalogue = false;
                emit loadingChanged(false);
                emit catalogueFailed(error.description());
            });
        return;
    }
    loadUserTemplates();
    if (m_context == InCampaign && m_userTemplates.isEmpty()) {
        m_offersUserTemplates = false;
        m_mode = OnlineTemplates;
        // The mode is online now, so this second call takes the branch above and cannot come back
        // here.
        load();
        return;
    }
    setContent();
}

void TemplateGalleryModel::loadUserTemplates()
{
    m_userTemplates.clear();
    for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(m_account.accountID)) {
        // The constructor's count includes the recycle bin, so this filter may leave nothing of a
        // count above 0.
        if (!metadata || metadata->IsInRecycleBin())
            continue;
        if (std::shared_ptr<Template> entry = Template::withMetadata(metadata)) {
            entry->templateKind = Template::Saved;
            m_userTemplates.append(entry);
        }
    }
}

void TemplateGalleryModel::setContent()
{
    // The cache follows a data folder moved since the last content.
    Template::renewHomeDirectoryPath();
    // Index 2 may now mean another template, so the filled indexes start over. m_inFlight is left
    // alone: those downloads still run and count towards the limit.
    m_filled.clear();
    m_waiting.clear();
    emit contentChanged();
}

bool TemplateGalleryModel::needToSetImage(int index)
{
    if (m_filled.contains(index))
        return false;
    m_filled.insert(index);
    return true;
}

void TemplateGalleryModel::fillThumbnails(const QList<int>& visibleIndexes)
{
    // This copy keeps the entries alive and in order should a slot of thumbnailReady change the
    // content during the loop.
    const Templates shown = shownTemplates();
    for (const int index : visibleIndexes) {
        // The range is tested first because needToSetImage marks the index as filled.
        if (index < 0 || index >= shown.size() || !needToSetImage(index))
            continue;
        const std::shared_ptr<Template>& entry = shown.at(index);
        if (entry->templateKind == Template::Saved || !entry->templateThumbnail().isEmpty()) {
            emit thumbnailReady(index);
            continue;
        }
        // No picture of the current version: the folder of the older ones goes.
        const QString directory = entry->thumbnailWebCacheDirectory();
        if (!directory.isEmpty() && QFileInfo::exists(directory))
            FilePath::removeFolderTree(directory);
        // An entry may still be downloading from before a change of content; its end finds the
        // item through indexOf, so no second request is queued.
        if (!m_inFlight.contains(entry) && !m_waiting.contains(entry))
            m_waiting.append(entry);
    }
    startWaitingThumbnails();
}

void TemplateGalleryModel::startWaitingThumbnails()
{
    // With 10 entries waiting and a limit of 4, four start and six wait, then one starts per end.
    // An entry is listed and given its delegate before the fetch, because an end reported at once
    // must find it in m_inFlight.
    while (m_inFlight.size() < kMaxThumbnailRequests && !m_waiting.isEmpty()) {
        const std::shared_ptr<Template> entry = m_waiting.takeFirst();
        m_inFlight.append(entry);
        entry->previewDelegate = m_watch;
        const int index = indexOf(*entry);
        if (index >= 0)
            emit thumbnailLoading(index, true);
        m_fetchThumbnail(*entry);
    }
}

void TemplateGalleryModel::thumbnailEnded(Template& entry)
{
    const auto found = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                    [&entry](const std::shared_ptr<Template>& held) { return held.get() == &entry; });
    // An end told twice, or for a template not requested here, must not free a place.
    if (found == m_inFlight.end())
        return;
    // Held until the end of the turn: the signals below may drop the content.
    const std::shared_ptr<Template> kept = *found;
    // Removed before the signals, so a slot that asks for more thumbnails finds the place free.
    m_inFlight.erase(found);
    const int index = indexOf(entry);
    if (index >= 0) {
        emit thumbnailLoading(index, false);
        emit thumbnailReady(index);
    }
    startWaitingThumbnails();
}

int TemplateGalleryModel::indexOf(const Template& entry) const
{
    const Templates shown = shownTemplates();
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i).get() == &entry)
            return i;
    }
    return -1;
}

QStringList TemplateGalleryModel::otherTemplateNames(const Template& entry) const
{
    QStringList names;
    for (const auto& other : m_userTemplates) {
        // After a reload the caller may hold an older object of the same template, so equal
        // metadata paths count as the same one too.
        const bool same = other.get() == &entry ||
                          (other->metadata && entry.metadata && other->metadata->path() == entry.metadata->path());
        if (!same)
            names.append(other->name);
    }
    return names;
}

QString TemplateGalleryModel::renameError(const Template& entry, const QString& name) const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Template_Name_Mandatory");
    // Outer blanks and case do not make a name new: " Spring " is refused when another template is
    // called "spring".
    for (const QString& other : otherTemplateNames(entry)) {
        if (other.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Template_Exists");
    }
    return QString();
}

bool TemplateGalleryModel::rename(Template& entry, const QString& name, QString* errorKey)
{
    QString refused = entry.metadata ? renameError(entry, name) : QStringLiteral("Template_Name_Mandatory");
    if (refused.isEmpty()) {
        Error error;
        if (!TemplateManager::renameTemplate(*entry.metadata, name.trimmed(), &error)) {
            QV_LOG_ERROR("The template could not be renamed: %1", error.description());
            refused = QStringLiteral("UcTemplateRename_Failed");
        }
    }
    if (errorKey)
        *errorKey = refused;
    // The reload drops a list that may hold the last reference to entry, so entry is not used
    // after it.
    if (m_mode == UserTemplates && refused.isEmpty())
        load();
    return refused.isEmpty();
}

void TemplateGalleryModel::remove(const Template& entry)
{
    if (!entry.metadata)
        return;
    TemplateManager::deleteTemplate(*entry.metadata);
    if (m_mode == UserTemplates)
        load();
}
