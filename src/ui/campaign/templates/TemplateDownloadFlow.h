#pragma once

#include "campaigns/templates/Template.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <functional>
#include <memory>

class Navigator;

// The download of an online template under a popin that names it and that the user
// may dismiss. The download goes on once dismissed; its end is then ignored and the
// folder it made removed. A failed download closes the popin and shows the failure
// popin; nothing is opened. The caller holds the flow while it runs. Main thread only.
class TemplateDownloadFlow : public TemplateDelegate,
                             public ChoicePopinDelegate,
                             public std::enable_shared_from_this<TemplateDownloadFlow>
{
public:
    using Downloaded = std::function<void(const std::shared_ptr<Template>& entry)>;
    // What starts the download; the default is the template's own (Template::download).
    using Downloader = std::function<void(Template& entry)>;
    // Starts the download; `downloaded` runs once it succeeds and was not dismissed.
    static std::shared_ptr<TemplateDownloadFlow> start(Navigator& navigator, const std::shared_ptr<Template>& entry,
                                                       bool withProgress, Downloaded downloaded,
                                                       const Downloader& downloader = {});

    TemplateDownloadFlow(Navigator& navigator, std::shared_ptr<Template> entry, Downloaded downloaded);

    bool isDismissed() const { return m_dismissed; }
    const std::shared_ptr<ChoicePopinController>& popin() const { return m_popin; }

    void didFinishLoadingTemplate(Template& entry, bool success) override;
    void choseYes(ChoicePopinController*) override {}
    void choseNo(ChoicePopinController* popin) override;
    void choseClose(ChoicePopinController* popin) override;

private:
    void dismiss(ChoicePopinController* popin);

    Navigator& m_navigator;
    std::shared_ptr<Template> m_entry;
    Downloaded m_downloaded;
    std::shared_ptr<ChoicePopinController> m_popin;
    bool m_dismissed = false;
    bool m_finished = false;
};

// The error popin of the gallery: a title, a text and one button.
void showTemplateErrorPopin(Navigator& navigator, const QString& titleKey, const QString& textKey,
                            const QString& buttonKey);
