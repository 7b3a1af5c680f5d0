/*
 * Exercises what a campaign stores for its messages: content sizes and credits, HTML and text
 * files, link rows, images and merge tags. Most tests create a campaign, record a message through
 * it, then compare the files with the rows in its repository, often after a second save. Links
 * belong to a content and are edited in the database, so reading a message merges the rows back
 * into its text. The last part marks a message as sent and checks that later saves leave its files
 * and rows as they were.
 */
#include "CampaignSessionFixture.h"

#include "campaigns/CampaignRepository.h"
#include "core/LaterDiskFlush.h"
#include "html/LinkMergeTag.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <mutex>
#include <thread>

namespace {

using CampaignContents = CampaignSessionFixture;

QString page(const QString& body)
{
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

// Each link has a paragraph of its own, so a paragraph inserted between two of them changes the
// location of those after it only.
const QString kLinks = QStringLiteral("<p><a href=\"https://a.example/\">A</a></p>"
                                      "<p><a href=\"https://b.example/\">B</a></p>"
                                      "<p><a href=\"https://c.example/\">C</a></p>");

// Compares the address exactly as stored, escapes included. An empty result means that the content
// has no such link.
QString idOfLinkTo(CampaignRepository& db, const QString& contentID, const QString& url)
{
    for (const QVariantMap& row : db.linksWhereContentID(contentID)) {
        if (row.value(QStringLiteral("URL")).toString() == url)
            return row.value(QStringLiteral("ID")).toString();
    }
    return QString();
}

} // namespace

// The sizes come in pairs, the last one of a credit and the first of the next: 200000 costs 1 and
// 200001 costs 2. An empty content still costs 1. The later limits are whole multiples of 1024:
// 390, 585, 781 and 977 times.
TEST(CampaignCredits, OneMoreCreditAtEachThreshold)
{
    const struct
    {
        quint64 size;
        quint64 credits;
    } cases[] = {{0, 1},      {200000, 1}, {200001, 2}, {399360, 2},  {399361, 3}, {599040, 3},
                 {599041, 4}, {799744, 4}, {799745, 5}, {1000448, 5}, {1000449, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(CampaignManager::creditsForContentSize(c.size), c.credits) << c.size;
}

// A document recorded on the window's thread is in its file at once, and flushed by the
// flushing thread; a worker's recording flushes the file itself.
TEST(CampaignDocumentFiles, TheWindowsThreadLeavesTheDocumentsFlushToTheFlushingThread)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString onWindow = folder.filePath(QStringLiteral("window.html"));
    const QString onWorker = folder.filePath(QStringLiteral("worker.html"));
    laterdiskflush::waitForAll(); // the earlier tests' own
    // Guards the list, which the observer may fill from the flushing thread.
    std::mutex mutex;
    QStringList flushed;
    // Set only after the wait above, so that files left by earlier tests do not end up in the
    // list.
    laterdiskflush::setFlushObserver([&](const QString& path, bool held) {
        EXPECT_TRUE(held) << path.toStdString();
        std::lock_guard lock(mutex);
        flushed.append(path);
    });
    // The test's own thread plays the window's thread; without this the first recording would not
    // be deferred and the test would show nothing.
    ASSERT_TRUE(laterdiskflush::defersOnThisThread());
    Error error;
    EXPECT_TRUE(CampaignManager::recordHTMLWizardFile(page(QStringLiteral("one")), onWindow, &error));
    // Read back before waiting for the flushes, which shows that the content does not depend on
    // them.
    QFile written(onWindow);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), page(QStringLiteral("one")));
    std::thread([&] {
        Error workerError;
        EXPECT_TRUE(CampaignManager::recordHTMLWizardFile(page(QStringLiteral("two")), onWorker, &workerError));
    }).join();
    // The list may be read without the lock only once the pending flushes are over.
    laterdiskflush::waitForAll();
    // The observer holds references to locals of this test, so it has to be removed before they
    // go.
    laterdiskflush::setFlushObserver({});
    // The worker's path must be missing: its file was not handed to the flushing thread.
    EXPECT_EQ(flushed, QStringList{onWindow});
}

