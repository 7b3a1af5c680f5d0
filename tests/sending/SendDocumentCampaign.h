/*
 * Fills send A of a campaign with a complete message, partly through repository inserts, partly
 * through files on disk and partly through setters on the campaign's own settings and metadata
 * objects. The row builders return maps keyed by column name, which writeMessage hands to the
 * repository. writeImages and writeMessage can run in either order, but they describe the same two
 * images: one writes the files, the other the rows, and the identifiers must agree. Both use fatal
 * assertions, which leave only the helper itself, so a calling test goes on unless it checks for a
 * failure.
 */
#pragma once

// A campaign whose send A has a whole message: the standard-editor HTML of
// data/campaign.html with its tracked links, a cloud and an embedded image, a text
// version, two recipient fields, two testers (one of them also a recipient), and a
// split test on the subject.
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <tuple>

namespace senddocument {

// Positions count from 1 and must match the two anchors in data/campaign.html: the links in the
// third and fourth paragraphs of the same cell. Adding a paragraph before them in the HTML moves
// both paths.
inline const QString ShopXPath = QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[3]/a[1]");
inline const QString AnchorXPath = QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[4]/a[1]");

// Makes the parent folders first, because QFile does not create them. Empty text still succeeds:
// write returns 0 then, and only a negative result counts as a failure.
inline bool writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Returns a null string when the file cannot be opened. The macro must be a string literal, since
// it is joined to the slash at compile time.
inline QString fixture(const QString& name)
{
    QFile file(QStringLiteral(TARVONEL_SENDING_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One id serves as ID, display name and tracking ID, so a test recognises the link by the same
// text in any of these columns.
inline QVariantMap linkRow(const QString& id, qint64 kind, const QString& url, const QString& xpath,
                           const QString& contentID)
{
    return {{QStringLiteral("ID"), id},         {QStringLiteral("DisplayName"), id},
            {QStringLiteral("TrackingID"), id}, {QStringLiteral("Kind"), kind},
            {QStringLiteral("URL"), url},       {QStringLiteral("GoogleAnalyticsContent"), QString()},
            {QStringLiteral("XPath"), xpath},   {QStringLiteral("Content_ID"), contentID}};
}

inline QVariantMap objectRow(const QString& id, qint64 storageType, const QString& uri, const QString& sendID)
{
    return {{QStringLiteral("ID"), id},
            {QStringLiteral("SourceType"), 1},
            {QStringLiteral("StorageType"), storageType},
            {QStringLiteral("URI"), uri},
            {QStringLiteral("XPath"), QString()},
            {QStringLiteral("Send_ID"), sendID}};
}

// The image files of the message as the editors store them: "obj-<id>-<name>" in the
// send's image folder (the HTML names them with a folder of its own, and is matched by
// the identifier in the file name).
inline void writeImages(CampaignManager& campaign)
{
    const QString folder = campaign.imageFolderWithSendID(campaign.sendA()->ID().toString(), 1);
    // Each name holds the ID of an object row inserted by writeMessage, and that is what ties file
    // and row together. The content is three letters, so the files can be read but not decoded as
    // pictures.
    for (const char* name : {"obj-AAAAAAAAAAAAAAAAAAAAAA-fond.png", "obj-BBBBBBBBBBBBBBBBBBBBBB-logo.png"})
        ASSERT_TRUE(writeFile(folder + u'/' + QLatin1String(name), QStringLiteral("PNG")));
}

inline void writeMessage(CampaignManager& campaign)
{
    CampaignRepository& repository = *campaign.repository();
    const QString sendA = campaign.sendA()->ID().toString();
    const QString htmlID = campaign.sendAhtmlContent()->ID().toString();

    // The fields go in first because the INSERT below names the column fPrenom, which is the ID of
    // the first field.
    for (const auto& [id, caption, index] : {std::tuple{"fPrenom", "Prénom", 0}, std::tuple{"fVille", "Ville", 1}}) {
        CampaignRecipientFieldEntity field;
        field.setID(QString::fromLatin1(id));
        field.setCaption(QString::fromUtf8(caption));
        field.setIndex(index);
        ASSERT_TRUE(repository.insertRecipientField(field));
    }
    // One transaction, so the recipient and the change of the content row are stored together or
    // not at all.
    ASSERT_TRUE(repository.executeInOneTransaction(
        {{QStringLiteral("INSERT INTO Recipient (ID, State, LocalPart, Domain, fPrenom) VALUES ('ann', 0, 'ann', "
                         "'example.org', 'Ann')"),
          {}},
         {QStringLiteral("UPDATE Content SET EditorUsed = 1 WHERE ID = ?"), {htmlID}}}));
    ASSERT_TRUE(writeFile(campaign.htmlStandardFilePathForSendId(sendA), fixture(QStringLiteral("campaign.html"))));
    // Holds one field by its caption and one system tag, so both kinds of replacement occur in the
    // text version.
    ASSERT_TRUE(writeFile(campaign.textFileForSendId(sendA), QStringLiteral("Bonjour {Prénom}, <<Campaign name>>")));
    // L1 and L2 have a place in the HTML through their XPath; L4 and L5 have none and carry a
    // template address instead of a real one.
    ASSERT_TRUE(repository.insertOrReplaceLinks(
        {linkRow(QStringLiteral("L1"), 3, QStringLiteral("https://shop.example.com/item?ref=news"), ShopXPath, htmlID),
         linkRow(QStringLiteral("L2"), 3, QStringLiteral("#top"), AnchorXPath, htmlID),
         linkRow(QStringLiteral("L4"), 20, QStringLiteral("{$WEBCOPY}"), QString(), htmlID),
         linkRow(QStringLiteral("L5"), 19, QStringLiteral("{$UNSUBSCRIBEREAL}"), QString(), htmlID)}));
    ASSERT_TRUE(repository.insertObjects(
        {objectRow(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA"), 0, QStringLiteral("fond.png"), sendA),
         objectRow(QStringLiteral("BBBBBBBBBBBBBBBBBBBBBB"), 1, QStringLiteral("logo.png"), sendA)}));

    // The first address is the recipient inserted above, joined from its LocalPart and Domain. The
    // second has capitals, so code that compares addresses meets mixed case.
    for (const char* address : {"ann@example.org", "Tester@Example.net"}) {
        CampaignTestEmailEntity tester;
        tester.setEmail(QString::fromLatin1(address));
        ASSERT_TRUE(repository.insertTestEmail(tester));
    }
    // A reference to the campaign's own object: the setters change it in place, and
    // updateSendSetting then passes it to the repository.
    CampaignSendSettingEntity& settingsA = *campaign.sendConfigurationA();
    settingsA.setTextualContentKind(2);
    settingsA.setSubject(QStringLiteral("Offre pour {Prénom}"));
    settingsA.setEmailFrom(QStringLiteral("shop@example.com"));
    settingsA.setAliasFrom(QStringLiteral("<<Campaign name>>"));
    settingsA.setWebCopyKind(0);
    settingsA.setMonitorEvents(1);
    settingsA.setGoogleAnalyticsActivated(true);
    // The space is deliberate input for the encoding of analytics parameters.
    settingsA.setGoogleAnalyticsSource(QStringLiteral("news letter"));
    settingsA.setGoogleAnalyticsMedium(QStringLiteral("email"));
    settingsA.setGoogleAnalyticsName(QStringLiteral("<<Campaign name>>"));
    ASSERT_TRUE(repository.updateSendSetting(settingsA));
    CampaignSendSettingEntity& settingsB = *campaign.sendConfigurationB();
    settingsB.setTextualContentKind(2);
    settingsB.setSubject(QStringLiteral("Autre offre"));
    ASSERT_TRUE(repository.updateSendSetting(settingsB));

    // No save call follows these setters, whereas route() in SendingSessionFixture.h calls
    // saveToMetadata after its change.
    CampaignMetadata& metadata = *campaign.metadata();
    metadata.setDisplayName(QStringLiteral("Soldes"));
    metadata.setSplitMessageKind(2);
    // Openings and clicks tracked, as a new campaign starts.
    metadata.setMonitorEvents(3);
    metadata.setUnsubscriptionKind(1);
    metadata.setUnsubscriptionTemplate(4);
    metadata.setUnsubscriptionEmailAdmin(QStringLiteral("admin@example.com"));
    metadata.setWebCopyKind(0);
}

} // namespace senddocument
