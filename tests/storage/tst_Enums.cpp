/*
 * Checks the tables that turn stored numbers into names and names into numbers for a record class
 * and field, and the display texts shown for such numbers. Two parameterized suites look up single
 * cases in each direction; further tests walk whole dictionaries to show that the directions agree
 * and to pin their sizes. The display tests share a fixture that sets the language of Strings and
 * puts the earlier one back, because nearly all of those texts depend on it. The map of template
 * texts is the exception: it is built once and ignores later language changes.
 */
#include "StorageTestSupport.h"
#include "core/Strings.h"
#include "storage/Enums.h"

#include <optional>

using namespace storagetest;

namespace {

const QString kCampaign = QStringLiteral("CampaignMetadata");
const QString kMain = QStringLiteral("MainMetadata");

// One lookup from number to name. The strings are plain Latin-1 literals, converted inside the
// test.
struct NameCase
{
    const char* recordClass;
    const char* field;
    // nullopt stands for a null column value, which is not the same as 0 for all fields.
    std::optional<qint64> value;
    const char* name; // nullptr: no name
};

class EnumNames : public ::testing::TestWithParam<NameCase>
{};

TEST_P(EnumNames, NumberToName)
{
    const NameCase c = GetParam();
    // The number comes before the field here, whereas getNumberEnumForClass takes the field before
    // the name. Class and field are both strings, so swapping them would compile.
    const QString name =
        Enums::getStringEnumForClass(QString::fromLatin1(c.recordClass), c.value, QString::fromLatin1(c.field));
    // A missing name has to be a null string; an empty one that is not null fails this check.
    if (c.name)
        EXPECT_EQ(name, QString::fromLatin1(c.name));
    else
        EXPECT_TRUE(name.isNull()) << name.toStdString();
}

// What an unlisted number gives depends on the field: State 9 falls back to DRAFTING and Priority
// 7 to NORMAL, but SplitDelayKind 2 has no name. MonitorEvents 3 is a single entry whose name
// contains a comma, while ShownPages is a set of bits: 5 is 1 + 4 and gives two names, joined from
// the lowest bit up. A bit outside the table, such as 8388608, gives NONE. Class names must match
// in full, so CampaignMetadataSubclass finds no table.
INSTANTIATE_TEST_SUITE_P(
    Tables, EnumNames,
    ::testing::Values(
        // Listed numbers and fallbacks.
        NameCase{"CampaignMetadata", "State", 3, "SPLIT_WINNER_SELECTED"},
        NameCase{"CampaignMetadata", "State", 9, "DRAFTING"}, NameCase{"CampaignMetadata", "Priority", 7, "NORMAL"},
        NameCase{"CampaignMetadata", "MonitorEvents", 3, "HTML, TEXT"},
        NameCase{"CampaignMetadata", "AdvancedFieldsUsed", 3, "NONE"},
        NameCase{"CampaignMetadata", "AdvancedFieldsUsed", 8, "COMPANY"},
        NameCase{"CampaignMetadata", "ShowPages", 3, "NORMAL"},
        NameCase{"CampaignMetadata", "SplitDelayKind", 2, nullptr},
        NameCase{"CampaignMetadata", "SplitTriggerKind", 5, "BESTOPENRATE"},
        NameCase{"CampaignMetadata", "TextualContentKind", -1, "TEXTANDHTML"},
        NameCase{"MainMetadata", "State", 2, "PREMIUM"}, NameCase{"MainMetadata", "State", 5, "FREEWARE"},
        NameCase{"MainMetadata", "SynchronizationKind", 1, "SHARED"},
        NameCase{"MainMetadata", "UnsubscribeLinkKind", 0, nullptr},
        NameCase{"MainMetadata", "UnsubscribeLinkKind", 3, "USER_WEBSITE"},
        NameCase{"MainMetadata", "WebCopyLinkKind", 0, "CLOUD"},
        NameCase{"ListMetadata", "ListSyncType", 3, "WORDPRESS"},
        NameCase{"TemplateMetadata", "SynchronizationKind", 7, "LOCAL"},
        // A null value counts as 0, except for ListSyncType.
        NameCase{"CampaignMetadata", "WebCopyKind", std::nullopt, "CLOUD"},
        NameCase{"CampaignMetadata", "Priority", std::nullopt, "LOW"},
        NameCase{"CampaignMetadata", "UnsubscriptionKind", std::nullopt, nullptr},
        NameCase{"ListMetadata", "ListSyncType", std::nullopt, nullptr},
        NameCase{"ListMetadata", "ListSyncType", 0, "PRESTASHOP"},
        // Date ranges and templates.
        NameCase{"MainMetadata", "PreselectedPredefinedDateRange", 20, "CURRENTYEAR"},
        NameCase{"MainMetadata", "PreselectedPredefinedDateRangeCampaigns", 50, nullptr},
        NameCase{"MainMetadata", "PreselectedPredefinedDateRangeSessions", 99, "NOFILTER"},
        NameCase{"CampaignMetadata", "ForwardTemplate", 21, "STOP_MAILS_BLUE"},
        NameCase{"MainMetadata", "ForwardLinkTemplate", 22, nullptr},
        NameCase{"CampaignMetadata", "UnsubscriptionTemplate", 23, nullptr},
        NameCase{"CampaignMetadata", "UnsubscriptionTemplate", 24, "SKEUOMORPHIC_BLUE"},
        NameCase{"MainMetadata", "UnsubscribeLinkTemplate", 49, "FLAT_GRAY"},
        NameCase{"MainMetadata", "UnsubscribeLinkTemplate", 65, "EMAIL_LIGHTBLUE"},
        NameCase{"MainMetadata", "UnsubscribeLinkTemplate", 81, "EMAIL_DARKGREENAPPLE"},
        NameCase{"MainMetadata", "UnsubscribeLinkTemplate", 83, "EMAIL_PURPLEFUCHSIA"},
        NameCase{"MainMetadata", "UnsubscribeLinkTemplate", 84, nullptr},
        // Page flags.
        NameCase{"CampaignMetadata", "ShownPages", 0, "NONE"},
        NameCase{"CampaignMetadata", "ShownPages", 5, "SETTINGS, RECIPIENTS"},
        NameCase{"CampaignMetadata", "ShownPages", 8388608, "NONE"},
        NameCase{"CampaignMetadata", "ShownPages", 4194304 | 1048576, "ANTISPAMTEST, TESTANDSEND"},
        // Classes and fields without tables.
        NameCase{"TemplateMetadata", "State", 0, nullptr}, NameCase{"BlacklistMetadata", "Priority", 0, nullptr},
        NameCase{"BounceListMetadata", "SynchronizationKind", 1, "SHARED"},
        NameCase{"MainLocal", "SynchronizationKind", 0, nullptr},
        NameCase{"CampaignMetadataSubclass", "State", 0, nullptr}));

// One lookup from name to number, together with whether it has to leave a warning in the log.
struct NumberCase
{
    const char* recordClass;
    const char* field;
    // nullptr is passed on as a null string, which gives neither a number nor a warning. That sets
    // an absent name apart from an unknown one.
    const char* name;
    std::optional<qint64> number;
    bool logged;
};

class EnumNumbers : public ::testing::TestWithParam<NumberCase>
{};

TEST_P(EnumNumbers, NameToNumber)
{
    const NumberCase c = GetParam();
    // Has to exist before the lookup, or the warning would be missed.
    LogCapture log;
    const auto number = Enums::getNumberEnumForClass(QString::fromLatin1(c.recordClass), QString::fromLatin1(c.field),
                                                     c.name ? QString::fromUtf8(c.name) : QString());
    EXPECT_EQ(number, c.number);
    // The count relies on this exact wording, so the logged message and this text have to change
    // together.
    EXPECT_EQ(log.count(QVLog::Warn, QStringLiteral("UNKNWON ENUM FOR CLASS")), c.logged ? 1 : 0);
}

// Ordinary names must match exactly: "drafting" and " DRAFTING" are both unknown and logged.
// ShownPages is more lenient: the text is split at commas, trimmed and compared without regard to
// case, so "settings , Recipients\n" gives 5, and unknown words count as 0 without a warning.
// ShowPages shows that a fallback name need not lead back: 3 is named NORMAL, yet NORMAL has no
// number there. Digits in a text are not parsed either, so "0" is unknown.
INSTANTIATE_TEST_SUITE_P(
    Tables, EnumNumbers,
    ::testing::Values(NumberCase{"CampaignMetadata", "State", "FINISHED", 2, false},
                      NumberCase{"CampaignMetadata", "State", "drafting", std::nullopt, true},
                      NumberCase{"CampaignMetadata", "State", " DRAFTING", std::nullopt, true},
                      NumberCase{"CampaignMetadata", "MonitorEvents", "HTML, TEXT", 3, false},
                      NumberCase{"CampaignMetadata", "ShowPages", "NORMAL", std::nullopt, true},
                      NumberCase{"CampaignMetadata", "ShownPages", "settings , Recipients\n", 5, false},
                      NumberCase{"CampaignMetadata", "ShownPages", "NONE", 0, false},
                      NumberCase{"CampaignMetadata", "ShownPages", "nothing we know", 0, false},
                      NumberCase{"CampaignMetadata", "ShownPages", "TESTANDSEND,MESSAGEBTEXT", 4194304 | 65536, false},
                      NumberCase{"MainMetadata", "UnsubscribeLinkTemplate", "EMAIL_PURPLEFUCHSIA", 83, false},
                      NumberCase{"MainMetadata", "WebCopyLinkKind", "USER_WEBSITE", 1, false},
                      NumberCase{"MainMetadata", "State", "0", std::nullopt, true},
                      NumberCase{"MainMetadata", "State", nullptr, std::nullopt, false},
                      NumberCase{"TemplateMetadata", "Priority", "LOW", std::nullopt, true},
                      NumberCase{"NoSuchMetadata", "State", "DRAFTING", std::nullopt, true}));

TEST(EnumTables, ListedEntriesAreExactInverses)
{
    const std::pair<const char*, const char*> fields[] = {
        {"CampaignMetadata", "State"},
        {"CampaignMetadata", "UnsubscriptionTemplate"},
        {"CampaignMetadata", "PreselectedPredefinedDateRange"},
        {"CampaignMetadata", "ForwardTemplate"},
        {"CampaignMetadata", "AdvancedFieldsUsed"},
        {"MainMetadata", "UnsubscribeLinkKind"},
        {"ListMetadata", "ListSyncType"},
    };
    for (const auto& [recordClass, field] : fields) {
        const QString kind = QString::fromLatin1(recordClass);
        const QString key = QString::fromLatin1(field);
        const QHash<QString, qint64> names = Enums::dictionaryEnumForClass(kind, key);
        // Without this a misspelt field would give an empty dictionary, and the loop below would
        // pass with nothing checked.
        ASSERT_FALSE(names.isEmpty()) << recordClass << "." << field;
        // Walks the listed names, not a range of numbers, so fallbacks stay out: State 9 also
        // reads DRAFTING, but DRAFTING leads back only to its own number. Two names sharing one
        // number would fail here, as that number can give back just one of them.
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            EXPECT_EQ(Enums::getStringEnumForClass(kind, it.value(), key), it.key());
            EXPECT_EQ(Enums::getNumberEnumForClass(kind, key, it.key()), it.value());
        }
    }
}

