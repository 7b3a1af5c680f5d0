/*
 * Checks that copying a campaign, replacing one of its sends by the other and aborting a send each
 * leave the right rows, files and settings behind. Each test gets a campaign from the fixture,
 * prepares rows through its repository and files through its path methods, and then runs one
 * operation on the index or on the campaign. The results are read back from the database and from
 * disk, since the operations give sends, contents and objects new IDs and entities taken
 * beforehand may no longer describe what is stored.
 */
#include "CampaignSessionFixture.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using CampaignDuplication = CampaignSessionFixture;

// The count starts at -1, so a query that gives no row is told apart from an empty table, which
// gives 0. The table name is pasted into the SQL because SQLite can't bind an identifier as a
// parameter; pass fixed names only.
qint64 countOf(CampaignRepository& db, const QString& table)
{
    qint64 n = -1;
    db.databaseQueue()->inDatabase([&](QVDatabase& d) {
        QVResultSet r = d.executeQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        if (r.next())
            n = r.longLongIntForColumnIndex(0);
    });
    return n;
}

// Creates the parent folders first, since QFile::open doesn't. A failed ASSERT_TRUE returns from
// this helper only, so the test itself goes on after it.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(CampaignDuplication, TheCopyHasSendsAAndBOnlyWithRenamedFilesAndNoSendingHistory)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignRepository& db = *campaign->repository();
    const CampaignSendEntity& a = *campaign->sendA();
    const QString aID = a.ID().toString();
    campaign->sendAhtmlContent()->setEditorUsed(1);

    CampaignObjectEntity object;
    object.setURI(QStringLiteral("file:///pics/logo.png"));
    object.setStorageType(0);
    object.setSend_ID(aID);
    CampaignAttachmentEntity attachment;
    attachment.setURI(QStringLiteral("/docs/terms.pdf"));
    attachment.setSend_ID(aID);
    ASSERT_TRUE(db.insertObject(object) && db.insertAttachment(attachment));
    // The file name contains the object's ID. A copy gives the object a new ID, so the image files
    // and each mention of them in the HTML and the text have to be renamed together.
    const QString objectID = object.ID().toString();
    const QString imageName = QStringLiteral("obj-%1-logo.png").arg(objectID);
    write(campaign->imageFolderWithSendID(aID, 1, 1) + u'/' + imageName, "png");
    write(campaign->imageFolderWithSendID(aID, 1, 3) + u'/' + imageName, "png");
    write(campaign->pathOfAttachment(attachment, a), "pdf");
    ASSERT_TRUE(
        campaign->saveContent(QStringLiteral("<html><body><img src=\"%1\"></body></html>").arg(imageName), aID, 1, 1));
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("see %1").arg(imageName), aID, 0, 0));

    // Sending history: a test send, a preview and a tester.
    CampaignSendEntity test;
    // Third row in Send beside A and B: the copy must come out with 2 rows while the source keeps
    // 3.
    test.setKind(0);
    ASSERT_TRUE(db.insertSend(test));
    // The preview hangs on send A itself, which is copied, and the tester on the test send, which
    // is not. Both ways into the history are thus covered.
    ASSERT_TRUE(db.executeInOneTransaction(
        {{QStringLiteral("INSERT INTO SendPreview (ID, Send_ID) VALUES ('p1', ?)"), {aID}},
         {QStringLiteral("INSERT INTO Preview (ID) VALUES ('v1')"), {}},
         {QStringLiteral("INSERT INTO TestRecipient (Recipient_ID, Send_ID) VALUES ('r1', ?)"), {test.ID()}}}));
    campaign->recipientObjects().append(std::make_shared<CampaignRecipientEntity>());
    // The save puts the recipient in the database before the copy is taken. Without it, finding no
    // recipient in the copy would prove nothing.
    ASSERT_TRUE(m_index->saveItem(campaign, Screen, {}, nullptr));

    // With 0 as the second argument the recipients are left out; the call with 1 further down
    // keeps them.
    const std::shared_ptr<IndexObject> copied = m_index->copyItemForIndexKey(campaign->indexKey(), 0);
    ASSERT_TRUE(copied);
    EXPECT_NE(copied->uid(), campaign->indexKey());
    const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(copied);
    EXPECT_EQ(entry->displayName(),
              *std::dynamic_pointer_cast<CampaignIndexObject>(campaign->indexObject())->displayName() +
                  QStringLiteral(" - copy"));
    EXPECT_EQ(entry->creator(), QStringLiteral("login-7"));
    // No hidden folder named after the copy may remain beside the finished one.
    EXPECT_FALSE(QFileInfo::exists(campaignsFolder() + QStringLiteral("/.") + copied->uid()));

    const auto copy = open(copied);
    ASSERT_TRUE(copy && copy->sendA() && copy->sendB());
    CampaignRepository& copyDb = *copy->repository();
    EXPECT_EQ(countOf(copyDb, QStringLiteral("Send")), 2);
    // Both sends of the copy have kind 1, although send B of a new campaign starts with kind 3.
    EXPECT_EQ(copy->sendA()->Kind(), 1);
    EXPECT_EQ(copy->sendB()->Kind(), 1);
    EXPECT_EQ(copy->sendA()->State(), -101);
    EXPECT_NE(copy->sendA()->ID().toString(), aID);
    // A table missing from the copy would count as -1 and fail here as well.
    for (const char* table : {"SendPreview", "Preview", "TestRecipient", "Recipient", "RecipientField"})
        EXPECT_EQ(countOf(copyDb, QLatin1String(table)), 0) << table;
    EXPECT_EQ(copy->metadata()->Count(), 0);
    EXPECT_EQ(copy->metadata()->State(), 0);

    const QString newA = copy->sendA()->ID().toString();
    const auto objects = copyDb.objectsWhereSendID(newA, 0);
    // Asserted rather than expected, because first() must not be called on an empty list.
    ASSERT_EQ(objects.size(), 1);
    const QString newObject = objects.first()->ID().toString();
    EXPECT_NE(newObject, objectID);
    const QString newName = QStringLiteral("obj-%1-logo.png").arg(newObject);
    EXPECT_TRUE(QFileInfo::exists(copy->imageFolderWithSendID(newA, 1, 1) + u'/' + newName));
    EXPECT_TRUE(QFileInfo::exists(copy->imageFolderWithSendID(newA, 1, 3) + u'/' + newName));
    const auto attachments = copyDb.attachmentsWhereSendID(newA);
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(copy->pathOfAttachment(*attachments.first(), *copy->sendA())));
    EXPECT_TRUE(copy->correctHTMLFileForSendId(newA, 1)->contains(newName));
    // Compares the whole text, so nothing but the image name may have changed in it.
    EXPECT_EQ(*copy->textContentForSendId(newA), QStringLiteral("see ") + newName);

    // The source is untouched.
    EXPECT_EQ(countOf(db, QStringLiteral("Send")), 3);
    EXPECT_EQ(db.countRecipient(QString()), 1);

    // A full copy, taken while the source is open with its recipient in its log, keeps
    // the recipient, detached from any send.
    ASSERT_TRUE(db.executeInOneTransaction({{QStringLiteral("UPDATE Recipient SET Send_ID = ?"), {aID}}}));
    // The update above ties the stored recipient to send A, so the IS NULL count below shows that
    // the copy cleared the link instead of finding it empty.
    const std::shared_ptr<IndexObject> full = m_index->copyItemForIndexKey(campaign->indexKey(), 1);
    ASSERT_TRUE(full);
    const auto fullCopy = open(full);
    EXPECT_EQ(fullCopy->repository()->countRecipient(QString()), 1);
    EXPECT_EQ(fullCopy->repository()->countRecipient(QStringLiteral("Send_ID IS NULL")), 1);
}

