// Bulk-writes COUNT generated contacts with 10 fields into a new list, for timing whole
// runs against a plain prepared-statement loop on the same schema:
//   tarvonel-listwrite DATA_ROOT COUNT
// DATA_ROOT becomes HOME, so the list lands in a fresh data folder there.
#include "DataRoot.h"
#include "GeneratedContacts.h"
#include "lists/ListMetadata.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!useDataRoot(argc, argv, 2, "DATA_ROOT COUNT"))
        return 2;
    auto list = ListMetadata::createWithAccountID(QStringLiteral("bench"));
    if (!list) {
        std::fprintf(stderr, "no list created\n");
        return 1;
    }
    ListRepository repository(list->getID(), QStringLiteral("bench"));
    const qint64 count = std::atoll(argv[2]);
    GeneratedContacts contacts(count, addContactFields(repository, 10));
    Error error;
    // The count is known, as it is for any list the application writes.
    if (!repository.insertOrReplaceContactBulk(contacts.source(), nullptr, &error, count)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(repository.countContacts()));
    return 0;
}