TEST_F(CampaignContents, SizesCountHeadersContentsAndEmbeddedImagesOnly)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    CampaignSendEntity& send = *campaign->sendA();
    CampaignSendSettingEntity& setting = *campaign->sendConfigurationA();
    setting.setAliasFrom(QStringLiteral("Zoé"));
    setting.setEmailFrom(QStringLiteral("z@example.org"));
    setting.setSubject(QStringLiteral("Hi"));
    // These fields are set to null on purpose: the expected headers show them as "(null)", and
    // that text counts in the size.
    for (const char* missing : {"AliasReplyTo", "EmailReplyTo", "AliasTo", "EmailTo"})
        setting.setValue(QLatin1String(missing), QVariant());
    const QString headers = QStringLiteral("From: \"Zoé\" <z@example.org>\nSubject: Hi\n"
                                           "Reply-To: \"(null)\" <(null)>\nTo: \"(null)\" <(null)>\n");
    // The expected size is in UTF-16 units, so the é of "Zoé" counts as one.
    EXPECT_EQ(CampaignManager::sizeOfHeadersForSendSetting(setting), quint64(headers.size()));

    const QString id = send.ID().toString();
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("é😀"), id, 0, 0)); // 1 + 2 UTF-16 units
    ASSERT_TRUE(campaign->saveContent(page(QStringLiteral("x")), id, 1, 0));
    const quint64 html = quint64(page(QStringLiteral("x")).size());
    CampaignObjectEntity embedded;
    embedded.setURI(QStringLiteral("e.png"));
    embedded.setStorageType(1);
    embedded.setSend_ID(id);
    // The same object with storage type 0, which is counted as cloud storage and not in the
    // message.
    CampaignObjectEntity cloud = embedded;
    cloud.setStorageType(0);
    ASSERT_TRUE(campaign->repository()->insertObject(embedded) && campaign->repository()->insertObject(cloud));
    for (const auto* object : {&embedded, &cloud}) {
        QFile file(campaign->pathOfObject(*object, 0, send));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The two sizes differ, so a total shows which of the files was counted: 1000 for the
        // embedded image, 5000 for the cloud one.
        file.write(QByteArray(object == &embedded ? 1000 : 5000, 'x'));
    }
    EXPECT_EQ(campaign->sizeOfCloudStorageForSend(send, 0), 5000u);

    const struct
    {
        qint64 textual;
        // Kind 0 is text, 1 is HTML, 2 is both, and 7 is a value that counts no content. The HTML
        // page is 27 units long, so kind 2 gives 3 + 27 + 1000 = 1030 on top of the headers. The
        // 5000 cloud bytes are in none of them.
        quint64 content;
    } kinds[] = {{0, 3}, {1, html + 1000}, {2, 3 + html + 1000}, {7, 0}};
    for (const auto& k : kinds) {
        setting.setTextualContentKind(k.textual);
        EXPECT_EQ(campaign->sizeOfSendA(), quint64(headers.size()) + k.content) << k.textual;
    }
}

