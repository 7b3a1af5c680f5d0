#pragma once

#include "campaignmanager/BuilderRowWrites.h"
#include "campaigns/templates/ModelingRowWrites.h"
#include "html/SocialNetwork.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class BuilderWebView;
class CampaignManager;
class CampaignSendEntity;
class ModelingData;

// The work of the social links panel without widgets: the module being edited in the
// builder's document, its networks (checked, address), icon size, style and alignment,
// and what each change does to the document, the icon files and the rows (Object and
// Link rows of the send, or Image rows of the template being modelled). Changes run one
// after the other, each on the document as it is when it starts; `idle` is told when
// none is left. Row lookups bind their values. A campaign's rows and files are written on
// its builder row queue, a template's on its working copy's row queue, never on the GUI
// thread; a change is over once they are.
class SocialLinksModel : public QObject
{
    Q_OBJECT

public:
    enum Align
    {
        AlignLeft,
        AlignCenter,
        AlignRight
    };

    explicit SocialLinksModel(BuilderWebView* document, QObject* parent = nullptr);
    ~SocialLinksModel() override;

    // A campaign's send, or (with data) a template being modelled.
    void setCampaign(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send);
    void setModelingData(ModelingData* data) { m_modeling = data; }
    bool isModeling() const { return m_modeling != nullptr; }

    // Empties the social zone inside the module and fills it with the default links
    // (Facebook, Twitter, Google, MailTo: placeholders, big colour icons). The panel's own
    // networks stay as they are.
    void initializeNewModuleWithNode(const QString& moduleId);
    // Loads the module (or its zone) into the panel's networks and choices.
    void setSocialNetWorksWithNode(const QString& elementId);

    // Checks or unchecks a network (by its row): its link is added, or all of its links
    // removed.
    void setChecked(int row, bool checked);
    // A new address for a network: rewritten into the links of every checked network. An
    // address that is no valid address writes nothing (false).
    bool setAddress(int row, const QString& address);
    void setBig(bool big);
    void setColored(bool colored);
    void setAlign(Align align);

    const QList<SocialNetwork>& socialNetworks() const { return m_networks; }
    bool isBig() const { return m_big; }
    bool isColored() const { return m_colored; }
    Align align() const { return m_align; }
    const QString& elementId() const { return m_element; }
    bool isBusy() const { return m_running || !m_pending.isEmpty(); }

signals:
    // The networks and choices were loaded from the document.
    void loaded();
    // No change is left to run.
    void idle();

private:
    struct Zone;
    using Step = std::function<void(std::function<void()> next)>;

    void enqueue(Step step);
    void runNext();
    // Reads the zone of the element, then runs `use` (not when there is no zone: logged).
    void readZone(const QString& elementId, bool inside, std::function<void(const Zone&)> use);
    // The network's link appended to the zone; a campaign's rows and icon are written on
    // its queue first (a failure shows nothing and tells the document's screen).
    void addNetwork(const Zone& zone, const SocialNetwork& network, bool init, std::function<void()> done);
    void addNetworks(const Zone& zone, QList<SocialNetwork> networks, std::function<void()> done);
    static QJsonArray appendArguments(const QString& zoneId, const SocialNetwork& network, const QString& qvtag,
                                      const QString& fileName, const QString& guid, int size);
    // The campaign's rows on its builder row queue; `then` back on the GUI thread while
    // the model lives, after the document's screen was told of a failure.
    void writeRows(BuilderRowWrites::Work work, std::function<void(bool written)> then);
    // The same for the working copy of a template, on its row queue.
    void writeModelingRows(ModelingRowWrites::Work work, std::function<void(bool written)> then);
    void removeNetwork(const Zone& zone, int code, std::function<void()> done);
    void updateCurrents(bool size, bool color, bool links, std::function<void()> done);
    void call(const QString& function, const QJsonArray& arguments, std::function<void(bool)> done = {});

    QPointer<BuilderWebView> m_document;
    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<CampaignSendEntity> m_send;
    ModelingData* m_modeling = nullptr;
    QList<SocialNetwork> m_networks;
    QString m_element;
    bool m_big = true;
    bool m_colored = false;
    Align m_align = AlignLeft;
    QList<Step> m_pending;
    bool m_running = false;
};
