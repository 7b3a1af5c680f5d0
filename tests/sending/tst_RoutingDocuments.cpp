/*
 * Checks what a routing writes before anything is sent: recipient lines, the campaign document,
 * image parts, and the two gzip writers. Tests that need a campaign get one from the fixture, run
 * a Routing on it and compare the documents it returns or the files it leaves in its scratch
 * folder. Compressed files are compared after decompression, so the tests depend on content and
 * order, not on how tightly it is packed. The writers are also pointed at /dev/full, a Linux
 * device that refuses data for lack of space, to see that a loss is reported.
 */
#include "RoutingFixture.h"

#include "core/Gzip.h"
#include "sending/GZIPOutputStream.h"
#include "sending/GzipBlockWriter.h"

#include "QtPrinters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace routingtest;

namespace {

class RoutingDocuments : public RoutingLocalTest
{};

// The two failures read differently in a failed comparison: a file that cannot be opened gives an
// empty array, one that does not decompress gives "not gzip".
QByteArray gunzipFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Gzip::decompress(file.readAll()).value_or(QByteArray("not gzip"));
}

} // namespace

TEST(RoutingRecipientLine, WritesTheAddressAndEveryUsedFieldAsText)
{
    struct Case
    {
        const char* name;
        QVariantMap row;
        QJsonObject expected;
    };
    // Only these IDs may appear under "fields". The first row also has F3, which must be left out,
    // and its null F2 must come back as "" rather than be dropped.
    const QSet<QString> fields{QStringLiteral("F1"), QStringLiteral("F2")};
    const QJsonObject emptyFields{{"F1", ""}, {"F2", ""}};
    const QList<Case> cases{
        {"both parts, trimmed and lower-cased",
         {{"ID", "r1"},
          {"LocalPart", " Ann "},
          {"Domain", "Example.ORG"},
          {"F1", "Paris"},
          {"F2", QVariant()},
          {"F3", "x"}},
         {{"id", "r1"}, {"email", "ann@example.org"}, {"fields", QJsonObject{{"F1", "Paris"}, {"F2", ""}}}}},
        {"no domain", {{"ID", "r2"}, {"LocalPart", "Bob"}}, {{"id", "r2"}, {"email", "bob"}, {"fields", emptyFields}}},
        {"no address", {{"ID", "r3"}, {"F1", ""}}, {{"id", "r3"}, {"fields", emptyFields}}},
        {"text needing escapes",
         {{"ID", "r4"}, {"LocalPart", "c"}, {"Domain", "d.org"}, {"F1", "say \"hi\"\\\n\t\u00e9"}},
         {{"id", "r4"}, {"email", "c@d.org"}, {"fields", QJsonObject{{"F1", "say \"hi\"\\\n\t\u00e9"}, {"F2", ""}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole objects are compared, so a surplus key fails the test just as a missing one does.
        EXPECT_EQ(Routing::routingRecipientFromDictionary(c.row, fields), c.expected);
    }
}

TEST_F(RoutingDocuments, TheRecipientsFileOfASendHoldsOneLinePerAssignedRecipientAsTheRowsGive)
{
    const auto campaign = createCampaign(0);
    ASSERT_TRUE(campaign);
    CampaignRepository& repository = *campaign->repository();
    CampaignRecipientFieldEntity field;
    field.setIndex(0);
    field.setCaption(QStringLiteral("City"));
    ASSERT_TRUE(repository.insertRecipientField(field));
    // The field's ID, not its caption "City", is the column name in the insert below and the key
    // in the JSON lines.
    const QString city = field.ID().toString();
    const QString sendA = campaign->sendA()->ID().toString();
    const QString insert = QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain, Send_ID, %1) "
                                          "VALUES (?, 0, ?, ?, ?, ?)")
                               .arg(QV_db::quoteIdentifier(city));
    // Row a needs trimming and lower-casing, b has accented capitals and a null field, c has no
    // address but still counts. Row d belongs to another send, which is why the part's count is 3
    // and not 4.
    ASSERT_TRUE(repository.executeInOneTransaction({
        {insert, {"a", " Ann\t", "EXAMPLE.org", sendA, "Paris \"centre\"\n"}},
        {insert, {"b", "\u00c9lodie", "\u00c9cole.FR", sendA, QVariant()}},
        {insert, {"c", QVariant(), QVariant(), sendA, ""}},
        {insert, {"d", "x", "y.org", "other", "not sent"}},
    }));
    RoutingSendBuffer buffer;
    buffer.entity = campaign->sendA();
    buffer.kind = RoutingSendBuffer::Normal;
    // A field without a column in the table reads as "".
    buffer.fields = {city, QStringLiteral("NoColumn")};

    auto routing = std::make_shared<Routing>(campaign, environment());
    const RoutingPartBuffer part = routing->recipientsPartForSend(buffer);
    EXPECT_EQ(part.count, 3u);
    EXPECT_EQ(part.name, QStringLiteral("recipients-") + sendA);
    // The expected text comes from the same query and the same line function as the file, so the
    // comparison covers the order of the rows and the newline that ends each line. It cannot
    // notice a mistake in the line function itself; the checks on single lines below do that.
    QByteArray expected;
    repository.enumerateRecipientsWhereSendID(
        sendA, [&](const QVariantMap& row) { expected += Routing::routingRecipientLine(row, buffer.fields) + '\n'; });
    EXPECT_EQ(gunzipFile(part.path()), expected);
    const QList<QByteArray> lines = expected.split('\n');
    // Lower-casing has to reach letters outside ASCII too, in the local part and in the domain.
    EXPECT_EQ(QJsonDocument::fromJson(lines.value(1)).object().value("email").toString(),
              QStringLiteral("\u00e9lodie@\u00e9cole.fr"));
    // The newline in row a's value must be escaped inside the JSON. A raw one would cut the record
    // in two and break the rule of one line per recipient.
    EXPECT_EQ(QJsonDocument::fromJson(lines.value(0)).object().value("fields").toObject(),
              (QJsonObject{{city, "Paris \"centre\"\n"}, {"NoColumn", ""}}));
}

TEST_F(RoutingDocuments, TheCampaignDocumentCarriesSplitDetailsOnlyForASplitNormalRouting)
{
    const auto campaign = createCampaign(0);
    ASSERT_TRUE(campaign);
    auto routing = std::make_shared<Routing>(campaign, environment());
    CampaignMetadata& metadata = *campaign->metadata();
    metadata.setDisplayName(QStringLiteral("Spring"));

    // Taken before the split kind is set, so this document shows the plain case: neither
    // "splitDetails" nor "sends" is present, not even as an empty value.
    QJsonObject document = routing->routingCampaignWithType(Routing::NormalType);
    EXPECT_EQ(document.value("id").toString(), metadata.getID());
    EXPECT_EQ(document.value("displayName").toString(), QStringLiteral("Spring"));
    EXPECT_EQ(document.value("accountId").toString(), Account);
    EXPECT_EQ(document.value("infos").toObject().value("software").toString(), QStringLiteral("ZK_MAC"));
    EXPECT_FALSE(document.contains("splitDetails"));
    EXPECT_FALSE(document.contains("sends"));

    struct Case
    {
        qint64 trigger, delayKind, delay;
        quint64 type;
        QJsonValue expected;
    };
    // The delays are ISO 8601 durations: kind 1 with 2 gives "P2D", two days, and kind 0 with 4
    // gives "PT4H", where the T introduces hours. A manual trigger carries no delay although 4 is
    // set. The unknown trigger 7 still yields the key, with an empty object. Undefined is what
    // value() returns for a missing key, so the last row asks for the key to be absent.
    const QList<Case> cases{
        {0, 0, 4, Routing::NormalType, QJsonObject{{"triggerType", "MANUAL"}}},
        {1, 1, 2, Routing::NormalType, QJsonObject{{"triggerType", "BESTOPENRATE"}, {"delay", "P2D"}}},
        {2, 0, 4, Routing::NormalType, QJsonObject{{"triggerType", "BESTCLICKRATE"}, {"delay", "PT4H"}}},
        {7, 5, 4, Routing::NormalType, QJsonObject{}},
        {1, 1, 2, Routing::TestType, QJsonValue::Undefined},
    };
    // The split kind stays on for all the cases, so in the last one the test type alone keeps the
    // details out.
    metadata.setSplitMessageKind(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        metadata.setSplitTriggerKind(c.trigger);
        metadata.setSplitDelayKind(c.delayKind);
        metadata.setSplitDelay(c.delay);
        // The routing was made before these setters ran, so it has to read the metadata at each
        // call and not keep a copy from its construction.
        document = routing->routingCampaignWithType(c.type);
        EXPECT_EQ(document.value("splitDetails"), c.expected);
    }
}

TEST(GZIPOutputStream, WritesLinesAndReportsAFullDisk)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines"));
    GZIPOutputStream stream(path);
    ASSERT_TRUE(stream.open());
    EXPECT_TRUE(stream.writeLine("one"));
    EXPECT_TRUE(stream.writeLine("two"));
    // The file is read back only after close(), because a gzip stream is complete only once its
    // trailer is written.
    EXPECT_TRUE(stream.close());
    EXPECT_EQ(gunzipFile(path), QByteArray("one\ntwo\n"));

    // A device with no room: the loss shows at the latest when the stream is closed.
    GZIPOutputStream full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open());
    bool written = true;
    // About 1 MB of repeated bytes packs into very little, so the refusal may show during the loop
    // or not before close(). The final check accepts both, and close() is not called once a write
    // has failed.
    for (int i = 0; i < 1000 && written; ++i)
        written = full.writeLine(QByteArray(1024, 'x') + QByteArray::number(i));
    EXPECT_FALSE(written && full.close());
}