TEST_F(CampaignDuplication, ReplacingASendKeepsTheSettingTheSplitVaries)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignRepository& db = *campaign->repository();
    const QString aID = campaign->sendA()->ID().toString();
    const QString bID = campaign->sendB()->ID().toString();
    // The two settings differ in both fields, so each value found after the replacement tells
    // which send it came from.
    CampaignSendSettingEntity& a = *campaign->sendConfigurationA();
    CampaignSendSettingEntity& b = *campaign->sendConfigurationB();
    a.setSubject(QStringLiteral("Subject A"));
    a.setEmailFrom(QStringLiteral("a@example.org"));
    b.setSubject(QStringLiteral("Subject B"));
    b.setEmailFrom(QStringLiteral("b@example.org"));
    ASSERT_TRUE(db.updateSendSetting(a) && db.updateSendSetting(b));
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("text of A"), aID, 0, 0));
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("text of B"), bID, 0, 0));
    const QString formerContent = campaign->sendBtextContent()->ID().toString();

    Error error;
    ASSERT_TRUE(campaign->replaceSendId(bID, aID, 2, &error)) << error.description().toStdString();
    // The setting is looked up by the ID the send carries now; the references a and b date from
    // before the replacement and are not used again.
    const auto setting = db.sendSettingWhereID(campaign->sendB()->SendSetting_ID());
    // With 2 as the third argument, B keeps its own subject and takes the sender address of A.
    EXPECT_EQ(setting->Subject(), QStringLiteral("Subject B"));
    EXPECT_EQ(setting->EmailFrom(), QStringLiteral("a@example.org"));
    EXPECT_EQ(*campaign->textContentForSendId(bID), QStringLiteral("text of A"));
    EXPECT_EQ(db.sendFromId(bID).value(QStringLiteral("Kind")).toLongLong(), 3);
    // One HTML and one text content, as before. The loop below shows that B's former text content
    // was not kept under its old ID.
    EXPECT_EQ(db.contentsWhereSendID(bID).size(), 2);
    for (const QVariantMap& content : db.contentsWhereSendID(bID))
        EXPECT_NE(content.value(QStringLiteral("ID")).toString(), formerContent);
}

TEST_F(CampaignDuplication, AbortingSendAPutsAnUnsentCopyInItsPlace)
{
    auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignRepository& db = *campaign->repository();
    const QString aID = campaign->sendA()->ID().toString();
    // Changes the state in the database directly, so that the abort meets a send that is no longer
    // in its initial state, -101.
    ASSERT_TRUE(db.updateSendState(-104, QDateTime::currentDateTimeUtc(), aID));
    Error error;
    ASSERT_TRUE(campaign->abortSend(aID, &error)) << error.description().toStdString();
    // The metadata names the send that is now A. The old ID must be gone from there, from the Send
    // table and from the campaign's folder.
    const QString newA = campaign->metadata()->SendA();
    EXPECT_NE(newA, aID);
    EXPECT_EQ(db.sendFromId(newA).value(QStringLiteral("State")).toLongLong(), -101);
    EXPECT_TRUE(db.sendFromId(aID).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(campaign->campaignPath() + u'/' + aID));
}
