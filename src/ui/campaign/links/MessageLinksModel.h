#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

class CampaignManager;
class Link;
class LinkTester;
class StoreManager;

// The links of one send's message as its links page edits them: the Link rows of the
// send's HTML content and of its text content, their kind, tracking, name and address,
// the campaign-wide unsubscribe and web-copy settings those kinds depend on, and the
// reachability test of every link. Rows are read and written on the campaign's row
// queue, in the order asked for, the model told when they are done; nothing is ever
// added or removed. While rows are read, edits are refused: the rows read would land
// over them. A campaign that is not a draft is read-only: nothing is changed or
// written. GUI thread only.
class MessageLinksModel : public QObject
{
    Q_OBJECT

public:
    enum Content
    {
        Text = 0,
        Html = 1,
    };

    // What the page must do after a change of kind or a settings request: nothing more,
    // or let the user complete the unsubscribe or the web-copy settings.
    enum class Followup
    {
        None,
        UnsubscribeSettings,
        WebCopySettings,
    };

    // How a row's address is shown: a text of the service (not editable) or the
    // link's own address.
    struct Address
    {
        QString text;
        bool editable = true;
    };

    static constexpr int kMaxConcurrentTests = 8;
    static constexpr std::chrono::milliseconds kTestTimeout{10000};

    MessageLinksModel(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                      const std::shared_ptr<StoreManager>& store = nullptr, QObject* parent = nullptr);
    ~MessageLinksModel() override;

    // Reads both contents' rows again on the campaign's row queue, after the writes
    // asked for before; `loaded` (and `done`) once they are in place. Running tests
    // report to the links read before.
    void load(std::function<void()> done = {});
    // Rows are being read: edits wait.
    bool isLoading() const { return m_loadsUnderWay > 0; }

    int count(Content content) const { return int(m_rows[content].size()); }
    // The link of the row; null past the end.
    Link* link(Content content, int row) const;
    int rowOf(Content content, const Link* link) const;

    // The campaign is a draft (its State present and 0).
    bool isEditable() const;
    // Whether the campaign tracks clicks on its links (MonitorEvents).
    bool isTracked() const;
    // Whether the row's tracking box is ticked as the user sees it, and whether the user
    // may switch it: only plain links of a tracked content, and special links are
    // always tracked.
    bool showsTracked(Content content, int row) const;
    bool canSwitchTracking(Content content, int row) const;
    Address address(Content content, int row) const;

    // The user's edits. Each answers false (changing nothing) for a read-only campaign.
    bool setTracked(Content content, int row, bool tracked);
    bool setName(Content content, int row, const QString& name);
    // Stores the kind at once. An unsubscribe or web-copy kind whose settings are
    // complete and whose address is valid makes that address every such link's and the
    // campaign's (own page); otherwise the page asks the user for the settings.
    Followup changeKind(Content content, int row, int kind);
    // The row's settings button: stores the rows, then names the settings to show.
    Followup settingsFor(Content content, int row);
    // An address edit ended. For unsubscribe and web-copy links a valid address becomes
    // every such link's and the campaign's; an invalid one changes no setting and the
    // answer is false. Every edit is stored.
    bool changeAddress(Content content, int row, const QString& url);

    // Writes every row of both contents in one transaction on the campaign's row queue;
    // on failure nothing is written and saveFailed tells why. `done` gets whether the
    // rows are stored (true at once for a read-only campaign, where nothing is written).
    void save(std::function<void(bool stored)> done = {});

    // Tests every link of the content, a few at a time; each end is told by linkTested.
    void testAll(Content content);
    LinkTester* tester() const { return m_tester.get(); }

    // Orders the rows of a content by a column's key ("isSelected", "type",
    // "nameOrCategory", "url", "statusCode").
    void sort(Content content, const QString& key, bool ascending);

    // Whether the campaign's settings let a link of this kind and address lead
    // somewhere without asking the user.
    static bool unsubscribeSettingsComplete(const CampaignManager& campaign, const QString& address);
    static bool webCopySettingsComplete(const CampaignManager& campaign, const QString& address);

    // The campaign's recipient fields' captions in their order, as last read with the rows.
    QStringList recipientFieldCaptions() const { return m_captions; }

    std::shared_ptr<CampaignManager> campaign() const { return m_campaign.lock(); }
    bool isSendA() const { return m_isSendA; }

signals:
    void rowsChanged(int content);
    void loaded();
    void linkTestStarted(int content, int row);
    void linkTested(int content, int row);
    void saveFailed(const QString& message);

private:
    struct Row
    {
        std::shared_ptr<Link> link;
        // The Kind column as read, written back while the kind is unchanged.
        QVariant storedKind;
        int loadedKind = 3;
    };

    QString contentID(Content content) const;
    Row* rowAt(Content content, int row);
    const Row* rowAt(Content content, int row) const;
    // Every other link of one of the kinds takes the address.
    void shareAddress(const Link* source, std::initializer_list<int> kinds);
    bool saveMetadata();

    std::weak_ptr<CampaignManager> m_campaign;
    std::weak_ptr<StoreManager> m_store;
    bool m_isSendA = true;
    std::array<QList<Row>, 2> m_rows;
    int m_loadsUnderWay = 0;
    QStringList m_captions;
    std::unique_ptr<LinkTester> m_tester;
};