TEST(GzipBlockWriter, CompressesBlocksInOrderAndReportsAFullDisk)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blocks"));
    QByteArray expected;
    {
        GzipBlockWriter writer(path);
        ASSERT_TRUE(writer.open());
        // The numbered lines come to about 2.3 MB, and since no two are alike, a block that is
        // lost, repeated or out of order shows in the comparison. Data goes in by appending to
        // block() and then calling blockAppended().
        for (int i = 0; i < 200'000; ++i) {
            const std::string line = "line " + std::to_string(i) + '\n';
            writer.block() += line;
            expected += QByteArray::fromStdString(line);
            ASSERT_TRUE(writer.blockAppended());
        }
        EXPECT_TRUE(writer.close());
    }
    EXPECT_EQ(gunzipFile(path), expected);

    GzipBlockWriter full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open());
    bool appended = true;
    for (int i = 0; i < 50 && appended; ++i) {
        // Each turn adds a full BlockBytes of one letter, going back to 'a' after 26 turns. The
        // loop ends at the first reported failure.
        full.block() += std::string(GzipBlockWriter::BlockBytes, char('a' + i % 26));
        appended = full.blockAppended();
    }
    // close() must report the loss whether or not blockAppended() has already done so, so it is
    // called in both cases.
    EXPECT_FALSE(full.close());
}