TEST(EnumTables, TableSizes)
{
    // Fixed sizes make an added or lost entry show up, which the inverse test cannot see because
    // it checks only what is listed.
    EXPECT_EQ(Enums::dictionaryEnumForClass(kCampaign, QStringLiteral("UnsubscriptionTemplate")).size(), 60);
    EXPECT_EQ(Enums::dictionaryEnumForClass(kMain, QStringLiteral("PreselectedPredefinedDateRange")).size(), 22);
    EXPECT_EQ(Enums::dictionaryEnumForClass(kMain, QStringLiteral("ForwardLinkTemplate")).size(), 22);
    EXPECT_EQ(Enums::dictionaryEnumForClass(kCampaign, QStringLiteral("ShownPages")).size(), 24);
    // A field or class without a table gives an empty dictionary, not an error.
    EXPECT_TRUE(Enums::dictionaryEnumForClass(kMain, QStringLiteral("Priority")).isEmpty());
    EXPECT_TRUE(Enums::dictionaryEnumForClass(QStringLiteral("BlacklistMetadata"), QStringLiteral("State")).isEmpty());
}

// --- Display names -----------------------------------------------------------------------------

class DisplayNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read before the switch below, otherwise the value to restore would be lost.
        m_previous = Strings::language();
        Strings::setLanguage(QStringLiteral("en"));
    }
    // Also runs after a failed assertion, so a test may switch to French and leave it at that.
    void TearDown() override { Strings::setLanguage(m_previous); }

