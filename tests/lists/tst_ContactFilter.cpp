#include "ListTestSupport.h"
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "lists/ListManager.h"
#include "lists/ListRepository.h"

#include <QDateTime>

using namespace listtest;

namespace {

using ContactPtr = std::shared_ptr<ListContactEntity>;

struct Fixture
{
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    QList<ContactPtr> contacts;

    Fixture()
    {
        for (const auto& [id, type] : {std::pair{"name", 0}, {"age", 1}, {"born", 2}, {"vip", 3}}) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setID(QString::fromLatin1(id));
            field->setType(type);
            fields.append(field);
        }
        // name, age, born, vip, address
        add("John Smith", "10", "2020-05-01", "yes", "john@x.fr");
        add("Marie", "20", "15/06/2021", "YES", "marie@y.fr");
        add("", "abc", "", "no", "anne@x.fr");
        add(nullptr, nullptr, nullptr, nullptr, "nobody@z.fr");
        add("jean", "15.9", "born on 2019-01-01 then 2022-03-04", "No", "JEAN@X.FR");
    }
    void add(const char* name, const char* age, const char* born, const char* vip, const char* email)
    {
        auto contact = std::make_shared<ListContactEntity>();
        const char* values[] = {name, age, born, vip};
        const char* keys[] = {"name", "age", "born", "vip"};
        for (int i = 0; i < 4; ++i) {
            if (values[i])
                contact->setObject(QString::fromUtf8(values[i]), QString::fromLatin1(keys[i]));
            else
                contact->setObject(QVariant(), QString::fromLatin1(keys[i]));
        }
        contact->setEmail(QString::fromLatin1(email));
        contacts.append(contact);
    }
    ContactFilter::ContactSet all() const
    {
        ContactFilter::ContactSet set;
        for (const auto& c : contacts)
            set.insert(c.get());
        return set;
    }
    // The positions (1-based) of the contacts a set holds, as text "1,3".
    QString positions(const ContactFilter::ContactSet& set) const
    {
        QStringList at;
        for (qsizetype i = 0; i < contacts.size(); ++i) {
            if (set.contains(contacts.at(i).get()))
                at.append(QString::number(i + 1));
        }
        return at.join(u',');
    }
};

std::shared_ptr<ListFilterCriterionEntity> criterion(qint64 kind, const QString& target, int operation,
                                                     const QString& first, const QString& second = QString(),
                                                     qint64 joinedBy = 0)
{
    auto c = std::make_shared<ListFilterCriterionEntity>();
    c->setKind(kind);
    c->setTarget(target);
    c->setPrimaryOperation(QString::number(operation));
    c->setPrimaryOperand(first);
    c->setSecondaryOperand(second);
    c->setOperator(joinedBy);
    return c;
}

TEST(ContactFilter, OneCriterionSelectsByItsFieldsFamily)
{
    Fixture f;
    const QString mail = Strings::text(QStringLiteral("UcListContacts_Mail"));
    const QString day = QDateTime(QDate(2021, 1, 1), QTime(0, 0)).date().toString(Qt::ISODate);
    struct Case
    {
        const char* what;
        qint64 kind;
        QString target;
        int operation;
        QString first;
        QString second;
        const char* expected;
    };
    const Case cases[] = {
        {"kind 1 keeps all", 1, {}, 0, {}, {}, "1,2,3,4,5"},
        {"kind 2 keeps none", 2, QStringLiteral("nowhere"), 1, QStringLiteral("x"), {}, ""},
        {"unknown field keeps all", 0, QStringLiteral("nowhere"), 1, QStringLiteral("x"), {}, "1,2,3,4,5"},
        {"empty operand keeps all, even differs", 0, QStringLiteral("name"), 2, QStringLiteral(""), {}, "1,2,3,4,5"},
        {"contains, any case", 0, QStringLiteral("name"), 4, QStringLiteral("SMITH"), {}, "1"},
        {"begins with a space", 0, QStringLiteral("name"), 3, QStringLiteral(" john"), {}, ""},
        {"differs keeps missing values", 0, QStringLiteral("name"), 2, QStringLiteral("marie"), {}, "1,3,4,5"},
        {"ends with", 0, QStringLiteral("name"), 5, QStringLiteral("AN"), {}, "5"},
        {"text operator 6 undefined", 0, QStringLiteral("name"), 6, QStringLiteral("x"), {}, "1,2,3,4,5"},
        {"number differs needs numbers", 0, QStringLiteral("age"), 2, QStringLiteral("5"), {}, "1,2,5"},
        {"number integer part", 0, QStringLiteral("age"), 1, QStringLiteral("15"), {}, "5"},
        {"between both bounds", 0, QStringLiteral("age"), 7, QStringLiteral("10"), QStringLiteral("20"), "1,2,5"},
        {"between without second bound", 0, QStringLiteral("age"), 7, QStringLiteral("10"), QStringLiteral(""), ""},
        {"number operator 8 undefined", 0, QStringLiteral("age"), 8, QStringLiteral("1"), {}, "1,2,3,4,5"},
        {"before a date keeps the dateless", 0, QStringLiteral("born"), 5, day, {}, "1,3,4"},
        {"last date of the text", 0, QStringLiteral("born"), 3, day, {}, "2,5"},
        {"boolean equals any case", 0, QStringLiteral("vip"), 1, QStringLiteral("Yes"), {}, "1,2"},
        {"boolean differs", 0, QStringLiteral("vip"), 2, QStringLiteral("yes"), {}, "3,4,5"},
        {"e-mail target", 0, mail, 5, QStringLiteral("@X.FR"), {}, "1,3,5"},
        {"e-mail target of another language",
         0,
         QStringLiteral("Courriel"),
         5,
         QStringLiteral("@x.fr"),
         {},
         "1,2,3,4,5"},
    };
    for (const Case& c : cases) {
        const auto built = criterion(c.kind, c.target, c.operation, c.first, c.second);
        EXPECT_EQ(f.positions(ListManager::applyCriterion(*built, f.all(), f.fields)), QString::fromLatin1(c.expected))
            << c.what;
    }
    EXPECT_TRUE(ListManager::applyCriterion(*criterion(2, {}, 0, {}), {}, f.fields).isEmpty());
}

