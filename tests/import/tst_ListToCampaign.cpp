/*
 * Copies a small contact list into a campaign and compares the result with what plain C++ predicts
 * from the same people. The fixture fills a list database with nine contacts, three fields and a
 * saved filter, then creates an empty campaign; the tests run the importer between the two. Some
 * copies return recipient records and create only the campaign's fields, while the whole-list copy
 * writes the recipients too. Failed copies must leave the campaign as it was, and the order of its
 * columns must follow the list.
 */
#include "ImportTestSupport.h"

#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "import/ImportRecipientsImportList.h"
#include "lists/ContactFilter.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include <functional>

using namespace importtest;

namespace {

// One contact as the tests know it. The same values fill the list and feed the predictions, so
// changing a person changes both sides, apart from the few rows and addresses spelled out in the
// tests.
struct Person
{
    const char* local;
    const char* first;
    int age;
    const char* note;
};

// First (text), Age (number), Note (text); a saved filter FX: (Age >= 30 OR First = Zoe)
// AND Note contains "vip".
const QList<Person> kPeople = {
    {"ann", "Ann", 34, "vip"},   {"bob", "Bob", 22, "vip"},   {"zoe", "Zoe", 19, "vip gold"},
    {"carl", "Carl", 45, "new"}, {"dan", "Dan", 30, "VIP"},   {"eve", "Eve", 29, ""},
    {"zed", "Zoe", 52, "plain"}, {"fay", "Fay", 61, "a vip"}, {"gus", "Gus", 12, "vip"},
};

// Repeats the saved filter FX in C++, independently of the importer. It selects ann, dan, fay and
// zoe: dan sits on the limit of 30 and has "VIP" in capitals, zoe is 19 but passes by her first
// name, and zed is also a "Zoe" but fails on the note "plain".
bool inFilter(const Person& p)
{
    return (p.age >= 30 || QString::fromLatin1(p.first) == QLatin1String("Zoe")) &&
           QString::fromLatin1(p.note).contains(QLatin1String("vip"), Qt::CaseInsensitive);
}

class ListToCampaignTest : public ImportFixture
{
protected:
    // Builds the list, then its filter, then the campaign. The order matters: the contacts and the
    // criteria both refer to fields by ID, so m_fields must be filled before id() is called.
    void SetUp() override
    {
        ImportFixture::SetUp();
        m_list = ListMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(m_list);
        m_list->setDisplayName(QStringLiteral("People"));
        ASSERT_TRUE(m_list->saveToMetadata());
        m_listRepository = std::make_unique<ListRepository>(m_list->getID(), kAccount);
        // The number is the field type: 0 for text, 1 for a number. It decides how a criterion is
        // read, since operation 4 means "at least" on Age and "contains" on Note.
        const QList<std::pair<QString, int>> captions{
            {QStringLiteral("First"), 0}, {QStringLiteral("Age"), 1}, {QStringLiteral("Note"), 0}};
        for (const auto& [caption, type] : captions) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setCaption(caption);
            field->setType(type);
            // The size is read before the append, so First, Age and Note get the indexes 2, 3 and
            // 4.
            field->setIndex(m_fields.size() + 2);
            m_fields.append(field);
        }
        ASSERT_TRUE(m_listRepository->insertContactFieldBulk(m_fields));
        ListRepository::ContactList contacts;
        for (qsizetype i = 0; i < kPeople.size(); ++i) {
            auto contact = std::make_shared<ListContactEntity>();
            contact->setObject(QString::fromLatin1(kPeople.at(i).local), ListContactEntity::kLocalPart());
            contact->setObject(QStringLiteral("Shop.Example"), ListContactEntity::kDomain());
            // States alternate 0, 1, 0 and so on, so the tests can see that a copy takes contacts
            // of both states and carries the state along.
            contact->setObject(int(i % 2), ListContactEntity::kState());
            contact->setObject(QString::fromLatin1(kPeople.at(i).first), id(0));
            contact->setObject(QString::number(kPeople.at(i).age), id(1));
            contact->setObject(QString::fromLatin1(kPeople.at(i).note), id(2));
            contacts.append(contact);
        }
        ASSERT_TRUE(m_listRepository->insertOrReplaceContactBulk(contacts));

