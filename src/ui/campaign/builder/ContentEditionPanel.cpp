/*
 * Wraps the module content panel as one of the builder's edition panels and passes the builder's
 * calls on to it. The constructor creates the content panel, gives it its link and image contexts,
 * then loads the editor page, either at once or after the campaign's recipient fields have been
 * read. Requests coming back from the content panel leave as this panel's signals.
 */
#include "ContentEditionPanel.h"

#include "BuilderPanelRegistry.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/RecipientFieldChoices.h"
#include "campaigns/CampaignSendEntities.h"
#include "image/ImageSpaceStore.h"

#include <QPointer>
#include <QResizeEvent>

ContentEditionPanel::ContentEditionPanel(const BuilderPanelContext& context, QWidget* parent)
    : BuilderEditionPanel(parent)
{
    m_content = makeModuleContentPanel(context.webView, nullptr, this, this);
    m_content->setLinkContext(context.campaign, context.isSendA, context.store, context.navigator);
    m_content->setImageContext(ImageSpaceStore::forPanel(context), context.navigator);
    // Without a campaign there are no recipient fields to read, so the page loads straight away.
    if (!context.campaign) {
        m_content->loadCKwithModeling(context.isModeling);
        return;
    }
    // The editor's page offers the campaign's fields: it is built once they are read on
    // the campaign's queue (an element opened meanwhile waits for it).
    const QPointer<ModuleContentEditionViewController> content(m_content);
    // Copied out of the context, because the callback may run after the reference passed to the
    // constructor is gone.
    const bool modeling = context.isModeling;
    RecipientFieldChoices::read(context.campaign, context.send ? context.send->ID().toString() : QString(),
                                [content, modeling](const RecipientFieldChoices::Fields& fields) {
                                    // The panel may be closed before the fields are read; the
                                    // guarded pointer is then null and nothing is loaded.
                                    if (!content)
                                        return;
                                    // The fields go in before the load, since the page is built
                                    // with them.
                                    content->setRecipientFields(fields);
                                    content->loadCKwithModeling(modeling);
                                });
}

void ContentEditionPanel::editElement(const QString& elementId, bool insideContent, bool theme)
{
    (void)insideContent, (void)theme;
    // Only the identifier matters here; both flags are ignored.
    m_content->setWithNode(elementId);
}

void ContentEditionPanel::viewWillDisplay()
{
    m_content->viewWillDisplay();
}

void ContentEditionPanel::setSettings(const std::shared_ptr<WizardSettings>& settings)
{
    m_content->setSettings(settings);
}

void ContentEditionPanel::startLoop()
{
    m_content->startLoop();
}

void ContentEditionPanel::stopLoop()
{
    // What was typed last is written before the loop stops.
    m_content->updateContent();
    m_content->stopLoop();
}

void ContentEditionPanel::closePanel()
{
    m_content->closePanel();
}

void ContentEditionPanel::finishPendingEdits(std::function<void()> done)
{
    m_content->updateContent(std::move(done));
}

void ContentEditionPanel::resizeEvent(QResizeEvent* event)
{
    BuilderEditionPanel::resizeEvent(event);
    // The content panel has no layout to size it, so it is stretched over the whole panel here.
    m_content->setGeometry(QRect(QPoint(), event->size()));
}

void ContentEditionPanel::WYSIWYGaskedForImageEditionWithId(const QString& imageId)
{
    emit imageEditionAsked(imageId);
}

void ContentEditionPanel::askForButtonEditionFromContent(const QString& spanId, bool withTheme)
{
    emit buttonEditionAsked(spanId, withTheme);
}

void ContentEditionPanel::cancelEdition()
{
    emit editionCancelled();
}
