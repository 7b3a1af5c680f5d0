/*
 * Checks contact filtering at three levels: one criterion applied to a set, several criteria
 * joined, and counts taken over a stored list. The first tests use five contacts held in memory
 * and write a selection as positions such as "1,3", so a wrong result shows which contact is at
 * fault. The last test builds its own seven contacts and states each condition twice, as a filter
 * criterion and as SQL; the in-memory filter, the database count and the saved-filter counts must
 * all match what SQLite finds. Operation numbers take their meaning from the field's type: 3 is
 * "begins with" on a text but "greater than" on a number or a date.
 */
#include "ListTestSupport.h"
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "lists/ListManager.h"
#include "lists/ListRepository.h"
#include "lists/ListSaveQueue.h"

#include <QDateTime>

using namespace listtest;

namespace {

using ContactPtr = std::shared_ptr<ListContactEntity>;

// Owns the contacts that the sets below point to. A ContactSet holds raw pointers, so the fixture
// has to outlive every set made from it. Expected positions in the tests follow the order of the
// add() calls: inserting a contact anywhere but at the end shifts them.
struct Fixture
{
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    QList<ContactPtr> contacts;

    Fixture()
    {
        // The type decides which operators apply: 0 text, 1 number, 2 date, 3 boolean. The e-mail
        // address has no field here, because criteria reach it through a target of its own.
        for (const auto& [id, type] : {std::pair{"name", 0}, {"age", 1}, {"born", 2}, {"vip", 3}}) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setID(QString::fromLatin1(id));
            field->setType(type);
            fields.append(field);
        }
        // name, age, born, vip, address
        add("John Smith", "10", "2020-05-01", "yes", "john@x.fr");
        // This date puts the day before the month, and it must still count as later than
        // 2021-01-01.
        add("Marie", "20", "15/06/2021", "YES", "marie@y.fr");
        // The name is an empty text here, while the next contact has no name value at all. "abc"
        // cannot be read as a number, so number operators leave this contact out, even "differs".
        add("", "abc", "", "no", "anne@x.fr");
        add(nullptr, nullptr, nullptr, nullptr, "nobody@z.fr");
        // The age counts as 15, the later of the two dates in the text is the one compared, and
        // the capitals in the address check that e-mail criteria ignore case.
        add("jean", "15.9", "born on 2019-01-01 then 2022-03-04", "No", "JEAN@X.FR");
    }
    void add(const char* name, const char* age, const char* born, const char* vip, const char* email)
    {
        auto contact = std::make_shared<ListContactEntity>();
        const char* values[] = {name, age, born, vip};
        const char* keys[] = {"name", "age", "born", "vip"};
        for (int i = 0; i < 4; ++i) {
            // A null pointer becomes an invalid QVariant under the key, so the key is present
            // without a value. Passing it to fromUtf8 instead would store a text and lose the
            // difference from an empty one.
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
        // Walks the list and not the set, so the positions come out ascending whatever order the
        // set iterates in. A pointer that belongs to no contact of the fixture would leave no
        // trace in the text.
        for (qsizetype i = 0; i < contacts.size(); ++i) {
            if (set.contains(contacts.at(i).get()))
                at.append(QString::number(i + 1));
        }
        return at.join(u',');
    }
};

// Builds an unsaved criterion. Kind 0 tests a field, 1 keeps everybody and 2 keeps nobody. The
// operation is stored as text, "4" for 4. joinedBy tells how this criterion joins the result of
// those before it: 0 intersects, 1 unites.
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
    // The mail target is the translated label of this key. The cases also use the bare key, which
    // must work too, and a label from another language, which must match nobody.
    const QString mail = Strings::text(QStringLiteral("UcListContacts_Mail"));
    const QString day = QDateTime(QDate(2021, 1, 1), QTime(0, 0)).date().toString(Qt::ISODate);
    // An empty expected text means that nobody is kept. The label is printed on failure, since all
    // the cases share one loop.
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
    // Cases that cannot be evaluated fall into two groups. An empty first operand or an undefined
    // operator keeps everybody; an unknown field, or a "between" lacking its second bound, keeps
    // nobody. Contacts without a usable value depend on the type: age differs from 5 gives
    // "1,2,5", dropping "abc" and the missing age, while born before 2021-01-01 gives "1,3,4", as
    // a missing date counts as a very early one.
    const Case cases[] = {
        {"kind 1 keeps all", 1, {}, 0, {}, {}, "1,2,3,4,5"},
        {"kind 2 keeps none", 2, QStringLiteral("nowhere"), 1, QStringLiteral("x"), {}, ""},
        {"unknown field keeps none", 0, QStringLiteral("nowhere"), 1, QStringLiteral("x"), {}, ""},
        {"unknown field keeps none, even differs", 0, QStringLiteral("nowhere"), 2, QStringLiteral("x"), {}, ""},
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
        {"e-mail target as earlier builds stored it",
         0,
         QStringLiteral("UcListContacts_Mail"),
         1,
         QStringLiteral("Marie@Y.fr"),
         {},
         "2"},
        {"e-mail target of another language", 0, QStringLiteral("Courriel"), 5, QStringLiteral("@x.fr"), {}, ""},
    };
    for (const Case& c : cases) {
        // Every case starts again from the full set, because applyCriterion returns a subset of
        // the set it is given.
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
    // The operator belongs to the criterion that carries it. Here A is {2,5}, B is {2,5} and C is
    // {3,5}, so (A ∩ B) ∪ C gives {2,3,5}. Were each operator applied to the criterion after it,
    // (A ∪ B) ∩ C would give {5}. The 1 on the first criterion has nothing before it to unite
    // with.
    auto selected = ContactFilter::filterContacts(criteria, f.contacts, f.fields);
    ASSERT_TRUE(selected);
    ContactFilter::ContactSet set(selected->begin(), selected->end());
    // By hand with the set rule.
    auto a = ListManager::applyCriterion(*criteria[0], f.all(), f.fields);
    // An intersection is had by testing B on the contacts A kept; a union needs C tested on the
    // whole list, or contact 3, which A dropped, could not come back.
    auto b = ListManager::applyCriterion(*criteria[1], a, f.fields);
    auto c = ListManager::applyCriterion(*criteria[2], f.all(), f.fields);
    EXPECT_EQ(set, b.unite(c));
    EXPECT_EQ(f.positions(set), QStringLiteral("2,3,5"));

    // A criterion left whole and joined by OR makes the result the whole list.
    const ContactFilter::Criteria withWhole{criteria[0], criterion(0, QStringLiteral("name"), 1, QString(), {}, 1)};
    EXPECT_EQ(ContactFilter::filterContacts(withWhole, f.contacts, f.fields)->size(), 5);
    // One on a field the list does not have never widens the filter: it adds nobody, and
    // the filter names it for its callers to refuse.
    const ContactFilter::Criteria withUnknown{criteria[0],
                                              criterion(0, QStringLiteral("nowhere"), 2, QStringLiteral("x"), {}, 1)};
    // "Differs" is the telling operator here: read as "has no such value, so it differs", an
    // unknown field would bring in all five contacts through the union.
    const auto narrowed = ContactFilter::filterContacts(withUnknown, f.contacts, f.fields);
    ASSERT_TRUE(narrowed);
    EXPECT_EQ(f.positions(ContactFilter::ContactSet(narrowed->begin(), narrowed->end())), f.positions(a));
    EXPECT_EQ(ContactFilter::unknownTargets(withUnknown, f.fields), QStringList{QStringLiteral("nowhere")});
    EXPECT_TRUE(ContactFilter::unknownTargets(criteria, f.fields).isEmpty());

    // The flag is raised before the call, so the filter has to give no result at all. That is
    // distinct from an empty selection, which callers could take for "nobody matches".
    std::atomic<bool> cancelled{true};
    EXPECT_FALSE(ContactFilter::filterContacts(criteria, f.contacts, f.fields, &cancelled));
}

TEST_F(ListFixture, CountingInTheDatabaseAgreesWithTheSets)
{
    Fixture f;
    ListRepository repository(QStringLiteral("countlist"), kAccount);
    ASSERT_TRUE(repository.databaseQueue());
    // Fields are inserted before the contacts that carry values for them.
    for (const auto& field : f.fields)
        ASSERT_TRUE(repository.insertContactField(*field));
    ASSERT_TRUE(repository.insertOrReplaceContactBulk(f.contacts));
    const QString mail = Strings::text(QStringLiteral("UcListContacts_Mail"));
    // Name contains "a" and age from 15 both give {2,5}; the address beginning with "nobody" adds
    // contact 4, hence 3. The fixed number below guards against both ways of counting being wrong
    // alike.
    const ContactFilter::Criteria criteria{criterion(0, QStringLiteral("name"), 4, QStringLiteral("a"), {}, 1),
                                           criterion(0, QStringLiteral("age"), 4, QStringLiteral("15"), {}, 0),
                                           criterion(0, mail, 3, QStringLiteral("nobody"), {}, 1)};
    EXPECT_EQ(ContactFilter::countContacts(repository, criteria, f.fields),
              qint64(ContactFilter::filterContacts(criteria, f.contacts, f.fields)->size()));
    EXPECT_EQ(ContactFilter::countContacts(repository, criteria, f.fields), 3);
}

// Every kind of field the targeting panel offers, with every operator of its menu, counted
// by the grid's filter, by the count read from the database and by the saved filter's
// count, against a count that SQLite makes by itself on the same list.
class ContactFilterTable : public ListFixture
{};

TEST_F(ContactFilterTable, EveryFieldAndOperatorCountsAsSqlDoes)
{
    const QString imported = QStringLiteral("k7QpX2mZ"); // an identifier as an import makes them
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    // The order must match Row::values, since the loop that fills the contacts takes the key for
    // value i from field i.
    for (const auto& [id, type] : {std::pair{QStringLiteral("name"), 0},
                                   {QStringLiteral("age"), 1},
                                   {QStringLiteral("born"), 2},
                                   {QStringLiteral("gender"), 3},
                                   {imported, 0}}) {
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setID(id);
        field->setCaption(id);
        field->setType(type);
        fields.append(field);
    }
    struct Row
    {
        const char* email;
        const char* values[5]; // name, age, born, gender, imported; nullptr: no value
    };
    // Each row brings an edge: mixed case in the address, an age with decimals or a minus sign,
    // texts that are no number or date, and one contact with no values at all.
    const Row rows[] = {
        {"ann@example.test", {"Ann Lee", "30", "2020-05-01", "Mme", "Paris"}},
        {"Bob@Example.test", {"bob", "45", "2021-06-15", "M.", "Lyon"}},
        {"carl@gmial.com", {"Carl", "18", "", "M.", "paris 12"}},
        {"dora@example.org", {"", "abc", "no date", "Mme", ""}},
        {"ed@example.test", {nullptr, nullptr, nullptr, nullptr, nullptr}},
        {"fay@other.test", {"Fay Ann", "45.7", "2019-12-31", "mme", "Nice"}},
        {"gus@example.test", {"gus", "-3", "2021-01-01", "M.", "LYON"}},
    };
    QList<std::shared_ptr<ListContactEntity>> contacts;
    for (const Row& row : rows) {
        auto contact = std::make_shared<ListContactEntity>();
        contact->setEmail(QString::fromLatin1(row.email));
        for (int i = 0; i < 5; ++i)
            contact->setObject(row.values[i] ? QVariant(QString::fromLatin1(row.values[i])) : QVariant(),
                               fields.at(i)->ID().toString());
        contacts.append(contact);
    }
    ListRepository repository(QStringLiteral("everyoperator"), kAccount);
    ASSERT_TRUE(repository.databaseQueue());
    for (const auto& field : fields)
        ASSERT_TRUE(repository.insertContactField(*field));
    ASSERT_TRUE(repository.insertOrReplaceContactBulk(contacts));

    // The value SQLite compares, per kind of field (the data is plain ASCII).
    const auto text = [](const QString& column) { return QStringLiteral("lower(coalesce(\"%1\", ''))").arg(column); };
    // The address is stored in two columns and is joined again for the comparison. Both sides are
    // lowered, here by SQL and for the operand by toLower(), as the filter ignores case.
    const QString email = QStringLiteral("lower(LocalPart || '@' || Domain)");
    // Without an ELSE, an age that does not start like a number becomes NULL, and no comparison
    // with NULL holds, not even <>. The cast cuts decimals: "45.7" gives 45, so between 30 and 45
    // counts Ann, Bob and Fay.
    const QString number = QStringLiteral("(CASE WHEN age GLOB '[0-9]*' OR age GLOB '-[0-9]*' THEN CAST(age AS "
                                          "INTEGER) END)");
    // A missing or unreadable date is compared as 1970-01-01. Born before 2020-05-01 thus counts
    // 4: Fay by her date, and Carl, Dora and Ed for having none. Dates in this form sort as text
    // in the order of time.
    const QString date = QStringLiteral("(CASE WHEN born GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' THEN born "
                                        "ELSE '1970-01-01' END)");
    const auto textWhere = [](const QString& v, int operation, const QString& p) {
        switch (operation) {
        case 1:
            return QStringLiteral("%1 = '%2'").arg(v, p);
        case 2:
            // Holds for contacts without a value only because the column text is wrapped in
            // coalesce; a bare NULL <> 'x' would drop the row.
            return QStringLiteral("%1 <> '%2'").arg(v, p);
        case 3:
            // The two-argument arg() fills %1 and %2 and leaves %3 for the length. Comparing a
            // piece of the text avoids LIKE, where "_" and "%" in an operand would act as
            // wildcards.
            return QStringLiteral("substr(%1, 1, %3) = '%2'").arg(v, p).arg(p.size());
        case 4:
            return QStringLiteral("instr(%1, '%2') > 0").arg(v, p);
        default:
            return QStringLiteral("length(%1) >= %3 AND substr(%1, -%3) = '%2'").arg(v, p).arg(p.size());
        }
    };
    const auto orderWhere = [](const QString& v, int operation, const QString& p, const QString& s) {
        // Indexed by the operation number; the empty first entry makes 1 fall on "=". The
        // operation has to be from 1 to 7.
        const char* const signs[] = {"", "=", "<>", ">", ">=", "<", "<="};
        // Must come before the lookup, as the table ends at index 6.
        if (operation == 7)
            return QStringLiteral("%1 BETWEEN %2 AND %3").arg(v, p, s);
        return QStringLiteral("%1 %2 %3").arg(v, QLatin1String(signs[operation]), p);
    };
    struct Case
    {
        QString target;
        int operation;
        QString first;
        QString second;
        QString where;
    };
    QList<Case> cases;
    const QString emailTargets[] = {ContactFilter::emailTarget(), QStringLiteral("UcListContacts_Mail")};
    for (const QString& target : emailTargets) {
        // Capitals appear in operands as well as in stored addresses, so ignoring case is checked
        // from both sides.
        for (const auto& [operation, operand] : {std::pair{1, "ann@example.test"},
                                                 {1, "BOB@example.TEST"},
                                                 {2, "ann@example.test"},
                                                 {3, "Bob"},
                                                 {4, "bob"},
                                                 {4, "@example."},
                                                 {5, ".TEST"}})
            cases.append({target,
                          operation,
                          QString::fromLatin1(operand),
                          {},
                          textWhere(email, operation, QString::fromLatin1(operand).toLower())});
    }
    for (const QString& column : {QStringLiteral("name"), imported}) {
        for (int operation = 1; operation <= 5; ++operation) {
            // The same operands go to both columns, so some match nothing and others separate the
            // list. On the names, "ann" equals 0, differs from 7, begins 1, is contained in 2 and
            // ends 1.
            for (const char* operand : {"ann", "Paris", "LYON", "n"})
                cases.append({column,
                              operation,
                              QString::fromLatin1(operand),
                              {},
                              textWhere(text(column), operation, QString::fromLatin1(operand).toLower())});
        }
    }
    // The second operand is always passed, though only operation 7 uses it; the others must ignore
    // it.
    for (int operation = 1; operation <= 7; ++operation) {
        cases.append({QStringLiteral("age"), operation, QStringLiteral("30"), QStringLiteral("45"),
                      orderWhere(number, operation, QStringLiteral("30"), QStringLiteral("45"))});
        // The SQL operands carry their own quotes because orderWhere inserts them as they are. The
        // filter gets the plain dates.
        cases.append({QStringLiteral("born"), operation, QStringLiteral("2020-05-01"), QStringLiteral("2021-01-01"),
                      orderWhere(date, operation, QStringLiteral("'2020-05-01'"), QStringLiteral("'2021-01-01'"))});
    }
    // A boolean field has only "equals" and "differs", compared as text in any case: "Mme" counts
    // 3, "mme" included, and its opposite counts 4 with the contact that has no value.
    for (int operation = 1; operation <= 2; ++operation) {
        for (const char* operand : {"Mme", "M."})
            cases.append(
                {QStringLiteral("gender"),
                 operation,
                 QString::fromLatin1(operand),
                 {},
                 textWhere(text(QStringLiteral("gender")), operation, QString::fromLatin1(operand).toLower())});
    }

    const SqliteReader sql(repository.databasePath());
    int filterNumber = 0;
    QHash<QString, qint64> expectedByFilter;
    for (const Case& c : cases) {
        const std::string what =
            QStringLiteral("%1 op %2 '%3' '%4'").arg(c.target).arg(c.operation).arg(c.first, c.second).toStdString();
        const qint64 expected = sql.value(QStringLiteral("SELECT COUNT(*) FROM Contact WHERE ") + c.where).toLongLong();
        const ContactFilter::Criteria criteria{criterion(0, c.target, c.operation, c.first, c.second)};
        const auto selected = ContactFilter::filterContacts(criteria, contacts, fields);
        ASSERT_TRUE(selected) << what;
        EXPECT_EQ(selected->size(), expected) << what;
        EXPECT_EQ(ContactFilter::countContacts(repository, criteria, fields), expected) << what;
        // Saved as the panel saves a filter, for the count the list's save stores.
        ListFilterEntity filter;
        // A fresh identifier per case keeps each criterion in a filter of its own; under a shared
        // one, the criteria would belong together and no count would match its case.
        filter.setID(QStringLiteral("F%1").arg(++filterNumber));
        filter.setDisplayName(QString::fromStdString(what));
        ASSERT_TRUE(repository.insertFilter(filter));
        // The criterion is shared with the list, so this changes the entity that is saved on the
        // next line. Without the link, the saved count could not be traced to this case.
        criteria.first()->setFilter_ID(filter.ID().toString());
        ASSERT_TRUE(repository.insertOrReplaceBulkFilterCriterion(criteria));
        expectedByFilter.insert(filter.ID().toString(), expected);
    }
    // The cases are not all empty nor all full: each kind of field separates the list.
    qint64 someButNotAll = 0;
    for (const qint64 count : std::as_const(expectedByFilter))
        someButNotAll += count > 0 && count < qint64(std::size(rows)) ? 1 : 0;
    // There are 72 cases: 14 on the address, 40 on texts, 14 on age and birth date, 4 on gender.
    // At least 37 must select some contacts but not all, or a filter ignoring its criteria could
    // pass too easily.
    EXPECT_GT(someButNotAll, qint64(cases.size()) / 2);
    const QVariantList counts =
        ListSaveQueue::filterCounts(repository, QStringLiteral("everyoperator"), contacts, fields);
    // Checked before the loop, which visits just the entries returned and would not notice a
    // filter left out.
    ASSERT_EQ(counts.size(), expectedByFilter.size());
    for (const QVariant& entry : counts) {
        const QVariantList values = entry.toList();
        // An entry holds the count first and the filter's identifier third. An identifier that was
        // never saved would look up as 0.
        EXPECT_EQ(values.at(0).toLongLong(), expectedByFilter.value(values.at(2).toString()))
            << values.at(1).toString().toStdString();
    }
}

} // namespace