TEST(ContactFilter, CriteriaJoinLeftToRight)
{
    Fixture f;
    // (A ∩ B) ∪ C: A name contains "a" (2,3?,5), B age ≥ 15, C vip equals "no".
    const ContactFilter::Criteria criteria{criterion(0, QStringLiteral("name"), 4, QStringLiteral("a"), {}, 1),
                                           criterion(0, QStringLiteral("age"), 4, QStringLiteral("15"), {}, 0),
                                           criterion(0, QStringLiteral("vip"), 1, QStringLiteral("no"), {}, 1)};
    auto selected = ContactFilter::filterContacts(criteria, f.contacts, f.fields);
    ASSERT_TRUE(selected);
    ContactFilter::ContactSet set(selected->begin(), selected->end());
    // By hand with the set rule.
    auto a = ListManager::applyCriterion(*criteria[0], f.all(), f.fields);
    auto b = ListManager::applyCriterion(*criteria[1], a, f.fields);
    auto c = ListManager::applyCriterion(*criteria[2], f.all(), f.fields);
    EXPECT_EQ(set, b.unite(c));
    EXPECT_EQ(f.positions(set), QStringLiteral("2,3,5"));

    // A criterion left whole and joined by OR makes the result the whole list.
    const ContactFilter::Criteria withWhole{criteria[0],
                                            criterion(0, QStringLiteral("nowhere"), 1, QStringLiteral("x"), {}, 1)};
    EXPECT_EQ(ContactFilter::filterContacts(withWhole, f.contacts, f.fields)->size(), 5);

    std::atomic<bool> cancelled{true};
    EXPECT_FALSE(ContactFilter::filterContacts(criteria, f.contacts, f.fields, &cancelled));
}

TEST_F(ListFixture, CountingInTheDatabaseAgreesWithTheSets)
{
    Fixture f;
    ListRepository repository(QStringLiteral("countlist"), kAccount);
    ASSERT_TRUE(repository.databaseQueue());
    for (const auto& field : f.fields)
        ASSERT_TRUE(repository.insertContactField(*field));
    ASSERT_TRUE(repository.insertOrReplaceContactBulk(f.contacts));
    const QString mail = Strings::text(QStringLiteral("UcListContacts_Mail"));
    const ContactFilter::Criteria criteria{criterion(0, QStringLiteral("name"), 4, QStringLiteral("a"), {}, 1),
                                           criterion(0, QStringLiteral("age"), 4, QStringLiteral("15"), {}, 0),
                                           criterion(0, mail, 3, QStringLiteral("nobody"), {}, 1)};
    EXPECT_EQ(ContactFilter::countContacts(repository, criteria, f.fields),
              qint64(ContactFilter::filterContacts(criteria, f.contacts, f.fields)->size()));
    EXPECT_EQ(ContactFilter::countContacts(repository, criteria, f.fields), 3);
}

} // namespace
