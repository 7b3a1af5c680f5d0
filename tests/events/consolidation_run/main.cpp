// One consolidation of a campaign's send in a process of its own, so that a test can
// kill it at any point:
//   consolidation_run [--blacklist=<id>...] <account> <campaign> <item> <change files...>
// The item's local version is the one stored; only the files beyond it are read, as a
// run of the events road downloads them. The campaign's unsubscribers and complaints go
// to the blacklists named; a real unsubscription is not also counted as a click.

#include "events/ChangeFile.h"
#include "events/EventsCampaignContainer.h"
#include "events/EventsGlobal.h"
#include "events/EventsItem.h"
#include "statistics/ActivityGlobalRepository.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    QStringList blacklists;
    for (qsizetype i = arguments.size() - 1; i > 0; --i) {
        if (arguments.at(i).startsWith(QStringLiteral("--blacklist=")))
            blacklists.prepend(arguments.takeAt(i).mid(12));
    }
    if (arguments.size() < 5)
        return 2;
    const QString account = arguments.at(1);
    const QString campaign = arguments.at(2);
    const QString itemID = arguments.at(3);
    const QStringList files = arguments.mid(4);

    auto global = std::make_shared<EventsGlobal>(account, std::make_shared<ActivityGlobalRepository>(account));
    const QString serverID = QStringLiteral("srv-") + itemID;
    const QVariantMap stored = global
                                   ->itemsByServerIDForEvents({{serverID + QStringLiteral("/diffs"),
                                                                QVariantMap{{QStringLiteral("version"), 1}}}})
                                   .value(serverID)
                                   .toMap();
    const QVariant local = stored.value(QStringLiteral("LocalVersion"));
    QStringList newer;
    for (const QString& file : files) {
        if (ChangeFile::versionOfFile(file) > local.toLongLong())
            newer.append(file);
    }
    if (newer.isEmpty())
        return 0;
    EventsCampaignContainer run(campaign, global, {false, 2, QStringLiteral("Spring"), blacklists}, {});
    run.addEventsItem(std::make_shared<EventsItem>(
        QVariantMap{{QStringLiteral("ItemID"), itemID},
                    {QStringLiteral("ParentID"), campaign},
                    {QStringLiteral("ServerID"), serverID},
                    {QStringLiteral("Type"), 1},
                    {QStringLiteral("LocalVersion"), local},
                    {QStringLiteral("ServerVersion"), ChangeFile::versionFromFiles(newer)}},
        newer));
    run.consolidate();
    return 0;
}
