#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CampaignContentEntity;
class CampaignManager;
class CampaignSendEntity;
class LinkMergeTag;
class StoreManager;

// The text version of one send as its page edits it: reading the text with its links,
// the text made from the HTML version, whether the two still match, the copy from the
// HTML version, the debounced saves, and what leaving the page must check. A campaign
// that is not a draft (State absent or not 0) is read-only: nothing is ever written.
// GUI thread only.
class MessTextModel : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSaveDelay{300};

    enum class Followup
    {
        None,
        UnsubscribeSettings,
        WebCopySettings,
    };

    MessTextModel(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                  const std::shared_ptr<StoreManager>& store = nullptr, QObject* parent = nullptr);
    ~MessTextModel() override;

    bool isEditable() const;
    // The message has both an HTML and a text version.
    bool hasBothVersions() const;

    // The stored text with its links' saved addresses; empty when there is none. A file
    // that is not UTF-8 is read as Latin-1 (readAsLatin1) and not written back until
    // the user edits it.
    QString loadText();
    bool readAsLatin1() const { return m_readAsLatin1; }
    // The HTML version as a text with tags; empty when it is missing, empty or unreadable.
    QString htmlAsText() const;
    // Whether the HTML version no longer gives this text, tags compared in one form.
    // Never when the HTML version gives no text: there is nothing to refresh from.
    bool differsFromHTML(const QString& stored) const;
    // The text made from the HTML version, its links stored in place of the text's old
    // ones when the campaign is editable; nothing when the HTML gives no text (the
    // shown text is then kept).
    std::optional<QString> copyFromHTML();

    // Where the text to save comes from (the editor's stored text).
    void setSource(std::function<QString()> source) { m_source = std::move(source); }
    // The text changed: saved within kSaveDelay, at most once per delay.
    void textChanged();
    // Writes a pending save now.
    void flush();
    // Writes the source's text now, when editable; false when the write failed.
    bool save();
    int saveCount() const { return m_saveCount; }

    // "((Email))" then "((caption))" for each recipient field, in their order.
    QStringList personalisationTokens() const;

    // Whether the move to the page of that menu flag must first check for an
    // unsubscribe link, and whether the text holds one among its stored links.
    bool needsUnsubscribeCheck(quint32 destinationFlag) const;
    static bool isExemptDestination(quint32 destinationFlag, bool isSendA);
    bool hasUnsubscribeLink() const;
    // The alert's answer: the campaign goes without an unsubscribe link, or not.
    void setUnsubscribeLinkNeeded(bool needed);

    // A new link of that kind for the page's links menu; unsubscribe and web-copy links
    // take the account's addresses when the user chose not to be asked again.
    LinkMergeTag linkTagForKind(int kind) const;
    // What the page shows for a link's settings.
    Followup settingsFollowup(const LinkMergeTag& tag, bool forced) const;

    std::shared_ptr<CampaignManager> campaign() const { return m_campaign.lock(); }
    bool isSendA() const { return m_isSendA; }

signals:
    void saved();
    void saveFailed(const QString& message);

private:
    std::shared_ptr<CampaignSendEntity> send() const;
    std::shared_ptr<CampaignContentEntity> textContent() const;
    std::shared_ptr<CampaignContentEntity> htmlContent() const;
    QString withLoadedLinks(const QString& text) const;

    std::weak_ptr<CampaignManager> m_campaign;
    std::weak_ptr<StoreManager> m_store;
    bool m_isSendA = true;
    bool m_readAsLatin1 = false;
    std::function<QString()> m_source;
    QTimer m_saveTimer;
    int m_saveCount = 0;
};
