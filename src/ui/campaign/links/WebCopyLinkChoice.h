#pragma once

#include "LinkDesignSettings.h"

#include <QString>

struct Error;

// Where the web-copy links of a send's message lead, as the web-copy popin edits it:
// the copy the service hosts or a page of the user's own site. Read and written like
// the unsubscribe choice. GUI thread only.
class WebCopyLinkChoice : public LinkChoiceState
{
public:
    enum Mode
    {
        ServiceCopy = 0,
        OwnWebsite = 1,
    };

    explicit WebCopyLinkChoice(LinkPopinContext context);

    bool canValidate(bool addressIsURL) const { return mode == ServiceCopy || addressIsURL; }
    // As UnsubscribeLinkChoice::save.
    void save(SaveDone done);
    // The own page's address without its merge tags, with a scheme.
    QString previewAddress() const;

    const LinkPopinContext& context() const { return m_context; }

private:
    void apply();
    void keepDefaults(SaveDone done);

    LinkPopinContext m_context;
};