TEST_F(CampaignContents, StandardHtmlLinksFollowTheirLocationAndComeBackOnReading)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    CampaignContentEntity& content = *campaign->sendAhtmlContent();
    content.setEditorUsed(1);
    CampaignRepository& db = *campaign->repository();
    const QString contentID = content.ID().toString();

    Error error;
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, page(kLinks), content, &error))
        << error.description().toStdString();
    // The first save makes one row for each link of the page.
    EXPECT_EQ(db.linksWhereContentID(contentID).size(), 3);
    const QString a = idOfLinkTo(db, contentID, QStringLiteral("https://a.example/"));
    const QString b = idOfLinkTo(db, contentID, QStringLiteral("https://b.example/"));
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());

    // A paragraph before the second link moves it: it gets a new row, the first keeps its own.
    QString moved = kLinks;
    // The second link was in the second paragraph and is now in the third; the last link shifts as
    // well. The count stays at 3, so the rows of the old locations must be gone.
    moved.insert(moved.indexOf(QStringLiteral("<p><a href=\"https://b")), QStringLiteral("<p>new</p>"));
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, page(moved), content, nullptr));
    EXPECT_EQ(db.linksWhereContentID(contentID).size(), 3);
    EXPECT_EQ(idOfLinkTo(db, contentID, QStringLiteral("https://a.example/")), a);
    EXPECT_NE(idOfLinkTo(db, contentID, QStringLiteral("https://b.example/")), b);

    // The link screens change a row's address: reading the message gives it back.
    QVariantMap row = db.linksWhereContentID(contentID).first();
    row.insert(QStringLiteral("URL"), QStringLiteral("https://changed.example/"));
    // The changed map keeps its ID, so it replaces the row and does not add a fourth.
    ASSERT_TRUE(db.insertOrReplaceLinks({row}));
    // The file still has the old address; only the row has changed. The new address in the result
    // shows that reading takes it from the row.
    EXPECT_TRUE(campaign->htmlContentWithLoadedLinksForSend(send, content)
                    .contains(QStringLiteral("https://changed.example/")));
}

// An address's escapes are part of where it leads: an escaped "&" or "+" inside a value,
// or a "+" standing for a space, read back as written after two saves.
TEST_F(CampaignContents, LinkAddressesKeepTheirEscapesThroughSaves)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    CampaignContentEntity& content = *campaign->sendAhtmlContent();
    content.setEditorUsed(2);
    // The three addresses cover an escaped "&" inside a value, a "+" next to an escaped "+", and
    // escaped UTF-8 letters. The second is written with &amp;, as an attribute value in HTML has
    // to be.
    const QStringList addresses{QStringLiteral("https://shop.example/?a=1%26b=2"),
                                QStringLiteral("https://shop.example/q?x=a+b&amp;y=c%2Bd"),
                                QStringLiteral("https://shop.example/%C3%A9t%C3%A9")};
    QString body;
    for (const QString& address : addresses)
        body += QStringLiteral("<p><a href=\"%1\">link</a></p>").arg(address);
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, page(body), content, nullptr));
    const QString once = campaign->htmlContentWithLoadedLinksForSend(send, content);
    // Saves what was read back and not the first text, so that a change made by one round trip
    // would show or grow in the next.
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, once, content, nullptr));
    const QString twice = campaign->htmlContentWithLoadedLinksForSend(send, content);
    for (const QString& address : addresses)
        EXPECT_TRUE(twice.contains(QStringLiteral("href=\"%1\"").arg(address))) << twice.toStdString();
    // The row too has to hold "%26". Decoded, it would read as a second parameter b.
    EXPECT_FALSE(
        idOfLinkTo(*campaign->repository(), content.ID().toString(), QStringLiteral("https://shop.example/?a=1%26b=2"))
            .isEmpty());
}