        ListFilterEntity filter;
        filter.setID(QStringLiteral("FX"));
        filter.setDisplayName(QStringLiteral("Older or Zoe, vip"));
        ASSERT_TRUE(m_listRepository->insertFilter(filter));
        // The fourth argument joins a criterion to those before it, 0 for AND and 1 for OR, and
        // the last one gives its place. Read in order this is (Age >= 30 OR First = Zoe) AND Note
        // contains "vip"; another order would group the criteria differently and no longer match
        // inFilter().
        ASSERT_TRUE(m_listRepository->insertOrReplaceBulkFilterCriterion(
            {criterion(id(1), 4, QStringLiteral("30"), 0, 0), criterion(id(0), 1, QStringLiteral("Zoe"), 1, 1),
             criterion(id(2), 4, QStringLiteral("vip"), 0, 2)}));

        auto campaign = CampaignMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(campaign);
        m_campaign = std::make_shared<CampaignRepository>(campaign->getID(), kAccount);
        ASSERT_TRUE(m_campaign->databaseQueue());
    }

    // Takes a position in m_fields: 0 for First, 1 for Age, 2 for Note. The ID it returns is the
    // key of that field's value in a contact and the target of a criterion.
    QString id(int field) const { return m_fields.at(field)->ID().toString(); }

    // Makes a criterion that belongs to filter FX. The operation is stored as text, while the
    // joining operator and the order stay numbers.
    static std::shared_ptr<ListFilterCriterionEntity> criterion(const QString& target, int operation,
                                                                const QString& operand, qint64 joinedBy, int order)
    {
        auto c = std::make_shared<ListFilterCriterionEntity>();
        c->setFilter_ID(QStringLiteral("FX"));
        c->setTarget(target);
        c->setPrimaryOperation(QString::number(operation));
        c->setPrimaryOperand(operand);
        c->setOperator(joinedBy);
        c->setNumOrder(order);
        return c;
    }

    // Gives a new importer on each call, bound to the campaign m_campaign holds at that moment. A
    // test that replaces m_campaign must do so before calling this.
    ImportRecipientsImportList copier() { return ImportRecipientsImportList(m_list, m_campaign, notices()); }

    // The oracle's addresses, sorted.
    static QStringList expectedLocals(const std::function<bool(const Person&)>& selected)
    {
        QStringList locals;
        for (const Person& p : kPeople) {
            if (selected(p))
                locals << QString::fromLatin1(p.local);
        }
        locals.sort();
        return locals;
    }
    // Sorts the local parts as expectedLocals() does, so comparing the two checks who was copied
    // and how many times, but not in which order.
    static QStringList locals(const ImportRecipientsImportList::Records& records)
    {
        QStringList locals;
        for (const auto& record : records)
            locals << record->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString();
        locals.sort();
        return locals;
    }
    const Person& personOf(const CampaignRecipientEntity& record) const
    {
        const QString local = record.objectForKeyedSubscript(QStringLiteral("LocalPart")).toString();
        for (const Person& p : kPeople) {
            if (local == QLatin1String(p.local))
                return p;
        }
        // The result is a reference, so the fallback has to outlive the call. An unknown address
        // gives this blank person, and the comparisons of names and notes that follow then fail.
        static const Person none{"", "", 0, ""};
        return none;
    }

    std::shared_ptr<ListMetadata> m_list;
    std::unique_ptr<ListRepository> m_listRepository;
    // Kept in the order First, Age, Note, which id() relies on.
    QList<std::shared_ptr<ListContactFieldEntity>> m_fields;
    std::shared_ptr<CampaignRepository> m_campaign;
};