private:
    QString m_previous;
};

TEST_F(DisplayNames, LinkKinds)
{
    EXPECT_EQ(Enums::stringForUrlKind(3), QStringLiteral("Click"));
    EXPECT_EQ(Enums::stringForUrlKind(20), QStringLiteral("Web version"));
    // Unknown kinds give an empty text that is not null, unlike the null string of
    // getStringEnumForClass.
    for (qint64 kind : {4, 2, 21, -1}) {
        EXPECT_TRUE(Enums::stringForUrlKind(kind).isEmpty()) << kind;
        EXPECT_FALSE(Enums::stringForUrlKind(kind).isNull()) << kind;
    }
    // Kind 4 has a picture name although it has no text, so the two lookups do not cover the same
    // kinds.
    EXPECT_EQ(Enums::stringOfPictoForUrlKind(4), QStringLiteral("pictoTransfert"));
    EXPECT_EQ(Enums::stringOfPictoForUrlKind(18), QStringLiteral("pictoErreurPuce"));
    EXPECT_EQ(Enums::stringOfPictoForUrlKind(19), QStringLiteral("pictoErreurPuce"));
    EXPECT_EQ(Enums::stringOfPictoForUrlKind(20), QStringLiteral("pictoImportImageUrl"));
    EXPECT_TRUE(Enums::stringOfPictoForUrlKind(21).isEmpty());
}