TEST_F(CampaignContents, UnknownTagsAreReportedAndARenameKeepsTheHtmlLinks)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    CampaignContentEntity& content = *campaign->sendAhtmlContent();
    content.setEditorUsed(1);
    CampaignRecipientFieldEntity city;
    city.setCaption(QStringLiteral("City"));
    city.setIndex(0);
    ASSERT_TRUE(campaign->repository()->insertRecipientField(city));
    const QString id = send.ID().toString();

    // The page has one tag with a field behind it and one without, next to three links that the
    // rename must not disturb.
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, page(kLinks + QStringLiteral("<p>((City)) ((Ville))</p>")),
                                                       content, nullptr));
    ASSERT_TRUE(campaign->saveContent(QStringLiteral("Hello ((City))"), id, 0, 0));
    campaign->sendConfigurationA()->setSubject(QStringLiteral("For ((City))"));
    // City is used in the HTML and in the subject but has a field, so only Ville is reported.
    EXPECT_EQ(campaign->unknownMergeTagsForSend(send, 1), QStringList{QStringLiteral("Ville")});

    EXPECT_TRUE(campaign->isRecipientFieldUsed(city));
    CampaignRecipientFieldEntity unused;
    unused.setCaption(QStringLiteral("Age"));
    unused.setIndex(1);
    ASSERT_TRUE(campaign->repository()->insertRecipientField(unused));
    // A field that exists but is named in no content or header counts as unused.
    EXPECT_FALSE(campaign->isRecipientFieldUsed(unused));

    // The rename has to reach three places, checked one by one below: the text file, the HTML file
    // and the subject.
    ASSERT_TRUE(campaign->renameRecipientField(city, QStringLiteral("Town")));
    EXPECT_TRUE(campaign->textContentForSendId(id)->contains(QStringLiteral("((Town))")));
    EXPECT_TRUE(campaign->correctHTMLFileForSendId(id, 1)->contains(QStringLiteral("((Town))")));
    EXPECT_EQ(campaign->sendConfigurationA()->Subject(), QStringLiteral("For ((Town))"));
    // The rename writes the HTML again, and the link rows have to survive that.
    EXPECT_EQ(campaign->repository()->linksWhereContentID(content.ID().toString()).size(), 3);
}

// Every header field a person can put a tag in is read by the checks and rewritten by
// a rename, the copy and company fields as much as the subject.
TEST_F(CampaignContents, EveryTaggedHeaderFieldIsCheckedAndRenamed)
{
    // Each row pairs a setter with its getter, so one loop body can test a field without knowing
    // which it is.
    const struct
    {
        const char* name;
        std::function<void(CampaignSendSettingEntity&, const QString&)> set;
        std::function<QString(const CampaignSendSettingEntity&)> get;
    } fields[] = {
        {"subject", &CampaignSendSettingEntity::setSubject, &CampaignSendSettingEntity::Subject},
        {"sender name", &CampaignSendSettingEntity::setAliasFrom, &CampaignSendSettingEntity::AliasFrom},
        {"reply-to name", &CampaignSendSettingEntity::setAliasReplyTo, &CampaignSendSettingEntity::AliasReplyTo},
        {"reply-to address", &CampaignSendSettingEntity::setEmailReplyTo, &CampaignSendSettingEntity::EmailReplyTo},
        {"recipient name", &CampaignSendSettingEntity::setAliasTo, &CampaignSendSettingEntity::AliasTo},
        {"copy name", &CampaignSendSettingEntity::setAliasCC, &CampaignSendSettingEntity::AliasCC},
        {"copy address", &CampaignSendSettingEntity::setEmailCC, &CampaignSendSettingEntity::EmailCC},
        {"company", &CampaignSendSettingEntity::setCompany, &CampaignSendSettingEntity::Company},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        // A new campaign for each field, so that the tag is in that header alone and no earlier
        // field can make the checks pass.
        const auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        CampaignRecipientFieldEntity agency;
        agency.setCaption(QStringLiteral("Agency"));
        agency.setIndex(0);
        ASSERT_TRUE(campaign->repository()->insertRecipientField(agency));
        CampaignSendSettingEntity& setting = *campaign->sendConfigurationA();
        // One known and one unknown tag in the same value: the first must be renamed, and the
        // second reported and left as it is.
        field.set(setting, QStringLiteral("((Agency)) ((Unknown))"));
        EXPECT_TRUE(campaign->isRecipientFieldUsed(agency));
        EXPECT_TRUE(campaign->hasMergeTags());
        EXPECT_EQ(campaign->unknownMergeTagsForSend(*campaign->sendA(), 1), QStringList{QStringLiteral("Unknown")});
        ASSERT_TRUE(campaign->renameRecipientField(agency, QStringLiteral("Office")));
        EXPECT_EQ(field.get(setting), QStringLiteral("((Office)) ((Unknown))"));
    }
}

