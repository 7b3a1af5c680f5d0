// Counts the contacts of a list that a 3-criterion filter selects, for timing whole runs
// against the sqlite3 shell running the equivalent SQL on the same database:
//   tarvonel-filtercount make DATA_ROOT COUNT   makes the list; prints its database
//                                               path, then the equivalent SQL
//   tarvonel-filtercount count DATA_ROOT        counts (the list made by "make")
// The filter: City equals "paris", AND Age at least 30, OR the address ends with
// "@d7.example" (evaluated left to right).
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "lists/ListManager.h"
#include "lists/ListRepository.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Both modes use this account, which is how "count" finds the list that "make" left behind in an
// earlier run.
const QString kAccount = QStringLiteral("bench");

// Takes the field IDs because they differ from list to list. The order of the criteria matters, as
// they are evaluated left to right: the address test is joined to the result of the first two.
ContactFilter::Criteria criteria(const QString& city, const QString& age)
{
    auto make = [](const QString& target, int operation, const QString& operand, qint64 joinedBy) {
        auto c = std::make_shared<ListFilterCriterionEntity>();
        c->setTarget(target);
        c->setPrimaryOperation(QString::number(operation));
        c->setPrimaryOperand(operand);
        c->setOperator(joinedBy);
        return c;
    };
    return {make(city, 1, QStringLiteral("Paris"), 1), make(age, 4, QStringLiteral("30"), 0),
            make(Strings::text(QStringLiteral("UcListContacts_Mail")), 5, QStringLiteral("@d7.example"), 1)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s make DATA_ROOT COUNT | count DATA_ROOT\n", argv[0]);
        return 2;
    }
    // Must come before the first use of the list classes, which find their data folder through
    // HOME.
    qputenv("HOME", argv[2]);
    qunsetenv("XDG_CONFIG_HOME");
    // Creates DATA_ROOT too if it is absent, and succeeds when the folder already exists.
    QDir(QString::fromLocal8Bit(argv[2])).mkpath(QStringLiteral("Documents"));
    const bool make = qstrcmp(argv[1], "make") == 0;
    if (make) {
        auto list = ListMetadata::createWithAccountID(kAccount);
        ListRepository repository(list->getID(), kAccount);
        QStringList ids;
        // The order fixes the meaning of ids below: ids.at(0) is City, ids.at(1) is Age. Each ID
        // is read after the insertion.
        for (const auto& [caption, type] : {std::pair{"City", 0}, {"Age", 1}}) {
            ListContactFieldEntity field;
            field.setCaption(QString::fromLatin1(caption));
            field.setType(type);
            repository.insertContactField(field);
            ids.append(field.ID().toString());
        }
        const QStringList cities{QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("PARIS"),
                                 QStringLiteral("Nantes"), QStringLiteral("Lille")};
        const qint64 count = std::atoll(argv[3]);
        // One object serves for all contacts, so memory does not grow with the count. Each call
        // overwrites the previous contact, and a null pointer ends the stream.
        ListContactEntity contact;
        qint64 next = 0;
        const bool ok = repository.insertOrReplaceContactBulk(
            [&]() -> ListContactEntity* {
                if (next >= count)
                    return nullptr;
                const qint64 i = next++;
                // Clears the ID so that the reused object cannot pass an earlier contact's ID on
                // to the next.
                contact.setObject(QVariant(), ListContactEntity::kID());
                contact.setObject(QStringLiteral("user%1").arg(i), ListContactEntity::kLocalPart());
                contact.setObject(QStringLiteral("d%1.example").arg(i % 10), ListContactEntity::kDomain());
                // Cities repeat every 5 contacts, domains every 10 and ages every 80. Contact 32
                // is "PARIS" aged 32 and matches by city and age; contact 7 is only 7 but matches
                // by its domain. By the printed SQL, 23 of every 80 contacts are selected.
                contact.setObject(cities.at(i % cities.size()), ids.at(0));
                contact.setObject(QString::number(i % 80), ids.at(1));
                return &contact;
            },
            nullptr, nullptr);
        if (!ok)
            return 1;
        std::printf("%s\n", qPrintable(repository.databasePath()));
        // printf turns the doubled percent sign into the single one LIKE needs. lower() lets
        // "Paris" and "PARIS" both match.
        std::printf("SELECT COUNT(*) FROM Contact WHERE (lower(\"%s\") = 'paris' AND CAST(\"%s\" AS INTEGER) >= 30) "
                    "OR lower(LocalPart || '@' || Domain) LIKE '%%@d7.example';\n",
                    qPrintable(ids.at(0)), qPrintable(ids.at(1)));
        return 0;
    }
    const auto lists = ListManager::getAllListMetadataForAccountID(kAccount);
    if (lists.isEmpty())
        return 1;
    ListRepository repository(lists.first()->getID(), kAccount);
    const auto fields = repository.allContactFields();
    QString city;
    QString age;
    // The IDs were generated by the "make" run, so the fields are recognised by caption. Whatever
    // is not City is taken as the age, which relies on the list having just these two fields.
    for (const auto& field : fields)
        (field->Caption() == QLatin1String("City") ? city : age) = field->ID().toString();
    const auto count = ContactFilter::countContacts(repository, criteria(city, age), fields);
    // An empty result means the count failed, which is different from a count of 0.
    if (!count)
        return 1;
    std::printf("%lld\n", static_cast<long long>(*count));
    return 0;
}