TEST_F(DisplayNames, EveryKindWithAKeyHasATextInBothLanguages)
{
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr")}) {
        Strings::setLanguage(language);
        for (qint64 kind = 3; kind <= 20; ++kind) {
            // Left out because this kind has no display text in any language.
            if (kind == 4)
                continue;
            const QString text = Enums::stringForUrlKind(kind);
            EXPECT_FALSE(text.isEmpty()) << kind;
            // A text that still begins with the key's prefix would be the key itself and not a
            // translation.
            EXPECT_FALSE(text.startsWith(QStringLiteral("ItemActivityKindEnum_"))) << language.toStdString() << kind;
        }
        for (qint64 group : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98, 99})
            EXPECT_FALSE(Enums::stringForBrowserGroupEnum(group).startsWith(QStringLiteral("BrowserGroupEnum_")));
        for (qint64 group = 0; group <= 7; ++group)
            EXPECT_FALSE(Enums::stringForOperatingSystemGroupEnum(group).startsWith(QStringLiteral("OperatingSystem")));
    }
    // The loop would also pass if the language never changed; two known French texts show that it
    // does.
    Strings::setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(Enums::stringForUrlKind(3), QStringLiteral("Clic"));
    EXPECT_EQ(Enums::stringDeviceForOperatingSystem(0), QStringLiteral("Ordinateur"));
}

TEST_F(DisplayNames, MailClientGroupsAndCategories)
{
    EXPECT_EQ(Enums::stringForBrowserGroupEnum(3), QStringLiteral("Gmail"));
    EXPECT_EQ(Enums::stringForBrowserGroupEnum(98), QStringLiteral("Other webmail"));
    const QString webmail = Enums::browserCategoryForSoftwareOrBrowser(3);
    const QString client = Enums::browserCategoryForSoftwareOrBrowser(0);
    EXPECT_EQ(webmail, QStringLiteral("Webmail"));
    EXPECT_EQ(client, QStringLiteral("E-mail client"));
    // These four groups are webmail; the others tried below count as e-mail clients, including 11,
    // 97 and -5, which belong to no known group.
    for (qint64 group : {3, 7, 10, 98})
        EXPECT_EQ(Enums::browserCategoryForSoftwareOrBrowser(group), webmail) << group;
    for (qint64 group : {0, 1, 2, 11, 97, 99, -5}) {
        EXPECT_EQ(Enums::browserCategoryForSoftwareOrBrowser(group), client) << group;
    }
    // Such unknown numbers get a category but no name, so a caller can't take the category as a
    // sign that the group exists.
    for (qint64 group : {11, 97, -1})
        EXPECT_TRUE(Enums::stringForBrowserGroupEnum(group).isEmpty()) << group;
}

