// Share buttons of a builder text: their share addresses and encoded targets, the icons
// a new button may copy, and the content panel's share-button editor over the real
// editor page: a new button sharing the web copy (its icon copied, its row written), an
// address with "&" and a merge tag, a refused icon, cancel and reopening.
#include "BuilderTestCampaign.h"
#include "ContentPanelFixture.h"
#include "EventLoopWait.h"
#include "GuiThreadStatementsFail.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "core/Strings.h"
#include "html/BuilderTextShareButtons.h"
#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"
#include "ui/campaign/builder/CKEditorWebViewContainer.h"
#include "ui/campaign/builder/ContentShareButtonEditor.h"
#include "ui/campaign/builder/image/ImageSpaceStore.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

const QString kFacebook = QStringLiteral("http://www.facebook.com/share.php?u=");

QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString unescaped(QString text)
{
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The link holding the span with that id: its attributes.
QMap<QString, QString> linkOf(const QString& html, const QString& spanId)
{
    static const QRegularExpression attribute(QStringLiteral("([a-zA-Z-]+)=\"([^\"]*)\""));
    const QRegularExpression link(QStringLiteral("<a\\s([^>]*)><span[^>]*id=\"%1\"").arg(spanId));
    QMap<QString, QString> found;
    const auto match = link.match(html);
    if (!match.hasMatch())
        return found;
    for (auto it = attribute.globalMatch(match.captured(1)); it.hasNext();) {
        const auto pair = it.next();
        found.insert(pair.captured(1), pair.captured(2));
    }
    return found;
}

FieldMergeTag emailTag()
{
    return FieldMergeTag(QJsonObject{{QStringLiteral("Caption"), QStringLiteral("Email")},
                                     {QStringLiteral("ID"), QStringLiteral("Email")},
                                     {QStringLiteral("Length"), 5}});
}

} // namespace

class tst_ShareButtonsInText : public QObject
{
    Q_OBJECT

private:
    QString m_support;
    std::unique_ptr<TemporaryHome> m_home;

    ContentShareButtonEditor* editor(ContentPanelFixture& f) { return f.panel->shareButtonEditor(); }

