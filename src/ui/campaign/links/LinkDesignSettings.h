#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;
class CampaignWizardContentEntity;
class StoreManager;
struct Error;

// The unsubscribe and web-copy choices of a message's design settings: the builder's
// settings of a template being modelled, or the builder settings of a send. The link
// popins read and write this record; the builder copies it to and from its own
// settings. An absent value was never chosen.
struct LinkDesignSettings
{
    std::optional<qint64> unsubscriptionKind;
    std::optional<qint64> unsubscriptionTemplate;
    std::optional<QString> unsubscriptionEmailAdmin;
    std::optional<QString> unsubscriptionUserWebSiteLink;
    std::optional<qint64> webCopyKind;
    std::optional<QString> webCopieUserWebSiteLink;
};

// Where a link popin reads and writes its choice: a campaign's send (from the links
// page, the text editor or the test-and-send page; from the builder also the send's
// builder settings), or, without a campaign, the design settings of a template being
// modelled. `store` gives the account's defaults.
struct LinkPopinContext
{
    std::shared_ptr<CampaignManager> campaign;
    bool isSendA = true;
    std::shared_ptr<LinkDesignSettings> designSettings;
    bool isFromBlocksmith = false;
    // The address of the link the popin was opened for; none from the builder.
    std::optional<QString> defaultURL;
    std::shared_ptr<StoreManager> store;
    // The campaign's recipient fields as the opening page read them off the GUI thread;
    // none: the popin reads them itself.
    std::optional<QStringList> recipientFieldCaptions;
};

// The builder settings of the popin's send when it was opened from the builder over a
// campaign; null otherwise.
std::shared_ptr<CampaignWizardContentEntity> builderSettingsOf(const LinkPopinContext& context);

// What both link popins edit: the service's page (0) or the user's own (1), the own
// page's address in its stored form, and whether the choice becomes the account's
// default.
struct LinkChoiceState
{
    // Hears on the GUI thread whether a choice was saved, and why not.
    using SaveDone = std::function<void(bool saved, const Error& error)>;

    int mode = 0;
    QString address;
    bool keepAsDefault = true;
};