// The summary calls a message personal when a recipient's copy has anything replaced,
// whatever the tag names; a style sheet's braces and a plain link are not tags.
TEST_F(CampaignContents, AMessageIsPersonalWhenAnyTagIsInItOrItsHeaders)
{
    // An empty html or text means that this part is not recorded at all. The subject is set in
    // every case.
    const struct
    {
        const char* name;
        QString subject;
        QString text;
        QString html;
        bool personal;
    } cases[] = {
        {"nothing", QStringLiteral("News"), QStringLiteral("Hello"), page(QStringLiteral("<p>Hi</p>")), false},
        {"the address field", QStringLiteral("News"), QStringLiteral("Hello ((Email))"), QString(), true},
        {"a system tag in the subject", QStringLiteral("<<Campaign name>>"), QString(), QString(), true},
        {"a field no column has", QStringLiteral("News"), QString(), page(QStringLiteral("<p>((Town))</p>")), true},
        {"styles and a plain link", QStringLiteral("News"), QStringLiteral("Hello"),
         QStringLiteral("<html><head><style>p { color: red; }</style></head><body>") + kLinks +
             QStringLiteral("</body></html>"),
         false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto campaign = createAndOpen();
        ASSERT_TRUE(campaign);
        const CampaignSendEntity& send = *campaign->sendA();
        CampaignContentEntity& content = *campaign->sendAhtmlContent();
        content.setEditorUsed(1);
        if (!entry.html.isEmpty()) {
            ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, entry.html, content, nullptr));
        }
        if (!entry.text.isEmpty()) {
            ASSERT_TRUE(campaign->saveContent(entry.text, send.ID().toString(), 0, 0));
        }
        campaign->sendConfigurationA()->setSubject(entry.subject);
        EXPECT_EQ(campaign->hasMergeTags(), entry.personal);
    }
}

TEST_F(CampaignContents, ImagesGetObjectRowsAndFilesInTheThreeSpaces)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    CampaignContentEntity& content = *campaign->sendAhtmlContent();
    content.setEditorUsed(1);
    // A picture the user picked, somewhere outside the data folder.
    const QString picked = m_home.path() + QStringLiteral("/Pictures/my pic.png");
    ASSERT_TRUE(QDir().mkpath(m_home.path() + QStringLiteral("/Pictures")));
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PNGDATA");
    file.close();
    // Without this permission the recording refuses a local picture from outside the campaign's
    // folders, as the second half of the test shows.
    CampaignManager::allowPickedImage(picked);

    const QString html = page(QStringLiteral("<img src=\"%1\"><img src=\"https://cdn.example/r.png\">")
                                  .arg(QUrl::fromLocalFile(picked).toString())) +
                         QString();
    Error error;
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, html, content, &error))
        << error.description().toStdString();
    // Storage type 0 holds the local picture, which was copied in; type 2 holds the remote one,
    // which keeps its web address as URI.
    const auto cloud = campaign->repository()->objectsWhereSendID(send.ID().toString(), 0);
    const auto remote = campaign->repository()->objectsWhereSendID(send.ID().toString(), 2);
    ASSERT_EQ(cloud.size(), 1);
    ASSERT_EQ(remote.size(), 1);
    EXPECT_EQ(remote.first()->URI(), QStringLiteral("https://cdn.example/r.png"));
    // The stored name is made of the row's ID and the original file name, with its blank kept.
    const QString name = QStringLiteral("obj-%1-my pic.png").arg(cloud.first()->ID().toString());
    // The file has to be in the folder of each space, 1 to 3, after one save.
    for (const qint64 space : {1, 2, 3})
        EXPECT_TRUE(QFileInfo::exists(campaign->imageFolderWithSendID(send.ID().toString(), 1, space) + u'/' + name))
            << space;

    // A file nobody picked, outside the campaign and template folders, is not taken in.
    const QString stranger = m_home.path() + QStringLiteral("/secret.png");
    QFile other(stranger);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("x");
    other.close();
    Error refused;
    // The save returns false and sets the error, yet the message's images are still brought in
    // line with the new page. A false result here does not mean that nothing changed.
    EXPECT_FALSE(campaign->recordHTMLClassicFileForSend(
        send, page(QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(stranger).toString())), content,
        &refused));
    // Code and domain are both checked, as together they tell this refusal from other errors.
    EXPECT_EQ(refused.code, -1100);
    EXPECT_EQ(refused.domain, QStringLiteral("Local images in html. Need storage popin"));
    // The picked image's row and files went with it from the message.
    EXPECT_FALSE(QFileInfo::exists(campaign->imageFolderWithSendID(send.ID().toString(), 1, 1) + u'/' + name));
}

