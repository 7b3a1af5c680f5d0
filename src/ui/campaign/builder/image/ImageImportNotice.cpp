/*
 * Shows an import's progress as a task of the navigator and swaps it for a result notice.
 * m_running holds the task while it is shown; end, drop and the destructor all pass through its
 * removal, so whichever comes first takes it away. The navigator is kept as a plain pointer and
 * has to outlive a running notice.
 */
#include "ImageImportNotice.h"

#include "core/Strings.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"

#include <utility>

std::shared_ptr<ImageImportNotice> ImageImportNotice::begin(Navigator* navigator)
{
    return std::shared_ptr<ImageImportNotice>(new ImageImportNotice(navigator));
}

ImageImportNotice::ImageImportNotice(Navigator* navigator)
    : m_navigator(navigator)
{
    if (!m_navigator)
        return;
    m_running = Notification::notificationWithName(Strings::text(QStringLiteral("UcCampHtml_ImportImage")), 1);
    m_running->setInfiniteProgressBar(true);
    m_navigator->addTask(m_running);
}

ImageImportNotice::~ImageImportNotice()
{
    drop();
}

void ImageImportNotice::drop()
{
    // The exchange empties m_running, so a later end, drop or destructor finds nothing to do.
    if (m_navigator && m_running)
        m_navigator->removeTask(std::exchange(m_running, nullptr));
}

void ImageImportNotice::end(bool success, const QString& failureKey)
{
    if (!m_navigator || !m_running)
        return;
    drop();
    // failureKey counts only on failure; an empty one selects the general failure text.
    const QString message =
        Strings::text(success ? QStringLiteral("UcCampHtml_ImportImageFinished")
                              : (failureKey.isEmpty() ? QStringLiteral("UcCampHtml_ImportImageFailed") : failureKey));
    auto ended = Notification::notificationWithName(message, success ? 1 : 3);
    m_navigator->addTask(ended);
    ended->didEndSuccessfully(success, message);
}