TEST_F(DisplayNames, OperatingSystemGroupsAndDevices)
{
    EXPECT_EQ(Enums::stringForOperatingSystemGroupEnum(4), QStringLiteral("iOS"));
    EXPECT_TRUE(Enums::stringForOperatingSystemGroupEnum(8).isEmpty());
    const QString mobile = Enums::stringDeviceForOperatingSystem(3);
    const QString desktop = Enums::stringDeviceForOperatingSystem(0);
    EXPECT_EQ(mobile, QStringLiteral("Mobile"));
    EXPECT_EQ(desktop, QStringLiteral("Desktop"));

    // One group with its expected device text and its mobile flag, which are two separate
    // functions.
    struct Case
    {
        qint64 group;
        bool mobile;
        std::optional<bool> isMobile;
    };
    // 3 and 6 are mobile while their neighbours 2 and 7 are not. Group 100 is where the functions
    // differ: its device text is Desktop, but whether it is mobile stays unanswered, and nullopt
    // must not be taken for false.
    const Case cases[] = {{0, false, false}, {2, false, false},          {3, true, true},   {6, true, true},
                          {7, false, false}, {100, false, std::nullopt}, {-1, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Enums::stringDeviceForOperatingSystem(c.group), c.mobile ? mobile : desktop) << c.group;
        EXPECT_EQ(Enums::isMobileOpeningForOperatingSystem(c.group), c.isMobile) << c.group;
    }
}

TEST_F(DisplayNames, UnsubscriptionTemplatesAreBuiltOnce)
{
    const QMap<qint64, QString>& first = Enums::localizedUnsubscriptionTemplateEnum();
    ASSERT_EQ(first.size(), 60);
    // The keys run from 24 to 83, which makes 60 with no gap.
    EXPECT_EQ(first.firstKey(), 24);
    EXPECT_EQ(first.lastKey(), 83);
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        EXPECT_FALSE(it.value().isEmpty());
        EXPECT_FALSE(it.value().startsWith(QStringLiteral("UnsubscriptionTemplateEnum_"))) << it.key();
    }
    // A real copy, taken before the switch. Both references name the same map, so comparing them
    // with each other would prove nothing about its content.
    const QMap<qint64, QString> copy = first;
    Strings::setLanguage(Strings::language() == QStringLiteral("fr") ? QStringLiteral("en") : QStringLiteral("fr"));
    const QMap<qint64, QString>& second = Enums::localizedUnsubscriptionTemplateEnum();
    // The same object comes back, so a caller may hold on to the reference; the price is that its
    // texts stay in the language of the first call.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second, copy);
}

TEST_F(DisplayNames, UnsubscriptionTemplateTextsFollowTheirKeys)
{
    const QMap<qint64, QString>& texts = Enums::localizedUnsubscriptionTemplateEnum();
    const QHash<QString, qint64> names =
        Enums::dictionaryEnumForClass(kMain, QStringLiteral("UnsubscribeLinkTemplate"));
    // Needed before the loop, as value() gives an empty text for a missing key without any error.
    ASSERT_EQ(names.size(), texts.size());
    // Whatever language built the map, each text is that of its own template's key.
    QSet<QString> distinct;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString key = QStringLiteral("UnsubscriptionTemplateEnum_") + it.key();
        const QString text = texts.value(it.value());
        // An earlier test in the same process may already have built the map, so either language
        // is accepted.
        EXPECT_TRUE(text == Strings::text(key, QStringLiteral("en")) ||
                    text == Strings::text(key, QStringLiteral("fr")))
            << key.toStdString();
        distinct.insert(text);
    }
    // Sixty different texts rule out one text standing for several templates.
    EXPECT_EQ(distinct.size(), 60);
}

} // namespace