TEST_F(CampaignContents, ARecordedImageReplacesThePreviousOneOnlyOnceWritten)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    // The query after the name is dropped: "obj-A-one.png?rand=xyz" is stored as "obj-A-one.png".
    // With 3 as the last argument the image is written to spaces 1 to 3.
    const QString first = campaign->recordImage("one", send, QStringLiteral("obj-A-one.png?rand=xyz"), QString(), 3);
    ASSERT_EQ(first, QStringLiteral("obj-A-one.png"));
    for (const qint64 space : {1, 2, 3})
        EXPECT_TRUE(QFileInfo::exists(campaign->imageFolderWithSend(send, space) + u'/' + first)) << space;
    const QString previous = campaign->imageFolderWithSend(send, 1) + u'/' + first;

    // A target that cannot be written keeps the previous image.
    ASSERT_TRUE(QDir().mkpath(campaign->imageFolderWithSend(send, 1) + QStringLiteral("/obj-B-two.png")));
    // An empty name reports the failure. The previous image may be removed only after the new one
    // is written, otherwise the message would be left with neither.
    EXPECT_TRUE(campaign->recordImage("two", send, QStringLiteral("obj-B-two.png"), previous, 1).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(previous));

    EXPECT_EQ(campaign->recordImage("three", send, QStringLiteral("obj-C-three.png"), previous, 1),
              QStringLiteral("obj-C-three.png"));
    EXPECT_FALSE(QFileInfo::exists(previous));
    // A name that leads out of the image folder is refused, again with an empty result.
    EXPECT_TRUE(campaign->recordImage("x", send, QStringLiteral("../escape.png"), QString(), 1).isEmpty());
}

TEST_F(CampaignContents, TextLinksFollowTheirTagsAndLeaveTheHtmlLinksAlone)
{
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    CampaignContentEntity& html = *campaign->sendAhtmlContent();
    html.setEditorUsed(1);
    // The HTML version gets its three rows first, so that the later checks can show text saves
    // leaving them alone.
    ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, page(kLinks), html, nullptr));
    const CampaignContentEntity& text = *campaign->sendAtextContent();
    CampaignRepository& db = *campaign->repository();

    LinkMergeTag link;
    link.setID(QStringLiteral("L1"));
    link.setUrlString(QStringLiteral("https://text.example/"));
    link.setIsFollowed(true);
    link.setKind(3);
    // The text has a single link tag, so exactly one row is expected under the text content's ID.
    ASSERT_TRUE(campaign->recordTextFileForSend(send, QStringLiteral("Go ") + link.tagString(), text, nullptr));
    const QList<QVariantMap> rows = db.linksWhereContentID(text.ID().toString());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(QStringLiteral("URL")), QStringLiteral("https://text.example/"));
    EXPECT_EQ(rows.first().value(QStringLiteral("TrackingID")), QStringLiteral(""));
    EXPECT_EQ(db.linksWhereContentID(html.ID().toString()).size(), 3);

    QVariantMap changed = rows.first();
    changed.insert(QStringLiteral("URL"), QStringLiteral("https://changed.example/"));
    // Changes the address in the database only, leaving the text file with the old one.
    ASSERT_TRUE(db.insertOrReplaceLinks({changed}));
    EXPECT_TRUE(campaign->textContentWithLoadedLinksForSend(send, text).contains(QStringLiteral("changed.example")));

    // Once the tag is gone from the text its row goes too, while the HTML content keeps its three.
    ASSERT_TRUE(campaign->recordTextFileForSend(send, QStringLiteral("No link any more"), text, nullptr));
    EXPECT_TRUE(db.linksWhereContentID(text.ID().toString()).isEmpty());
    EXPECT_EQ(db.linksWhereContentID(html.ID().toString()).size(), 3);
}