    bool openNode(ContentPanelFixture& f)
    {
        f.panel->setWithNode(QStringLiteral("t1"));
        return f.waitForTakenText(QStringLiteral("Original text"));
    }
    bool openText(ContentPanelFixture& f)
    {
        if (!f.open(contentPanelModule(), m_support, true))
            return false;
        f.panel->setImageContext(ImageSpaceStore::forFolder(f.work->path()), nullptr);
        return openNode(f);
    }
    // A new Facebook button from the page's menu; its span's identifier once it is read.
    QString newFacebookButton(ContentPanelFixture& f)
    {
        QSignalSpy read(editor(f), &ContentShareButtonEditor::buttonRead);
        QSignalSpy icon(editor(f), &ContentShareButtonEditor::iconCopied);
        f.call(QStringLiteral("focusEditor"));
        // The editor's context menu action.
        f.panel->editorContainer()->insertFacebook();
        [&] {
            QVERIFY(read.wait(30000));
            QTRY_COMPARE_WITH_TIMEOUT(int(icon.size()), 1, 30000);
            QVERIFY(icon.first().first().toBool());
        }();
        return editor(f)->btnNodeId();
    }
    void confirm(ContentPanelFixture& f)
    {
        QSignalSpy written(editor(f), &ContentShareButtonEditor::buttonWritten);
        QTest::mouseClick(editor(f)->confirmButton(), Qt::LeftButton);
        QVERIFY(written.wait(30000));
    }
    // The confirmed button's link, once the editor has taken the written text in (it
    // takes a text asynchronously; a read meanwhile may still give the one before).
    QMap<QString, QString> confirmedLink(ContentPanelFixture& f, const QString& id)
    {
        QMap<QString, QString> link;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(
                (link = linkOf(f.editorText(), id)).value(QStringLiteral("href")) != QStringLiteral("#"), 30000);
        }();
        return link;
    }
    void reopen(ContentPanelFixture& f, const QString& id)
    {
        QSignalSpy read(editor(f), &ContentShareButtonEditor::buttonRead);
        f.panel->callFromJavascriptWithCommand(QStringLiteral("btnedit"), id);
        QVERIFY(read.wait(30000));
        QCOMPARE(editor(f)->socialEditionMode(), QStringLiteral("btnedit"));
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TemporaryHome>();
        Strings::setLanguage(QStringLiteral("en"));
        m_support = ContentPanelFixture::supportFolder(m_home->path());
        QVERIFY(QFile::exists(m_support + QStringLiteral("ckeditor/ckeditor.js")));
    }

    // --- Addresses and icons -----------------------------------------------------------

    void shareAddressesAndTargets()
    {
        QCOMPARE(BuilderTextShareButtons::shareAddress(QStringLiteral("facebook")), kFacebook);
        QCOMPARE(BuilderTextShareButtons::shareAddress(QStringLiteral("twitter")),
                 QStringLiteral("https://twitter.com/share?url="));
        QCOMPARE(BuilderTextShareButtons::shareAddress(QStringLiteral("Facebook")), QString());
        // What is shared is one query value: "&", "?", "=" and blanks cannot cut it; a
        // merge tag stays a tag.
        const QString tag = emailTag().tagString();
        const QString target = QStringLiteral("http://shop.example/a b?x=1&y=2#top") + tag;
        const QString encoded = BuilderTextShareButtons::encodedTarget(target);
        QCOMPARE(encoded, QStringLiteral("http%3A%2F%2Fshop.example%2Fa%20b%3Fx%3D1%26y%3D2%23top") + tag);
        QCOMPARE(BuilderTextShareButtons::decodedTarget(encoded), target);
    }

    void iconsComeFromTheApplicationOrTheMessageFolder_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<bool>("copied");
        QTest::newRow("an icon of the application") << "qrc:/builder/social/twitterColor.png" << true;
        QTest::newRow("the same as a resource path") << ":/builder/social/facebookColor.png" << true;
        QTest::newRow("another resource") << "qrc:/builder/social/../initial.html" << false;
        QTest::newRow("a file of the message") << "icon.png" << true;
        QTest::newRow("a file address of the message") << "FOLDER/icon.png" << true;
        QTest::newRow("a system file") << "/etc/passwd" << false;
        QTest::newRow("a system file as an address") << "file:///etc/passwd" << false;
        QTest::newRow("an escaped climb out") << "..%2F..%2Fetc%2Fpasswd" << false;
        QTest::newRow("a climb out") << "../outside.png" << false;
        QTest::newRow("the web") << "http://example.com/icon.png" << false;
    }
    void iconsComeFromTheApplicationOrTheMessageFolder()
    {
        QFETCH(QString, src);
        QFETCH(bool, copied);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("message"));
        QDir().mkpath(folder);
        QImage(4, 4, QImage::Format_RGB32).save(folder + QStringLiteral("/icon.png"));
        QImage(4, 4, QImage::Format_RGB32).save(root.filePath(QStringLiteral("outside.png")));
        src.replace(QStringLiteral("FOLDER"), QUrl::fromLocalFile(folder).toString());
        QCOMPARE(ContentShareButtonEditor::iconSourceFile(src, folder).has_value(), copied);
    }

    // --- The editor over the page ------------------------------------------------------

    // A new Facebook button sharing the web copy: its icon copied into the message with
    // its row, its address and tag after the share address; reopened, the web copy.
    void aNewButtonSharesTheWebCopy()
    {
        BuilderTestCampaign campaign(QStringLiteral("ShareButtonsTest"));
        QVERIFY(campaign.campaign());
        const auto send = campaign.campaign()->sendA();
        ContentPanelFixture f;
        QVERIFY(f.openForCampaign(campaign.campaign(), send, campaign.wizardFile(), contentPanelModule(), m_support));
        const ImageSpaceStore store = ImageSpaceStore::forCampaign(campaign.campaign(), send);
        f.panel->setImageContext(store, nullptr);
        QVERIFY(openNode(f));

        // The icon's row is written on the campaign's queue, never on the GUI thread.
        auto check = std::make_unique<GuiThreadStatementsFail>();
        QSignalSpy copied(editor(f), &ContentShareButtonEditor::iconCopied);
        const QString id = newFacebookButton(f);
        QVERIFY(!id.isEmpty());
        QVERIFY(editor(f)->isSocialBtnEditorShown());
        QCOMPARE(editor(f)->socialEditionMode(), QStringLiteral("btn"));
        QVERIFY(editor(f)->webcopyCell()->isChecked());
        QVERIFY(!editor(f)->linkUrlTokenfield()->isEditable());
        QCOMPARE(editor(f)->textField()->text(), Strings::text(QStringLiteral("HtmlEditor_DefaultTextFacebookButton")));
        // The icon: a copy in the message's folder, named after its guid, with its row.
        const QRegularExpression icon(
            QStringLiteral("<img [^>]*src=\"(obj-([A-Za-z0-9_-]{22})-facebookColor\\.png)\""));
        // The editor takes its new text back a moment later.
        QTRY_VERIFY2_WITH_TIMEOUT(icon.match(f.editorText()).hasMatch(), qPrintable(f.editorText()), 30000);
        QVERIFY(copied.count() > 0 || copied.wait(30000));
        QCOMPARE(copied.first().first().toBool(), true);
        check.reset();
        const QString html = f.editorText();
        const auto found = icon.match(html);
        QVERIFY2(found.hasMatch(), qPrintable(html));
        QVERIFY(!QImage(store.filePath(found.captured(1), 1)).isNull());
        const auto rows = campaign.campaign()->repository()->objectsWhereSendID(send->ID().toString());
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows.first()->ID().toString(), found.captured(2));
        QCOMPARE(rows.first()->value(QStringLiteral("URI")).toString(), QStringLiteral("facebookColor.png"));
        QCOMPARE(rows.first()->value(QStringLiteral("Updated")).toInt(), 1);
        QCOMPARE(rows.first()->value(QStringLiteral("UpdatedModified")).toInt(), 0);
        QCOMPARE(rows.first()->value(QStringLiteral("UpdatedOriginal")).toInt(), 0);
        QVERIFY(html.contains(QStringLiteral("display:inline-block; margin:2px;")));

        // The text reaches the page as it is typed.
        QSignalSpy typed(editor(f), &ContentShareButtonEditor::textWritten);
        editor(f)->textField()->clear();
        QTest::keyClicks(editor(f)->textField(), QStringLiteral("Like it"));
        QTRY_VERIFY_WITH_TIMEOUT(f.editorText().contains(QStringLiteral("Like it</span>")), 30000);
        QTest::qWait(300);
        grabScreen(f.window.get(), QStringLiteral("share_buttons_in_text"));

        confirm(f);
        QVERIFY(!editor(f)->isSocialBtnEditorShown());
        const auto link = confirmedLink(f, id);
        QCOMPARE(QUrl::fromPercentEncoding(link.value(QStringLiteral("href")).toUtf8()),
                 kFacebook + QStringLiteral("Web copy"));
        QCOMPARE(link.value(QStringLiteral("onclick")), QStringLiteral("return false"));
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(unescaped(link.value(QStringLiteral("qvtag"))));
        QVERIFY(tag.followed());
        const QString url = tag.URLString();
        QVERIFY2(url.startsWith(kFacebook) && url.contains(QStringLiteral("WEBCOPY")), qPrintable(url));
        QTRY_VERIFY_WITH_TIMEOUT(f.documentHtml(QStringLiteral("t1")).contains(id), 30000);

        reopen(f, id);
        QVERIFY(editor(f)->webcopyCell()->isChecked());
        QCOMPARE(editor(f)->textField()->text(), QStringLiteral("Like it"));
        // Cancel of an existing button keeps it.
        QTest::mouseClick(editor(f)->cancelButton(), Qt::LeftButton);
        QTest::qWait(300);
        QVERIFY(f.editorText().contains(id));
    }

    // A new button cancelled, and the text's panel left at once (the builder stops its
    // writes as it goes): the message keeps no trace of the button.
    void aNewButtonCancelledAsThePanelIsLeftIsNotInTheMessage()
    {
        ContentPanelFixture f;
        QVERIFY(openText(f));
        const QString before = f.editorText();
        const QString id = newFacebookButton(f);
        QVERIFY(!id.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(f.documentHtml(QStringLiteral("t1")).contains(id), 30000);

        QTest::mouseClick(editor(f)->cancelButton(), Qt::LeftButton);
        // What leaving the text does: what was typed is written, the writes stop.
        bool updated = false;
        f.panel->updateContent([&updated] { updated = true; });
        f.panel->stopLoop();
        QTRY_VERIFY_WITH_TIMEOUT(updated, 30000);
        QVERIFY(!f.editorText().contains(id));
        QVERIFY2(!f.documentHtml(QStringLiteral("t1")).contains(id), qPrintable(f.documentHtml(QStringLiteral("t1"))));
        // Editor and message hold the text as it was before the button, to the character.
        QCOMPARE(f.editorText(), before);
        QCOMPARE(f.documentHtml(QStringLiteral("t1")), before);
    }

    // An address with "&" and a merge tag, typed without its protocol: encoded after the
    // share address, its tag kept, read back as typed with "http://" added.
    void anAddressIsEncodedWithItsTagKept()
    {
        ContentPanelFixture f;
        QVERIFY(openText(f));
        const QString id = newFacebookButton(f);
        editor(f)->urlCell()->click();
        QVERIFY(editor(f)->linkUrlTokenfield()->isEditable());
        const QString tag = emailTag().tagString();
        editor(f)->linkUrlTokenfield()->setStringValue(QStringLiteral("shop.example/p?a=1&b=2&who=") + tag);
        confirm(f);
        const auto link = confirmedLink(f, id);
        const QString encoded = QStringLiteral("http%3A%2F%2Fshop.example%2Fp%3Fa%3D1%26b%3D2%26who%3D");
        QVERIFY2(unescaped(link.value(QStringLiteral("href"))).startsWith(kFacebook + encoded),
                 qPrintable(link.value(QStringLiteral("href"))));
        const LinkMergeTag written = LinkMergeTag::withQVtagString(unescaped(link.value(QStringLiteral("qvtag"))));
        const QString url = written.URLString();
        QVERIFY2(url.startsWith(kFacebook + encoded), qPrintable(url));
        QVERIFY2(url.contains(QStringLiteral("Email")) && !url.contains(QStringLiteral("%5B%5B")), qPrintable(url));

        reopen(f, id);
        QVERIFY(editor(f)->urlCell()->isChecked());
        QVERIFY(editor(f)->linkUrlTokenfield()->isEditable());
        QVERIFY2(editor(f)->linkUrlTokenfield()->stringValue().startsWith(
                     QStringLiteral("http://shop.example/p?a=1&b=2&who=")),
                 qPrintable(editor(f)->linkUrlTokenfield()->stringValue()));
    }

    // An icon that names a system file copies nothing: no file, no row, no source left.
    void aSystemFileIsNeverCopied()
    {
        ContentPanelFixture f;
        QVERIFY(openText(f));
        f.call(QStringLiteral("setTheData"),
               {QStringLiteral("<p>Text <a href=\"#\"><span id=\"sb1\" buttontype=\"twitter\"><img src=\"/etc/passwd\">"
                               "Tweet</span></a></p>"),
                QStringLiteral("false"), QStringLiteral("false")});
        QSignalSpy icon(editor(f), &ContentShareButtonEditor::iconCopied);
        QSignalSpy read(editor(f), &ContentShareButtonEditor::buttonRead);
        f.panel->callFromJavascriptWithCommand(QStringLiteral("btn"), QStringLiteral("sb1"));
        QVERIFY(read.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(int(icon.size()), 1, 30000);
        QVERIFY(!icon.first().first().toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!f.editorText().contains(QStringLiteral("passwd")), 30000);
        QCOMPARE(filesUnder(f.work->path()), QStringList{QStringLiteral("Content.html")});

        // Cancel of a new button takes its whole link away; the text stays.
        QSignalSpy written(editor(f), &ContentShareButtonEditor::buttonWritten);
        f.panel->closePanel();
        QVERIFY(written.wait(30000));
        const QString html = f.editorText();
        QVERIFY2(!html.contains(QStringLiteral("sb1")) && !html.contains(QStringLiteral("<a")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("Text")));
        QVERIFY(!f.host.events.contains(QStringLiteral("cancel")));
    }
};

QTEST_MAIN(tst_ShareButtonsInText)
#include "tst_ShareButtonsInText.moc"
