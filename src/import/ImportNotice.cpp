#include "ImportNotice.h"

#include "core/Strings.h"

ImportNotice::ImportNotice(const TaskNotificationFactory& notices, const QString& name, Pace pace)
    : m_notice(newTaskNotification(notices))
    , m_pace(pace)
{
    m_notice->setName(name);
    m_notice->didBegin();
}

ImportNotice::~ImportNotice()
{
    if (!m_ended)
        end(false);
}

void ImportNotice::progress(qint64 done, qint64 total)
{
    // Past an estimated total the end shows the rest.
    if (m_ended || done <= 0 || done > total)
        return;
    const bool last = done == total;
    const bool shown = m_pace == Pace::Percent ? (done - 1) * 100 / total < done * 100 / total : done % 100 == 0;
    if (!last && !shown)
        return;
    m_notice->didProgress(float(double(done) / double(total)));
    m_notice->setName(Strings::text(QStringLiteral("UcCampRecipients_ImportProgress")).arg(done).arg(total));
}

void ImportNotice::end(bool success)
{
    if (m_ended)
        return;
    m_ended = true;
    m_notice->didProgress(1.0f);
    m_notice->isProgressEnabled(false);
    m_notice->setKind(success ? 1 : 3);
    m_notice->setName(Strings::text(success ? QStringLiteral("UcCampRecipients_ImportFinished")
                                            : QStringLiteral("UcCampRecipients_ImportFailed")));
    m_notice->didEndSuccessfully(success);
}
