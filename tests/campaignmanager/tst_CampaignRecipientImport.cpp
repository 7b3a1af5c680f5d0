/*
 * Imports one tab-separated file into a campaign's recipient table, then into its exclude table,
 * and compares both with the expected rows as sorted text. One row is stored in the recipient
 * table beforehand and none in the exclude table, so the same file shows numbering that continues
 * and numbering that starts at 0.
 */
#include "CampaignSessionFixture.h"

#include "campaignmanager/CampaignRecipientImport.h"
#include "campaigns/CampaignRepository.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using CampaignRecipientImportTest = CampaignSessionFixture;

// A file goes into either table of the campaign, numbered after the rows it holds,
// its fields into the recipient fields' columns; the other table is left alone.
TEST_F(CampaignRecipientImportTest, AFileFillsTheChosenTableAfterItsRows)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignRepository& repository = *campaign->repository();
    CampaignRecipientFieldEntity field;
    field.setIndex(0);
    field.setCaption(QStringLiteral("Name"));
    ASSERT_TRUE(repository.insertRecipientField(field));
    const QString fieldID = field.ID().toString();

    // Index 0 is taken here, so the two rows imported into this table must get 1 and 2.
    auto stored = std::make_shared<CampaignRecipientEntity>();
    stored->setObject(QStringLiteral("old"), QStringLiteral("LocalPart"));
    stored->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
    stored->setObject(0, QStringLiteral("Index"));
    stored->setObject(0, QStringLiteral("State"));
    ASSERT_TRUE(repository.insertOrReplaceRecipients({stored}, nullptr));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.txt"));
    {
        // The inner block closes the file, which flushes it, before the import opens the same
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first address has capitals and is expected back as ann and x.fr; the second line has
        // no address; the third name starts with the UTF-8 bytes of É.
        file.write("Ann\tAnn@X.fr\nnobody\tnot an address\n\xc3\x89lise\telise@y.fr\n");
    }
    addressrows::FileLayout layout;
    layout.separator = u'\t';
    // Fields count from 0: the address is field 1, and field 0 fills the one entry of columns, the
    // custom field's identifier.
    layout.addressField = 1;
    layout.columns = {fieldID};
    layout.fieldOfColumn = {0};

    for (const auto table :
         {CampaignRepository::RecipientTable::Recipient, CampaignRepository::RecipientTable::ExcludeRecipient}) {
        addressrows::Counts counts;
        Error error;
        ASSERT_TRUE(CampaignRecipientImport::importFile(repository, table, path, layout, &counts, &error))
            << error.description().toStdString();
        EXPECT_EQ(counts.written, 2);
        // The refused line neither fails the import nor uses up an index, as the consecutive
        // numbers below show.
        EXPECT_EQ(counts.refused, 1);
    }
    QStringList recipients;
    QStringList excluded;
    const auto read = [&](QStringList& into) {
        // The generic parameter lets one reader serve both entity types.
        return [&into, &fieldID](const auto& recipient) {
            into.append(QStringList{recipient->objectForKeyedSubscript(QStringLiteral("Index")).toString(),
                                    recipient->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(),
                                    recipient->objectForKeyedSubscript(QStringLiteral("Domain")).toString(),
                                    recipient->objectForKeyedSubscript(fieldID).toString()}
                            .join(u'|'));
        };
    };
    repository.enumerateRecipientsUsingBlock(read(recipients));
    repository.enumerateExcludeRecipientsUsingBlock(read(excluded));
    // Sorting makes the comparison independent of enumeration order. It is a text sort, so it
    // follows the index only while indexes have one digit.
    recipients.sort();
    excluded.sort();
    EXPECT_EQ(recipients, (QStringList{QStringLiteral("0|old|x.fr|"), QStringLiteral("1|ann|x.fr|Ann"),
                                       QStringLiteral("2|elise|y.fr|\u00c9lise")}));
    EXPECT_EQ(excluded, (QStringList{QStringLiteral("0|ann|x.fr|Ann"), QStringLiteral("1|elise|y.fr|\u00c9lise")}));
}

} // namespace
