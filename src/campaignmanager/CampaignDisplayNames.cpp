// Names the system gives to new campaigns and to copies: a dated default name or the
// source's name with the duplication suffix, numbered after the highest number the
// campaign index already uses for that name.
#include "CampaignManager.h"

#include "CampaignSession.h"
#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/StringAdditions.h"
#include "core/Strings.h"
#include "storage/CampaignIndex.h"
#include "storage/Indexer.h"
#include "storage/MainEntities.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

// The highest number that the index's names of the pattern carry: -1 when no name
// matches, 0 when only the bare name does.
qint64 highestNumberInIndex(const QRegularExpression& pattern, const CampaignSession& session)
{
    qint64 highest = -1;
    const std::shared_ptr<Indexer> index = session.indexer();
    if (!index || !pattern.isValid())
        return highest;
    for (const std::shared_ptr<IndexObject>& object : index->allObjects()) {
        const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(object);
        const std::optional<QString> name = entry ? entry->displayName() : std::nullopt;
        if (!name)
            continue;
        const QRegularExpressionMatch match = pattern.match(*name);
        if (!match.hasMatch())
            continue;
        highest = std::max<qint64>(highest, 0);
        if (match.hasCaptured(3))
            highest = std::max(highest, match.captured(3).toLongLong());
    }
    return highest;
}

QRegularExpression numberingPattern(const QString& escapedBase)
{
    return QRegularExpression(QStringLiteral("^(\\s*%1\\s*)(\\((\\d+)\\))?(\\s*)$").arg(escapedBase),
                              QRegularExpression::CaseInsensitiveOption);
}

QString numbered(const QString& base, qint64 highest)
{
    return highest < 0 ? base : QStringLiteral("%1 (%2)").arg(base).arg(highest + 1);
}

QString duplicationOf(const QString& name)
{
    return Strings::text(QStringLiteral("CampaignDuplicationFormat")).arg(name);
}

QString escapedForPattern(const QString& text)
{
    return StringAdditions::escapeBrackets(StringAdditions::escapeBackslashes(text));
}

QString copyName(const QString& name, int depth, const CampaignSession& session)
{
    const QString suffix = duplicationOf(QString());
    const QRegularExpression copyPattern(
        QStringLiteral("^(\\s*(.+)%1\\s*)(\\((\\d+)\\))?(\\s*)$").arg(escapedForPattern(suffix)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = copyPattern.match(name);
    if (!match.hasMatch()) {
        // A format that does not end with its suffix would never match: stop after one
        // round instead of looping.
        return depth > 0 ? name : copyName(duplicationOf(name), depth + 1, session);
    }
    const QString base = duplicationOf(match.captured(2));
    const qint64 highest = highestNumberInIndex(numberingPattern(escapedForPattern(base)), session);
    return highest < 0 ? name : numbered(base, highest);
}

} // namespace

QString CampaignManager::newDisplayName(const CampaignSession& session)
{
    const std::shared_ptr<MainUserSettingEntity> settings = session.mainUserSettings();
    const QTimeZone zone = settings && !settings->UITimeZone().isEmpty() ? QTimeZone(settings->UITimeZone().toUtf8())
                                                                         : QTimeZone::systemTimeZone();
    // The interface's short date, as every screen shows a day.
    const auto formatter = std::make_shared<DateFormatter>(DateManager::shortDatePattern(),
                                                           zone.isValid() ? zone : QTimeZone::systemTimeZone(),
                                                           DateManager::applicationLocaleIdentifier());
    const QString base = Strings::text(QStringLiteral("UcCampSettings_Campaign_Default_Name"))
                             .arg(formatter->stringFromDate(QDateTime::currentDateTimeUtc()));
    return numbered(base, highestNumberInIndex(numberingPattern(StringAdditions::escapeBackslashes(base)), session));
}

QString CampaignManager::copyDisplayName(const QString& name, const CampaignSession& session)
{
    return copyName(name.isNull() ? QString(QLatin1String("")) : name, 0, session);
}
