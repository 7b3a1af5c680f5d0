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
// Every read and write runs on the campaign's row queue, after those asked for before;
// the page is told on the GUI thread once it is done. GUI thread only.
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

    // What the page shows on arrival.
    struct Opened
    {
        // The stored text with its links' saved addresses; empty when there is none.
        QString text;
        // The file was not UTF-8: it is shown as Latin-1 and not written back until the
        // user edits it.
        bool readAsLatin1 = false;
    };

    MessTextModel(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                  const std::shared_ptr<StoreManager>& store = nullptr, QObject* parent = nullptr);
    ~MessTextModel() override;

    bool isEditable() const;
    // The message has both an HTML and a text version.
    bool hasBothVersions() const;

    // Reads the stored text, the text the HTML version gives and the recipient fields;
    // `done` once they are here. A second request while one is under way is refused
    // (false, and nothing follows).
    bool open(std::function<void(const Opened& opened)> done);
    bool isOpening() const { return m_opening; }
    bool readAsLatin1() const { return m_readAsLatin1; }
    // The HTML version as a text with tags, as last read; empty when it is missing,
    // empty or unreadable.
    QString htmlAsText() const { return m_fromHTML; }
    // Whether the HTML version, as last read, no longer gives this text, tags compared in
    // one form. Never when the HTML version gives no text: there is nothing to refresh from.
    bool differsFromHTML(const QString& stored) const;
    // Reads the text the HTML version gives again and, when the campaign is editable,
    // stores it, its links in place of the text's old ones; `done` gets it, or nothing
    // when the HTML gives no text (the shown text is then kept). Refused (false) while a
    // copy is under way.
    bool copyFromHTML(std::function<void(const std::optional<QString>& text)> done);
    bool isCopying() const { return m_copying; }
    // Runs `then` once the page shows the stored text: at once unless a read or a copy
    // from the HTML version is under way, else after it (and after the page took it).
    void whenTextShown(std::function<void()> then);

    // Where the text to save comes from (the editor's stored text).
    void setSource(std::function<QString()> source) { m_source = std::move(source); }
    // The text changed: saved within kSaveDelay, at most once per delay.
    void textChanged();
    // Starts a pending save now.
    void flush();
    // Starts writing the source's text, when editable; `saved` or `saveFailed` follow,
    // then `done` (whether it was written; true when there was nothing to write). A save
    // asked for while one is written follows it with the text as it is then.
    void save(std::function<void(bool written)> done = {});
    int saveCount() const { return m_saveCount; }
    // No save is pending or being written.
    bool isSettled() const { return !m_saveTimer.isActive() && m_savesUnderWay == 0; }

    // "((Email))" then "((caption))" for each recipient field, in their order, as read
    // by `open`.
    QStringList personalisationTokens() const { return m_tokens; }
    // The recipient fields' captions in their order, as read by `open`.
    QStringList recipientFieldCaptions() const { return m_captions; }

    // Whether the move to the page of that menu flag must first check for an
    // unsubscribe link, and whether the text holds one among its links: the source's
    // text is the one its stored links are written from, so no database is asked.
    bool needsUnsubscribeCheck(quint32 destinationFlag) const;
    static bool isExemptDestination(quint32 destinationFlag, bool isSendA);
    bool hasUnsubscribeLink() const;
    static bool textHoldsUnsubscribeLink(const QString& text);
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
    void write(const QString& text, std::function<void(bool written)> done);
    void saveEnded(bool written, std::function<void(bool written)> done);
    void runTextShownWaiters();

    std::weak_ptr<CampaignManager> m_campaign;
    std::weak_ptr<StoreManager> m_store;
    bool m_isSendA = true;
    bool m_readAsLatin1 = false;
    std::function<QString()> m_source;
    QTimer m_saveTimer;
    int m_saveCount = 0;
    int m_savesUnderWay = 0;
    // Asked for while a save was written: follows it.
    bool m_saveAgain = false;
    QString m_againText;
    QList<std::function<void(bool written)>> m_saveAgainDone;
    bool m_opening = false;
    bool m_copying = false;
    QString m_fromHTML;
    QStringList m_tokens;
    QStringList m_captions;
    QList<std::function<void()>> m_textShownWaiters;
};
