/*
 * Sends the design settings to the page, which answers with the images to size and their new
 * boxes. Each image is sized in a background task, and the results are gathered on the main
 * thread, where the last one sends the whole list to the page in a single call. A run ends in
 * finish(), which frees m_running, emits laidOut and runs again if a layout was asked meanwhile.
 */
#include "DesignLayout.h"

#include "FinalImageSizing.h"
#include "campaigns/BuilderModuleObjects.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Dispatch.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

// The class names go both as keys of percents and as an array, because a QJsonObject sorts its
// keys and would lose the order of the list. A missing setting goes as 0.
QJsonObject layoutValues(const WizardSettings& settings)
{
    QJsonObject percents;
    QJsonArray classes;
    for (const QString& name : BuilderModuleObjects::allModuleTableClasses()) {
        classes.append(name);
        percents.insert(name, double(BuilderModuleObjects::percentForClassname(name)));
    }
    return {{QStringLiteral("deskWidth"), settings.getParameterWithName(QStringLiteral("DeskWidth")).toInt()},
            {QStringLiteral("borderTemplate"), settings.getParameterWithName(QStringLiteral("BorderTemplate")).toInt()},
            {QStringLiteral("paddingModules"), settings.getParameterWithName(QStringLiteral("PaddingModules")).toInt()},
            {QStringLiteral("percents"), percents},
            {QStringLiteral("classes"), classes}};
}

} // namespace

DesignLayout::DesignLayout(BuilderWebView* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
{
}

// A store set by hand wins over the view's folders. Without one m_view is dereferenced, so the
// caller must have checked it first, as the answer in run() does.
ImageSpaceStore DesignLayout::store() const
{
    if (m_store)
        return *m_store;
    if (m_view->isModeling())
        return ImageSpaceStore::forFolder(m_view->getFolder().toLocalFile());
    return ImageSpaceStore::forCampaign(m_view->campaign(), m_view->send());
}

void DesignLayout::relayout()
{
    // Three calls during a run set the same flag, so they make one more run, not three.
    if (m_running) {
        m_again = true;
        return;
    }
    run();
}

void DesignLayout::run()
{
    if (!m_view || !m_view->settings())
        return;
    m_running = true;
    m_again = false;
    const QPointer<DesignLayout> self(this);
    m_view->bridge().call(
        QStringLiteral("builderRelayout"), {layoutValues(*m_view->settings())},
        [self](const QJsonValue& answer, const QString& error) {
            if (!self)
                return;
            // A failed call still goes through finish(), or m_running would stay set and later
            // calls would start nothing.
            if (!error.isEmpty() || !self->m_view)
                return self->finish(0);
            const QJsonArray images = answer.toArray();
            // With no image, no task would ever count pending down to 0.
            if (images.isEmpty())
                return self->finish(0);
            // Each image's file is sized on the pool; the answers are gathered here.
            struct Gathered
            {
                QJsonArray sizes;
                qsizetype pending = 0;
                int rewritten = 0;
            };
            auto gathered = std::make_shared<Gathered>();
            gathered->pending = images.size();
            // Resolved once here and copied into the tasks, so that they do not touch the view.
            const ImageSpaceStore store = self->store();
            for (const QJsonValue& value : images) {
                const QJsonObject image = value.toObject();
                FinalImageSizing::Request request{image.value(QStringLiteral("id")).toString(),
                                                  image.value(QStringLiteral("src")).toString(),
                                                  image.value(QStringLiteral("boxWidth")).toDouble(),
                                                  image.value(QStringLiteral("boxHeight")).toDouble()};
                runInBackground([self, store, request, gathered] {
                    const FinalImageSizing::Result result = FinalImageSizing::resize(store, request, false);
                    runOnMainThreadAsync([self, result, gathered] {
                        QJsonObject size{{QStringLiteral("id"), result.id}};
                        if (result.height)
                            size.insert(QStringLiteral("height"), *result.height);
                        if (result.src)
                            size.insert(QStringLiteral("src"), *result.src);
                        gathered->sizes.append(size);
                        gathered->rewritten += result.rewritten ? 1 : 0;
                        // With three images pending goes 3, 2, 1, 0 and the third answer goes on.
                        // Tasks may end in another order than they started, so each entry carries
                        // its id.
                        if (--gathered->pending > 0 || !self)
                            return;
                        if (!self->m_view)
                            return self->finish(gathered->rewritten);
                        const int rewritten = gathered->rewritten;
                        self->m_view->bridge().call(QStringLiteral("builderSetImageSizes"),
                                                    QJsonArray{QJsonValue(gathered->sizes)},
                                                    [self, rewritten](const QJsonValue&, const QString&) {
                                                        if (self)
                                                            self->finish(rewritten);
                                                    });
                    });
                });
            }
        });
}

void DesignLayout::finish(int rewritten)
{
    const QPointer<DesignLayout> self(this);
    const auto over = [self, rewritten] {
        if (!self)
            return;
        // Freed before the signal, so that a slot may call relayout() and start a run at once;
        // run() then clears m_again, and the test below starts no second one.
        self->m_running = false;
        emit self->laidOut(rewritten);
        if (self->m_again)
            self->run();
    };
    // In the mobile view m_running stays set until setCSSmobile calls over.
    if (m_view && m_view->isCurrentlyMobile())
        m_view->setCSSmobile(true, over);
    else
        over();
}