namespace {

// A campaign whose send A went out with a standard HTML message of three links and a
// text version of one: the files and Link rows as they were sent.
class SentMessage : public CampaignSessionFixture
{
protected:
    // A snapshot of what a send leaves behind. The modification times are part of it because a
    // rewrite with the same bytes would not show in the contents.
    struct Stored
    {
        QByteArray html;
        QByteArray text;
        QList<QVariantMap> links;
        QDateTime htmlWritten;
        QDateTime textWritten;
    };

    // The order matters: files and rows are written while the message is still a draft, then the
    // state is set to -106, after which changes are refused. The snapshot comes last.
    void SetUp() override
    {
        CampaignSessionFixture::SetUp();
        m_campaign = createAndOpen();
        ASSERT_TRUE(m_campaign);
        m_campaign->sendAhtmlContent()->setEditorUsed(2);
        // The editor is also stored in the database, so that code reading the content from there
        // finds the same value.
        ASSERT_TRUE(m_campaign->repository()->updateContent(*m_campaign->sendAhtmlContent()));
        ASSERT_TRUE(m_campaign->recordHTMLClassicFileForSend(send(), page(kLinks), html(), nullptr));
        LinkMergeTag link;
        link.setID(QStringLiteral("T1"));
        link.setUrlString(QStringLiteral("https://text.example/"));
        link.setIsFollowed(true);
        link.setKind(3);
        m_text = QStringLiteral("Read us ") + link.tagString();
        ASSERT_TRUE(m_campaign->recordTextFileForSend(send(), m_text, text(), nullptr));
        ASSERT_TRUE(
            m_campaign->repository()->updateSendState(-106, QDateTime::currentDateTimeUtc(), send().ID().toString()));
        m_sent = stored();
    }

    const CampaignSendEntity& send() const { return *m_campaign->sendA(); }
    CampaignContentEntity& html() const { return *m_campaign->sendAhtmlContent(); }
    const CampaignContentEntity& text() const { return *m_campaign->sendAtextContent(); }

    // Reads the files and rows afresh at each call. A file that cannot be opened gives empty
    // bytes, which differ from the snapshot. The link rows are joined in a fixed order, HTML
    // first, so two lists can be compared directly.
    Stored stored() const
    {
        Stored now;
        const QString htmlPath = m_campaign->htmlStandardFilePath(send());
        const QString textPath = m_campaign->textFileForSend(send());
        QFile htmlFile(htmlPath);
        QFile textFile(textPath);
        if (htmlFile.open(QIODevice::ReadOnly))
            now.html = htmlFile.readAll();
        if (textFile.open(QIODevice::ReadOnly))
            now.text = textFile.readAll();
        now.htmlWritten = QFileInfo(htmlPath).fileTime(QFileDevice::FileModificationTime);
        now.textWritten = QFileInfo(textPath).fileTime(QFileDevice::FileModificationTime);
        now.links = m_campaign->repository()->linksWhereContentID(html().ID().toString()) +
                    m_campaign->repository()->linksWhereContentID(text().ID().toString());
        return now;
    }

    std::shared_ptr<CampaignManager> m_campaign;
    // The text as it was passed to the recording, tag included, so a test can save the very same
    // text again.
    QString m_text;
    Stored m_sent;
};

} // namespace

