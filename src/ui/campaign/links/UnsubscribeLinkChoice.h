#pragma once

#include "LinkDesignSettings.h"
#include "session/AccountSettings.h"

#include <QString>

struct Error;

// How the unsubscribe links of a send's message behave, as the unsubscribe popin
// edits it: the service's page (a look, an administrator address, with or without a
// confirmation step) or a page of the user's own site (an address that may hold merge
// tags). Filled from the design settings, the campaign and the account's defaults, in
// that order; saved into the campaign (and the send's builder settings when opened
// from the builder) or the design settings, and optionally kept as the account's
// default. GUI thread only.
class UnsubscribeLinkChoice : public LinkChoiceState
{
public:
    enum Mode
    {
        ServicePage = 0,
        OwnWebsite = 1,
    };
    static constexpr qint64 kDefaultPageLook = AccountSettings::DefaultUnsubscribePageLook;

    explicit UnsubscribeLinkChoice(LinkPopinContext context);

    bool confirmation = false;
    qint64 pageLook = kDefaultPageLook;
    QString emailAdmin;

    // Whether the choice may be validated; `addressIsURL` tells whether the address
    // field's pieces (each merge tag counting as text) make an address.
    bool canValidate(bool addressIsURL) const;
    // The unsubscribe kind the service page choice stands for: 2 with confirmation, else 1.
    qint64 servicePageKind() const { return confirmation ? 2 : 1; }

    // Writes the choice without waiting for the disk. The send's Link rows are written
    // first, on the campaign's row queue: when they cannot be, nothing else changes and
    // `done` hears false with why. The campaign's metadata and builder settings then change
    // in memory (the caller writes them) and the account's defaults are kept when asked.
    // `done` runs on the GUI thread, at once when nothing waits on the disk; the choice
    // must live until it has.
    void save(SaveDone done);

    // The page the preview button opens.
    QString previewAddress() const;
    // The service's preview address with the look, the administrator address (as a
    // query value) and plain "&" in place of "&amp;", under the domain.
    static QString previewUnsubscribeURL(const QString& url, int mode, qint64 pageLook, const QString& adminEmail,
                                         const QString& domain);

    const LinkPopinContext& context() const { return m_context; }

private:
    void apply();
    void keepDefaults(SaveDone done);

    LinkPopinContext m_context;
};
