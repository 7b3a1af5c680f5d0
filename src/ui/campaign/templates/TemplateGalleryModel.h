#pragma once

#include "campaigns/templates/TemplateAccount.h"
#include "campaigns/templates/TemplateCatalogue.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Template;

// What the template gallery shows, without its widgets: the account's saved templates
// and the online catalogue, which source is shown, and the thumbnails of the items.
//
// The catalogue is asked once and its list kept while the gallery lives; a failed
// request keeps no list, so the next load asks again. Thumbnails are fetched only for
// the items that are on screen, each once per content, at most kMaxThumbnailRequests
// at a time: the others wait their turn. Online thumbnails are cached on disk per
// template version (see Template). Main thread only.
class TemplateGalleryModel : public QObject
{
    Q_OBJECT

public:
    enum Mode
    {
        UserTemplates = 0,
        OnlineTemplates = 1
    };
    enum Context
    {
        Standalone = 0,
        InCampaign = 1
    };
    static constexpr int kMaxThumbnailRequests = 4;

    using Templates = QList<std::shared_ptr<Template>>;
    // Asks for the catalogue; the default is TemplateCatalogue::fetch.
    using CatalogueFetcher = std::function<void(const TemplateAccount& account, TemplateCatalogue::Success success,
                                                TemplateCatalogue::Failure failure)>;
    // Starts the download of an online thumbnail; the default is the template's own
    // (loadWebThumbnail), which tells the template's preview delegate at its end.
    using ThumbnailFetcher = std::function<void(Template& entry)>;

    TemplateGalleryModel(TemplateAccount account, int context, QObject* parent = nullptr);
    ~TemplateGalleryModel() override;

    void setCatalogueFetcher(CatalogueFetcher fetcher) { m_fetchCatalogue = std::move(fetcher); }
    void setThumbnailFetcher(ThumbnailFetcher fetcher) { m_fetchThumbnail = std::move(fetcher); }

    const TemplateAccount& account() const { return m_account; }
    int context() const { return m_context; }
    int mode() const { return m_mode; }
    // Changes the source shown; load shows it.
    void setMode(int mode);

    // Shows the current source: the saved templates read again from disk (the recycle
    // bin left out), or the online list, asked for when there is none yet. In a
    // campaign, a user source without any template turns to the online one.
    void load();
    bool isLoadingCatalogue() const { return m_loadingCatalogue; }

    const Templates& userTemplates() const { return m_userTemplates; }
    const std::optional<Templates>& webTemplates() const { return m_webTemplates; }
    // The templates of the current source (none while the catalogue is awaited).
    Templates shownTemplates() const;
    // Whether the user source is offered: not in a campaign whose account has no saved
    // template (from the start, or once its saved ones were all found in the recycle bin).
    bool offersUserTemplates() const { return m_offersUserTemplates; }

    // The items of the shown source whose frames are on screen: each gets its
    // thumbnail the first time it is asked for (thumbnailReady), from memory or the
    // disk cache at once, else downloaded in turn.
    void fillThumbnails(const QList<int>& visibleIndexes);
    bool needToSetImage(int index);
    int thumbnailsInFlight() const { return int(m_inFlight.size()); }
    int thumbnailsWaiting() const { return int(m_waiting.size()); }

    // The key of the interface text that refuses the new name, empty when it may be
    // given: not blank, and no other saved template of that name (without regard to case).
    QString renameError(const Template& entry, const QString& name) const;
    // The other saved templates' names, for the rename field.
    QStringList otherTemplateNames(const Template& entry) const;
    // Renames a saved template and reads the list again; false (with the text's key)
    // when the name is refused or the metadata cannot be saved.
    bool rename(Template& entry, const QString& name, QString* errorKey = nullptr);
    // Deletes a saved template's folder and reads the list again.
    void remove(const Template& entry);

signals:
    // The shown source has a new list of templates (its items are made again).
    void contentChanged();
    void loadingChanged(bool loading);
    // The catalogue could not be had; the reason is for the log.
    void catalogueFailed(const QString& reason);
    // The item's thumbnail is there (Template::templateThumbnail), or its download
    // failed (then it stays empty).
    void thumbnailReady(int index);
    // A thumbnail download of the item starts or ends (the item's spinner).
    void thumbnailLoading(int index, bool loading);

private:
    class ThumbnailWatch;
    void loadUserTemplates();
    void setContent();
    void startWaitingThumbnails();
    void thumbnailEnded(Template& entry);
    int indexOf(const Template& entry) const;

    TemplateAccount m_account;
    int m_context;
    int m_mode = OnlineTemplates;
    bool m_offersUserTemplates = true;
    bool m_loadingCatalogue = false;
    Templates m_userTemplates;
    std::optional<Templates> m_webTemplates;
    QSet<int> m_filled;
    QList<std::shared_ptr<Template>> m_waiting;
    QList<std::shared_ptr<Template>> m_inFlight;
    std::shared_ptr<ThumbnailWatch> m_watch;
    std::shared_ptr<bool> m_alive;
    CatalogueFetcher m_fetchCatalogue;
    ThumbnailFetcher m_fetchThumbnail;
};