// Without a mapping, each list field gets a new campaign field with its caption and type. The
// values in a record are keyed by the IDs of these new fields, not by those of the list.
TEST_F(ListToCampaignTest, UnmappedCopyMakesEveryFieldAndOneRecordPerContact)
{
    auto importer = copier();
    // The address comes first, before the list's own fields. A mapping uses these same four
    // positions.
    EXPECT_EQ(importer.getRecipientFieldCaptionsFromList(),
              QStringList({Strings::text(QStringLiteral("UcCampImportMapping_Email")), "First", "Age", "Note"}));
    Error error;
    const auto records = importer.getRecipientsFormList(&error);
    ASSERT_FALSE(error) << error.description().toStdString();
    EXPECT_EQ(locals(records), expectedLocals([](const Person&) { return true; }));

    const auto fields = m_campaign->recipientFields();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields.at(0)->Caption(), QStringLiteral("First"));
    EXPECT_EQ(fields.at(1)->Type(), 1);
    for (const auto& record : records) {
        const Person& p = personOf(*record);
        EXPECT_EQ(record->objectForKeyedSubscript(QStringLiteral("Domain")).toString(), QStringLiteral("Shop.Example"));
        EXPECT_EQ(record->objectForKeyedSubscript(fields.at(0)->ID().toString()).toString(), QLatin1String(p.first));
        EXPECT_EQ(record->objectForKeyedSubscript(fields.at(1)->ID().toString()).toString(), QString::number(p.age));
    }
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices.first()->ended, 1);
    EXPECT_TRUE(m_notices.first()->succeeded);

    // A second copy makes a second set of fields.
    copier().getRecipientsFormList();
    EXPECT_EQ(m_campaign->recipientFields().size(), 6);
}

// Runs the same filter without and then with a mapping, into one campaign, so the second copy
// finds the fields of the first already there.
TEST_F(ListToCampaignTest, FilteredCopyGivesTheOraclesRecipientsMappedOrNot)
{
    const auto oracle = expectedLocals(inFilter);
    // Two empty lists would compare equal, so the prediction must name someone for the checks
    // below to mean anything.
    ASSERT_FALSE(oracle.isEmpty());
    EXPECT_EQ(locals(copier().getRecipientsFormListWithFilterID(QStringLiteral("FX"))), oracle);

    // Mapped: the address, First to a new field, Age left out, Note to a new field.
    // The criterion on Age still counts, though Age is not copied.
    auto email = std::make_shared<CampaignRecipientFieldEntity>();
    // A mapping entry whose ID is the e-mail caption stands for the campaign's address instead of
    // an ordinary field.
    email->setID(Strings::text(QStringLiteral("UcCampImportMapping_Email")));
    auto first = std::make_shared<CampaignRecipientFieldEntity>();
    first->setCaption(QStringLiteral("Given name"));
    first->setIndex(2);
    auto note = std::make_shared<CampaignRecipientFieldEntity>();
    note->setCaption(QStringLiteral("Remark"));
    note->setIndex(3);
    const auto records =
        copier().getRecipientsFormListWithFilterID(QStringLiteral("FX"), {email, first, nullptr, note});
    EXPECT_EQ(locals(records), oracle);
    const auto fields = m_campaign->recipientFields();
    QStringList captions;
    QString ageField;
    for (const auto& field : fields) {
        captions << field->Caption();
        if (field->Caption() == QLatin1String("Age"))
            ageField = field->ID().toString();
    }
    captions.sort();
    // Age, First and Note come from the unmapped copy, Given name and Remark from the mapped one.
    // Finding Age here also shows that ageField holds a real ID, without which the check that
    // records lack it would prove nothing.
    EXPECT_EQ(captions, QStringList({"Age", "First", "Given name", "Note", "Remark"}));
    for (const auto& record : records) {
        const Person& p = personOf(*record);
        EXPECT_EQ(record->objectForKeyedSubscript(first->ID().toString()).toString(), QLatin1String(p.first));
        EXPECT_EQ(record->objectForKeyedSubscript(note->ID().toString()).toString(), QLatin1String(p.note));
        EXPECT_FALSE(record->contains(ageField));
    }
}

TEST_F(ListToCampaignTest, MappedAddressesComeFromTheChosenColumn)
{
    // The list's address goes to an ordinary field; First is the campaign's address.
    auto address = std::make_shared<CampaignRecipientFieldEntity>();
    address->setCaption(QStringLiteral("Old address"));
    auto email = std::make_shared<CampaignRecipientFieldEntity>();
    email->setID(Strings::text(QStringLiteral("UcCampImportMapping_Email")));
    const auto records = copier().getRecipientsFormListWithRecipientFields({address, email, nullptr, nullptr});
    QStringList got;
    for (const auto& record : records) {
        // First has no "@": the whole value is the local part and the domain is empty.
        EXPECT_EQ(record->objectForKeyedSubscript(QStringLiteral("Domain")).toString(), QString());
        got << record->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString() + u'|' +
                   record->objectForKeyedSubscript(address->ID().toString()).toString();
    }
    QStringList expected;
    for (const Person& p : kPeople)
        expected << QStringLiteral("%1|%2@shop.example").arg(QLatin1String(p.first), QLatin1String(p.local));
    got.sort();
    expected.sort();
    // The list's address in an ordinary field is written whole, in lower case.
    EXPECT_EQ(got, expected);
}