TEST_F(SentMessage, NothingTheApplicationDoesOnItsOwnRewritesItOrItsLinks)
{
    // Re-serialisations that change nothing a reader sees, and changes that would.
    QString moved = kLinks;
    moved.insert(moved.indexOf(QStringLiteral("<p><a href=\"https://b")), QStringLiteral("<p>new</p>"));
    // The succeeds value is the expected answer of the save: true when the message would stay as
    // sent, false when the save would alter it. In both cases nothing may be written.
    const struct
    {
        const char* name;
        std::function<bool()> save;
        bool succeeds;
    } cases[] = {
        {"the update on opening for edition",
         [&] {
             // Returns nothing itself, so the case answers true and relies on the comparison with
             // the snapshot.
             m_campaign->migrateHtmlContents();
             return true;
         },
         true},
        {"the same HTML saved again",
         [&] {
             // Saves the bytes read from disk, which already have the link tags of the first
             // recording.
             return m_campaign->recordHTMLClassicFileForSend(send(), QString::fromUtf8(m_sent.html), html(), nullptr);
         },
         true},
        {"the same text saved again",
         [&] { return m_campaign->recordTextFileForSend(send(), m_text, text(), nullptr); }, true},
        {"the HTML written with other blanks",
         [&] {
             return m_campaign->recordHTMLClassicFileForSend(
                 send(), QStringLiteral("<html>\n<body>\n%1\n</body>\n</html>\n").arg(kLinks), html(), nullptr);
         },
         false},
        {"a paragraph that moves a link",
         [&] { return m_campaign->recordHTMLClassicFileForSend(send(), page(moved), html(), nullptr); }, false},
        {"a text version made again with new link tags",
         [&] { return m_campaign->recordTextFileForSend(send(), QStringLiteral("Read us"), text(), nullptr); }, false},
        {"a content file written through saveContent",
         [&] { return m_campaign->saveContent(QStringLiteral("<p>other</p>"), send().ID().toString(), 1, 2); }, false},
    };
    // The cases run one after another on the same campaign and are compared with the same
    // snapshot, so a change made by one would show in the later ones as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.save(), c.succeeds);
        const Stored now = stored();
        EXPECT_EQ(now.html, m_sent.html);
        EXPECT_EQ(now.text, m_sent.text);
        // Catches a file written again with equal bytes, which the two comparisons above would
        // miss.
        EXPECT_EQ(now.htmlWritten, m_sent.htmlWritten);
        EXPECT_EQ(now.textWritten, m_sent.textWritten);
        EXPECT_EQ(now.links, m_sent.links);
    }
}

TEST_F(SentMessage, AMessageNotSentYetIsStillWrittenAndASaveThatChangesNothingWritesNothing)
{
    // A send refused by the upload is still the person's draft.
    ASSERT_TRUE(m_campaign->repository()->updateSendState(-105, QDateTime(), send().ID().toString()));
    // State -105 does not count as sent, unlike the -106 given in the set-up, so saves are allowed
    // again.
    EXPECT_FALSE(m_campaign->sendHasGoneOut(send().ID().toString()));
    // The page is the one already stored, so the save succeeds without touching the file or its
    // links.
    EXPECT_TRUE(m_campaign->recordHTMLClassicFileForSend(send(), page(kLinks), html(), nullptr));
    EXPECT_EQ(stored().htmlWritten, m_sent.htmlWritten);
    // Checked before the text is replaced, because the new text has no tag and its link row would
    // go with it.
    EXPECT_EQ(stored().links, m_sent.links);
    EXPECT_TRUE(m_campaign->recordTextFileForSend(send(), QStringLiteral("Read us"), text(), nullptr));
    // The changed text does reach the file, which shows that the unchanged time above is not due
    // to a refusal.
    EXPECT_EQ(stored().text, QByteArray("Read us"));
}