namespace {

// A send buffer of the campaign's send A with one HTML content made by the given editor.
RoutingSendBuffer htmlBufferOfSendA(CampaignManager& campaign, int editorUsed)
{
    RoutingSendBuffer buffer;
    buffer.entity = campaign.sendA();
    // The test below looks up the send's image folder by this ID.
    buffer.sourceID = campaign.sendA()->ID().toString();
    buffer.contents.append({{}, {{"Kind", 1}, {"EditorUsed", editorUsed}}, false});
    return buffer;
}

} // namespace

TEST_F(RoutingDocuments, CloudImagesGetUniquePartNamesAndTheirFilesAreCopiedIntoTheScratchFolder)
{
    const auto campaign = createCampaign(0);
    ASSERT_TRUE(campaign);
    auto routing = std::make_shared<Routing>(campaign, environment());
    RoutingSendBuffer buffer = htmlBufferOfSendA(*campaign, 1);
    const QString source = campaign->imageFolderWithSendID(buffer.sourceID, 1);
    ASSERT_TRUE(QDir().mkpath(source));
    // Three addresses end in logo.png, one of them with backslashes, and must get different part
    // names. The query of o4 is cut from its part name. The name staticmap2.png is expected with a
    // "_1" although it occurs once.
    const QList<std::pair<QString, QString>> images{{"o1", "http://img.example/a/logo.png"},
                                                    {"o2", "http://img.example/b/logo.png"},
                                                    {"o3", "C:\\pictures\\logo.png"},
                                                    {"o4", "http://maps.example/staticmap?center=1"},
                                                    {"o5", "http://maps.example/staticmap2.png"},
                                                    {"o6", "http://img.example/my%20photo.jpg"}};
    for (const auto& [id, uri] : images) {
        buffer.cloudImages.append({{"ID", id}, {"URI", uri}});
        // Takes what follows the last slash or backslash, whichever comes later. With neither,
        // both searches give -1 and the whole address is kept. The name on disk is the decoded
        // one, "obj-o6-my photo.jpg", while the part's file name keeps the %20.
        QString name = uri.mid(std::max(uri.lastIndexOf(u'/'), uri.lastIndexOf(u'\\')) + 1);
        name = QUrl::fromPercentEncoding(name.toUtf8());
        QFile file(QDir(source).filePath(QStringLiteral("obj-%1-%2").arg(id, name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own ID, so the copy read back below tells which source it came from.
        file.write(id.toUtf8());
    }

    Error error;
    const auto parts = routing->cloudImagesPartsForSend(buffer, &error);
    ASSERT_TRUE(parts) << error.description().toStdString();
    QStringList fileNames;
    for (const RoutingPartBuffer& part : *parts) {
        fileNames.append(part.filename);
        EXPECT_TRUE(part.path().startsWith(routing->routingPath()));
    }
    EXPECT_EQ(fileNames,
              (QStringList{"logo.png", "logo_1.png", "logo_2.png", "staticmap", "staticmap2_1.png", "my%20photo.jpg"}));
    EXPECT_EQ(parts->at(0).name, QStringLiteral("image.cloud.o1"));
    EXPECT_EQ(parts->at(0).mimetype, QStringLiteral("image/png"));
    QFile copied(parts->at(5).path());
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("o6"));
    // The call also changes the buffer it is given: each chosen name is stored with its image.
    EXPECT_EQ(buffer.cloudImages.at(1).value("FileNameForPart").toString(), QStringLiteral("logo_1.png"));

    // A missing file ends the operation with its error.
    buffer.cloudImages.append({{"ID", "o7"}, {"URI", "http://img.example/gone.png"}});
    EXPECT_FALSE(routing->cloudImagesPartsForSend(buffer, &error));
    EXPECT_FALSE(error.isNull());
}

// The builder's modules bring their pictures in their addresses: such an image has no
// file, its bytes become the part; an address that holds no image fails the send.
TEST_F(RoutingDocuments, ImagesHeldInTheirAddressesBecomePartsOfTheirBytes)
{
    const auto campaign = createCampaign(0);
    ASSERT_TRUE(campaign);
    auto routing = std::make_shared<Routing>(campaign, environment());
    RoutingSendBuffer buffer = htmlBufferOfSendA(*campaign, 0);
    // The slash after \xe0 ends the hex escape. A hex digit in its place would be taken into the
    // escape.
    const QByteArray jpeg("\xff\xd8\xff\xe0/+jpeg bytes/");
    const QByteArray svg("<svg xmlns='http://www.w3.org/2000/svg'/>");
    // Scheme and type are read without regard to case, so d2 also becomes image/jpeg. Its bytes
    // equal those of d1, yet it gets a part of its own, image_1.jpeg. For SVG the "+xml" stays in
    // the MIME type but not in the extension.
    buffer.cloudImages = {{{"ID", "d1"}, {"URI", "data:image/jpeg;base64," + jpeg.toBase64()}},
                          {{"ID", "d2"}, {"URI", "DATA:image/JPEG;base64," + jpeg.toBase64()}},
                          {{"ID", "d3"}, {"URI", "data:image/svg+xml;base64," + svg.toBase64()}}};

    Error error;
    const auto parts = routing->cloudImagesPartsForSend(buffer, &error);
    ASSERT_TRUE(parts) << error.description().toStdString();
    ASSERT_EQ(parts->size(), 3);
    QStringList fileNames;
    for (const RoutingPartBuffer& part : *parts)
        fileNames.append(part.filename);
    EXPECT_EQ(fileNames, (QStringList{"image.jpeg", "image_1.jpeg", "image.svg"}));
    EXPECT_EQ(parts->at(1).name, QStringLiteral("image.cloud.d2"));
    EXPECT_EQ(parts->at(1).mimetype, QStringLiteral("image/jpeg"));
    EXPECT_EQ(parts->at(2).mimetype, QStringLiteral("image/svg+xml"));
    QFile written(parts->at(0).path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), jpeg);
    EXPECT_TRUE(parts->at(0).path().startsWith(routing->routingPath()));

    // In order: a type that is no image, data without the base64 mark, characters outside the
    // alphabet, a subtype that is a path and must not end up in a file name, and no data at all.
    for (const char* address : {"data:text/html;base64,PGI+", "data:image/png,rawbytes", "data:image/png;base64,@@@",
                                "data:image/../x;base64,AAAA", "data:image/png;base64,"}) {
        buffer.cloudImages = {{{"ID", "bad"}, {"URI", address}}};
        // Cleared on each turn; otherwise the error of the previous address would satisfy the
        // check for this one.
        error = Error();
        EXPECT_FALSE(routing->cloudImagesPartsForSend(buffer, &error)) << address;
        EXPECT_FALSE(error.isNull()) << address;
    }
}

TEST(RoutingMimeType, ComesFromTheExtensionWithOctetStreamForUnknownOnes)
{
    QTemporaryDir folder;
    // Both files are empty, so their content cannot give the type away.
    for (const QString& name : {QStringLiteral("a.png"), QStringLiteral("b.qqzz")}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Routing::mimeTypeForFileAtPath(folder.filePath("a.png")), QStringLiteral("image/png"));
    EXPECT_EQ(Routing::mimeTypeForFileAtPath(folder.filePath("b.qqzz")), QStringLiteral("application/octet-stream"));
    // The extension alone is not enough: a .png that does not exist gives no type.
    EXPECT_FALSE(Routing::mimeTypeForFileAtPath(folder.filePath("none.png")));
}