TEST_F(ListToCampaignTest, AFailedFieldEndsWithNoRecipientAndNoFieldLeft)
{
    // Neither the rows nor the columns of the fields made before the refusal stay: a
    // column left behind would take room from every later import.
    const auto columnsOf = [this](const char* table) {
        return SqliteReader(m_campaign->databasePath()).columns(QString::fromLatin1(table));
    };
    const QStringList included = columnsOf("Recipient");
    const QStringList excluded = columnsOf("ExcludeRecipient");
    // The second field row is refused by the campaign's database.
    m_campaign->databaseQueue()->inDatabase([](QVDatabase& db) {
        ASSERT_TRUE(db.executeUpdate(
            QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.RecipientField WHEN (SELECT COUNT(*) "
                           "FROM main.RecipientField) >= 1 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    });
    Error error;
    const auto records = copier().getRecipientsFormListWithFilterID(QStringLiteral("FX"), &error);
    EXPECT_TRUE(records.isEmpty());
    EXPECT_TRUE(error);
    EXPECT_TRUE(m_campaign->recipientFields().isEmpty());
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_EQ(m_notices.first()->kind, 3);
    EXPECT_FALSE(m_notices.first()->succeeded);

    // The direct copy gives -1 on failure and the number of contacts on success. It must undo the
    // field it made before the refusal, just as the filtered copy did.
    EXPECT_EQ(copier().copyWholeListIntoCampaign(&error), -1);
    EXPECT_EQ(m_campaign->countRecipient(QString()), 0);
    EXPECT_TRUE(m_campaign->recipientFields().isEmpty());
    EXPECT_EQ(columnsOf("Recipient"), included);
    EXPECT_EQ(columnsOf("ExcludeRecipient"), excluded);
}

// Here the recipients land in the campaign's database, so the rows are read back from the file by
// SQL. The columns of the copied fields are named by field ID, and the rows are numbered from 1 in
// the list's order, each with its state.
TEST_F(ListToCampaignTest, AWholeListGoesStraightIntoTheCampaign)
{
    Error error;
    EXPECT_EQ(copier().copyWholeListIntoCampaign(&error), kPeople.size()) << error.description().toStdString();
    EXPECT_EQ(m_campaign->countRecipient(QString()), kPeople.size());
    const auto fields = m_campaign->recipientFields();
    ASSERT_EQ(fields.size(), 3);
    const QStringList rows = SqliteReader(m_campaign->databasePath())
                                 .rows(QStringLiteral("SELECT \"Index\", LocalPart, Domain, State, \"%1\", \"%2\" "
                                                      "FROM Recipient ORDER BY \"Index\"")
                                           .arg(fields.at(0)->ID().toString(), fields.at(1)->ID().toString()));
    ASSERT_EQ(rows.size(), kPeople.size());
    EXPECT_EQ(rows.first(), QStringLiteral("1|ann|Shop.Example|0|Ann|34"));
    EXPECT_EQ(rows.at(1), QStringLiteral("2|bob|Shop.Example|1|Bob|22"));
}

// The list shows its columns in the order its database holds them, whatever their
// indexes say: a column added by the list's column manager is numbered from 0 and shows
// last. Every copy gives the campaign the list's order, after the columns it has.
TEST_F(ListToCampaignTest, EveryCopyKeepsTheListsColumnOrder)
{
    auto added = std::make_shared<ListContactFieldEntity>();
    added->setCaption(QStringLiteral("City"));
    added->setIndex(0);
    ASSERT_TRUE(m_listRepository->insertContactField(*added));
    QStringList listOrder;
    for (const auto& field : m_listRepository->allContactFields())
        listOrder << field->Caption();
    // City has index 0 and the others have 2 to 4, so sorting by index would put it first.
    ASSERT_EQ(listOrder, QStringList({"First", "Age", "Note", "City"}));

    const auto captions = [](const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields) {
        QStringList shown;
        for (const auto& field : fields)
            shown << field->Caption();
        return shown;
    };
    // The three ways to copy, each reduced to a call whose result is dropped, since only the
    // resulting columns are compared.
    const QList<std::pair<const char*, std::function<void(ImportRecipientsImportList&)>>> copies{
        {"records", [](ImportRecipientsImportList& copy) { copy.getRecipientsFormList(); }},
        {"filtered records",
         [](ImportRecipientsImportList& copy) { copy.getRecipientsFormListWithFilterID(QStringLiteral("FX")); }},
        {"whole list", [](ImportRecipientsImportList& copy) { copy.copyWholeListIntoCampaign(); }},
    };
    for (const auto& [name, copy] : copies) {
        SCOPED_TRACE(name);
        auto metadata = CampaignMetadata::createWithAccountID(kAccount);
        ASSERT_TRUE(metadata);
        // Each way starts from a fresh campaign, because fields left by an earlier copy would show
        // up in the captions compared below.
        m_campaign = std::make_shared<CampaignRepository>(metadata->getID(), kAccount);
        // A column the campaign has already stays first.
        CampaignRecipientFieldEntity own;
        own.setCaption(QStringLiteral("Own"));
        // Higher than every index in the list, so ordering by the list's indexes would push this
        // column behind the copied ones.
        own.setIndex(5);
        ASSERT_TRUE(m_campaign->insertRecipientField(own));
        auto importer = copier();
        copy(importer);
        EXPECT_EQ(captions(m_campaign->recipientFields()), QStringList({"Own", "First", "Age", "Note", "City"}));
    }
}

// A send through a saved filter reads every criterion as the targeting panel stored it.
class ContactFilterSend : public ListToCampaignTest
{
protected:
    // Deletes the stored criteria of FX first, so that the ones from SetUp() cannot go on
    // filtering beside the new ones. The filter itself stays.
    void replaceCriteria(const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria)
    {
        ASSERT_TRUE(m_listRepository->deleteAllFilterCriterionWithFilterID(QStringLiteral("FX")));
        ASSERT_TRUE(m_listRepository->insertOrReplaceBulkFilterCriterion(criteria));
    }
};

TEST_F(ContactFilterSend, AnEmailCriterionSelectsItsRecipientsHoweverItsTargetWasStored)
{
    // The caption the panel writes, and the strings key earlier builds wrote.
    for (const QString& target : {ContactFilter::emailTarget(), QStringLiteral("UcListContacts_Mail")}) {
        // Of the nine addresses only zoe's contains these letters, and they are given in capitals,
        // so the match must ignore case.
        replaceCriteria({criterion(target, 3, QStringLiteral("ZO"), 0, 0)});
        Error error;
        EXPECT_EQ(locals(copier().getRecipientsFormListWithFilterID(QStringLiteral("FX"), &error)),
                  QStringList{QStringLiteral("zoe")})
            << target.toStdString();
        EXPECT_FALSE(error);
    }
}

TEST_F(ContactFilterSend, AFilterOnAFieldTheListNoLongerHasIsRefused)
{
    // Joined by OR or by AND, the criterion on a gone field would widen or narrow the send.
    for (const qint64 joinedBy : {qint64(0), qint64(1)}) {
        // Both rounds share one fixture, so the notice of the first must go before the second
        // expects exactly one.
        m_notices.clear();
        // Skipping the second criterion would select everyone of 30 or more. The copy must refuse
        // the whole filter instead, with no record and no new campaign field.
        replaceCriteria({criterion(id(1), 4, QStringLiteral("30"), 0, 0),
                         criterion(QStringLiteral("goneField"), 1, QStringLiteral("x"), joinedBy, 1)});
        Error error;
        EXPECT_TRUE(copier().getRecipientsFormListWithFilterID(QStringLiteral("FX"), &error).isEmpty());
        EXPECT_TRUE(error);
        EXPECT_EQ(error.description(), Strings::text(QStringLiteral("UcListContacts_FilterUnknownField")));
        EXPECT_TRUE(m_campaign->recipientFields().isEmpty());
        ASSERT_EQ(m_notices.size(), 1);
        EXPECT_FALSE(m_notices.first()->succeeded);
    }
}

} // namespace
