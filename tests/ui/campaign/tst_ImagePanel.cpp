// The image panel on a real builder document: imports write one name in the three
// spaces and rewrite the img; the edit buttons rewrite only the modified and final
// files; floating images take their column's share; links wrap and unwrap the image;
// refused files and escaped names leave the document and the folders as they were.
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "GuiThreadStatementsFail.h"
#include "ImagePanelFixture.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "core/Strings.h"
#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"
#include "html/TagBuilder.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/BuilderScreenModel.h"
#include "ui/campaign/builder/image/ImagePanelStates.h"
#include "ui/screen/Notification.h"
#include "ui/widgets/QVTokenField.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

using namespace imagepanel;

// Each test drives the panel through a Fixture, which holds the document, the window and the work
// folder. Edits finish later than the calls that start them, so the tests wait with settle()
// before they read the document or the files. Tests that need a campaign or a template drop the
// prepared fixture and build their own.
class TestImagePanel : public QObject
{
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip the test function, so the tests can use the opened
    // fixture without checking it again.
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->open());
    }
    // Runs after every test function and data row. The tests that build their own surroundings
    // have already emptied the pointer, and resetting an empty unique_ptr does nothing.
    void cleanup() { m_fixture.reset(); }

    void fileImportWritesTheThreeSpaces()
    {
        Fixture& f = *m_fixture;
        const QString source = f.writePicture(QStringLiteral("photo.jpg"), picture(600, 400), "JPEG");
        // The chooser stands in for the file dialog, which would otherwise wait for a user. It
        // captures the path by value, so it does not depend on the local variable.
        f.panel->setFileChooser([source] { return source; });
        QVERIFY(f.edit(QStringLiteral("z1")));
        QCOMPARE(f.panel->interfaceState(), 1);
        // In state 1 the zone has no image yet, so there is nothing for the edit buttons to work
        // on.
        for (QPushButton* button : f.panel->editButtons())
            QVERIFY(!button->isEnabled());

        f.panel->askFile();
        QVERIFY(f.settle());

        const QString name = f.panel->nakedFilePath();
        // The name is obj-, an identifier of 22 letters, digits, underscores or hyphens, then the
        // source's own file name. The identifier keeps two imports of the same photo apart.
        QVERIFY2(QRegularExpression(QStringLiteral("^obj-[A-Za-z0-9_-]{22}-photo\\.jpg$")).match(name).hasMatch(),
                 qPrintable(name));
        // Right after an import the three files agree: JPEG bytes, as the extension asks, at the
        // full size of the source.
        for (const int space : {3, 2, 1}) {
            QVERIFY2(bytesOf(f.space(space, name)).startsWith("\xFF\xD8"), qPrintable(f.space(space, name)));
            QCOMPARE(QImage(f.space(space, name)).size(), QSize(600, 400));
        }
        const QJsonObject img = f.read(QStringLiteral("z1"));
        // The document's src carries a ?rand= suffix after the name, while nakedFilePath() gives
        // the name alone. Only the latter can be used to find the files.
        QVERIFY2(img.value("src").toString().startsWith(name + QStringLiteral("?rand=")),
                 qPrintable(img.value("src").toString()));
        QCOMPARE(img.value("width").toString(), QStringLiteral("600"));
        // Source type 1 marks an image chosen from a file, and qvsrc keeps the full path it came
        // from.
        QVERIFY(f.outerHtml(QStringLiteral("i1")).contains(QStringLiteral("sourcetype=\"1\"")));
        QVERIFY(f.outerHtml(QStringLiteral("i1")).contains(QStringLiteral("qvsrc=\"%1\"").arg(source)));
        QCOMPARE(f.panel->interfaceState(), 4);
        for (QPushButton* button : f.panel->editButtons())
            QVERIFY(button->isEnabled());
        // The crop popin opens on the new image.
        QCOMPARE(f.cropOpenedOn, QList<QSize>{QSize(600, 400)});

        // Opening the zone again reads the stored files back.
        QVERIFY(f.edit(QStringLiteral("z1")));
        QCOMPARE(f.panel->interfaceState(), 4);
        QCOMPARE(f.panel->nakedFilePath(), name);
        // The size can only come from the stored files here, since the zone was opened anew after
        // the import.
        QCOMPARE(f.panel->originalImage().size(), QSize(600, 400));
        QVERIFY(!grabScreen(f.window.get(), QStringLiteral("image_panel_file_import")).isEmpty());
    }

    void rotationRewritesOnlyTheModifiedAndFinalFiles()
    {
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        f.panel->photoChosen(picture(600, 400), QStringLiteral("lake.png"), QStringLiteral("/img/a/lake.png"));
        QVERIFY(f.settle());
        const QString name = f.panel->nakedFilePath();
        // The bytes are kept, not just the size, because a file encoded again would have the same
        // size and still be a different original.
        const QByteArray original = bytesOf(f.space(3, name));
        // Without this check two empty reads would compare equal below and prove nothing.
        QVERIFY(!original.isEmpty());

        f.panel->rotateLeft();
        QVERIFY(f.settle());
        QCOMPARE(bytesOf(f.space(3, name)), original);
        // A quarter turn swaps the sides, so 600 by 400 becomes 400 by 600 in spaces 2 and 1.
        QCOMPARE(QImage(f.space(2, name)).size(), QSize(400, 600));
        QCOMPARE(QImage(f.space(1, name)).size(), QSize(400, 600));

        // A size change rewrites only the final file; back to the original restores both.
        const QByteArray modified = bytesOf(f.space(2, name));
        // A resize belongs to the final file alone. The modified file keeps its full resolution,
        // so later size changes do not start from an image already scaled down.
        f.panel->setHeight(300);
        QVERIFY(f.settle());
        QCOMPARE(bytesOf(f.space(2, name)), modified);
        f.panel->originalBack();
        QVERIFY(f.settle());
        // Both lower files return to 600 by 400, which drops the rotation and the height of 300
        // together. Space 3 is the source of this and must still hold its first bytes.
        QCOMPARE(QImage(f.space(2, name)).size(), QSize(600, 400));
        QCOMPARE(QImage(f.space(1, name)).size(), QSize(600, 400));
        QCOMPARE(bytesOf(f.space(3, name)), original);
    }

    void rotatedFloatingImageFitsItsColumn()
    {
        Fixture& f = *m_fixture;
        const ImageSpaceStore store = ImageSpaceStore::forFolder(f.work);
        // The files are stored before the zone is opened, so the panel finds an image there and
        // starts in state 7 and not in the empty state 1.
        QVERIFY(!store.store(picture(200, 500), QStringLiteral("obj-rot-tall.png"), 3).isEmpty());
        QVERIFY(f.edit(QStringLiteral("z3")));
        QCOMPARE(f.panel->interfaceState(), 7);
        f.panel->rotateRight();
        QVERIFY(f.settle());
        const QJsonObject img = f.read(QStringLiteral("z3"));
        // The 200 by 500 image becomes 500 by 200 when turned. Fitted to a width of 400, its
        // height is 200 * 400 / 500 = 160.
        QCOMPARE(img.value("width").toString(), QStringLiteral("400"));
        QCOMPARE(img.value("height").toString(), QStringLiteral("160"));
    }

    void floatingImportTakesThreeTenthsOfItsZone()
    {
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("i2")));
        QCOMPARE(f.panel->interfaceState(), 1);
        f.panel->photoChosen(picture(600, 400), QStringLiteral("field.jpg"), QStringLiteral("/img/a/field.jpg"));
        QVERIFY(f.settle());
        QCOMPARE(f.panel->interfaceState(), 10);
        // The zone's identifier has to be asked for again after the import. Reading by the old
        // identifier would not reach the image that was just placed.
        const QString zone = f.panel->editImageZone();
        QVERIFY(zone != QStringLiteral("i2")); // the image was placed anew
        const QJsonObject img = f.read(zone);
        // 180 is three tenths of 600, and the height follows the picture's proportions: 400 * 180
        // / 600 = 120.
        QCOMPARE(img.value("width").toString(), QStringLiteral("180"));
        QCOMPARE(img.value("height").toString(), QStringLiteral("120"));
        const QString html = f.outerHtml(zone);
        QVERIFY2(html.contains(QStringLiteral("border-width: 0px")), qPrintable(html));
        // Skips the four characters of obj- and takes the 22 of the identifier, which must also be
        // written on the image as its guid.
        const QString guid = f.panel->nakedFilePath().mid(4, 22);
        QVERIFY2(html.contains(QStringLiteral("guid=\"%1\"").arg(guid)), qPrintable(html));
    }

    void linkWrapsAndUnwrapsTheImage()
    {
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        f.panel->photoChosen(picture(300, 200), QStringLiteral("a.png"), QStringLiteral("/img/a/a.png"));
        QVERIFY(f.settle());

        f.panel->setLinkText(QStringLiteral("example.org"));
        QVERIFY(f.settle());
        QJsonObject img = f.read(QStringLiteral("z1"));
        QVERIFY(img.value("linked").toBool());
        // Takes the address from the link's qvtag, not from the href. The two are separate records
        // of the same link, so the href is checked on its own in the zone's HTML.
        const auto address = [](const QJsonObject& read) {
            return LinkMergeTag::withQVtagString(read.value("qvtag").toString()).URLStringWithSocialPrefix(false);
        };
        QCOMPARE(address(img), QStringLiteral("http://example.org"));
        const QString zoneHtml = f.outerHtml(QStringLiteral("z1"));
        QVERIFY2(zoneHtml.contains(QStringLiteral("href=\"http://example.org\"")), qPrintable(zoneHtml));
        QVERIFY(!grabScreen(f.window.get(), QStringLiteral("builder_image_module_linked")).isEmpty());

        // Changing the address keeps the link's identifier.
        const QString firstTag = img.value("qvtag").toString();
        f.panel->setLinkText(QStringLiteral("https://example.net/a"));
        QVERIFY(f.settle());
        img = f.read(QStringLiteral("z1"));
        QCOMPARE(address(img), QStringLiteral("https://example.net/a"));
        // The whole tag changes with the address, so only the identifiers are compared. What
        // refers to the link by its identifier keeps working after an edit.
        QCOMPARE(LinkMergeTag::withQVtagString(img.value("qvtag").toString()).ID(),
                 LinkMergeTag::withQVtagString(firstTag).ID());

        // An empty text means no link: the anchor has to leave the HTML entirely, not stay with an
        // empty address.
        f.panel->setLinkText(QString());
        QVERIFY(f.settle());
        img = f.read(QStringLiteral("z1"));
        QVERIFY(!img.value("linked").toBool());
        QVERIFY(!f.outerHtml(QStringLiteral("z1")).contains(QStringLiteral("<a")));
    }

    // The link field takes merge tags as the builder's other link fields: a tag chosen
    // from its button is the image's link at once, and typed text with a tag becomes the
    // link when the field is left with Tab.
    void aMergeTagInTheLinkFieldReachesTheImagesLink()
    {
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        f.panel->photoChosen(picture(300, 200), QStringLiteral("a.png"), QStringLiteral("/img/a/a.png"));
        QVERIFY(f.settle());
        // Widgets get keyboard focus only in an active window, and the second half of this test
        // depends on focus entering and leaving the field.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVTokenFieldView* field = f.panel->linkField();
        QVERIFY(field->isVisible());
        // Does in code what a user does with the button's menu: it selects the entry, then tells
        // the controller about the choice. Selecting alone would not run the controller's handler.
        const auto chooseTag = [field](int index) {
            ScrollButton* button = field->controller()->tokenScrollButton();
            button->selectItemWithKey(index);
            field->controller()->selectedItem(button);
        };
        // The document holds the built form of the tag, while the field works with its simple
        // form. Links are compared with this string, and the field's text with emailTag().
        const QString email = TagBuilder::buildFromSimpleString(FieldMergeTag::emailTag())->tagString();
        // Reads the link afresh from the document on each call. The placeholder for a missing link
        // makes a failed comparison say so, where an empty string would be ambiguous.
        const auto link = [&f] {
            const QJsonObject img = f.read(QStringLiteral("z1"));
            return img.value("linked").toBool()
                       ? LinkMergeTag::withQVtagString(img.value("qvtag").toString()).URLStringWithSocialPrefix(false)
                       : QStringLiteral("<no link>");
        };

        // The e-mail tag is the button's first entry; the field has no focus.
        QCOMPARE(field->controller()->listTokens().value(0), FieldMergeTag::emailTag());
        chooseTag(0);
        QVERIFY(f.settle());
        QCOMPARE(link(), QStringLiteral("http://") + email);

        QVTokenField* text = field->controller()->tokenField();
        text->setFocus();
        QTRY_VERIFY(text->hasFocus());
        // Selecting the old content makes the typed text replace it, otherwise it would be added
        // to the tag chosen before.
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("shop.example/?who="));
        // The field has the focus this time, so the tag joins the typed text and the whole is
        // committed on leaving the field.
        chooseTag(0);
        QVERIFY(!grabScreen(f.window.get(), QStringLiteral("builder_image_link_merge_tag")).isEmpty());
        // Tab moves the focus away, which is what commits the text. The test waits for the focus
        // to be gone before it waits for the edit.
        QTest::keyClick(text, Qt::Key_Tab);
        QTRY_VERIFY(!text->hasFocus());
        QVERIFY(f.settle());
        QCOMPARE(link(), QStringLiteral("http://shop.example/?who=") + email);
        const QString zoneHtml = f.outerHtml(QStringLiteral("z1"));
        QVERIFY2(zoneHtml.contains(QStringLiteral("<a ")), qPrintable(zoneHtml));

        // Opened again, the field shows the tag.
        QVERIFY(f.edit(QStringLiteral("z1")));
        QCOMPARE(field->stringValue(), QStringLiteral("http://shop.example/?who=") + FieldMergeTag::emailTag());
    }

    void statesFollowTheEntries()
    {
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        f.panel->photoChosen(picture(300, 200), QStringLiteral("a.png"), QStringLiteral("/img/a/a.png"));
        QVERIFY(f.settle());
        QCOMPARE(f.panel->interfaceState(), 4);
        // Each pair is the entry pressed (1 for the map, 0 for the address) and the state expected
        // after it. From 4, the address opens 5, the map switches to 6, the map again closes to 4,
        // the map reopens 6, the address switches to 5 and closes to 4. Pressing an open entry
        // closes it, and the two are never open together.
        const int steps[][2] = {{0, 5}, {1, 6}, {1, 4}, {1, 6}, {0, 5}, {0, 4}};
        for (const auto& [map, expected] : steps) {
            if (map)
                f.panel->displayMapsControl();
            else
                f.panel->changeURLentryState();
            QCOMPARE(f.panel->interfaceState(), expected);
            // The state number alone would not show that the widgets followed, so each row listed
            // for the state must really be visible.
            for (const auto row : ImagePanelStates::rows(expected))
                QVERIFY(f.panel->rowView(row)->isVisible());
        }
        f.panel->displayMapsControl();
        // Cancelling returns to the state of an image without an open entry and hides the map row
        // with it.
        f.panel->cancelMaps();
        QCOMPARE(f.panel->interfaceState(), 4);
        QVERIFY(!f.panel->rowView(ImagePanelStates::Row::MapEntry)->isVisible());
    }

    void escapedSourceWritesNothingOutside()
    {
        Fixture& f = *m_fixture;
        // Taken before the zone is opened, so a file written merely by opening it would be noticed
        // as well.
        const QStringList before = filesUnder(f.root->path());
        QVERIFY(f.edit(QStringLiteral("z4")));
        QCOMPARE(f.panel->interfaceState(), 1);
        // The zone's source is refused as a name, so the panel treats the zone as having no image,
        // and the edits that follow have nothing to act on.
        QVERIFY(f.panel->nakedFilePath().isEmpty());
        f.panel->rotateLeft();
        f.panel->setWidth(50);
        QVERIFY(f.settle());
        QCOMPARE(filesUnder(f.root->path()), before);
        // This place lies above the fixture's root, where filesUnder() does not look, so it needs
        // a check of its own.
        QVERIFY(!QFile::exists(QDir(f.root->path()).filePath(QStringLiteral("../x.png"))));

        // An import names its files afresh, inside the folder.
        f.panel->photoChosen(picture(100, 100), QStringLiteral("..%2F..%2Fx.png"), QStringLiteral("u"));
        QVERIFY(f.settle());
        const QStringList after = filesUnder(f.root->path());
        // One import adds one file in each of the three spaces, hence three more than before.
        QCOMPARE(int(after.size()), int(before.size()) + 3);
        for (const QString& file : after)
            QVERIFY2(file.startsWith(QStringLiteral("work/")), qPrintable(file));
    }

    void fileThatIsNotAnImageIsRefused()
    {
        Fixture& f = *m_fixture;
        // The extension promises a PNG but the content is plain text, so the refusal has to come
        // from reading the file and not from its name.
        const QString path = f.root->path() + QStringLiteral("/notes.png");
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture at all");
        text.close();
        f.panel->setFileChooser([path] { return path; });
        QVERIFY(f.edit(QStringLiteral("z1")));
        const QString before = f.outerHtml(QStringLiteral("z1"));
        // The spy has to be connected before the import starts, or a signal sent during askFile()
        // would be missed.
        QSignalSpy failed(f.panel, &ModuleImageEditionViewController::importFailed);
        f.panel->askFile();
        QVERIFY(f.settle());
        QCOMPARE(int(failed.size()), 1);
        QVERIFY(f.panel->fileErrorMessage()->isVisible());
        QCOMPARE(f.outerHtml(QStringLiteral("z1")), before);
        // Not even a partial import is left behind: the folder holds only the document.
        QCOMPARE(filesUnder(f.work), QStringList{QStringLiteral("Content.html")});
        QCOMPARE(f.panel->interfaceState(), 1);

        // A cancelled choice changes nothing either.
        f.panel->setFileChooser([] { return QString(); });
        // An empty path is what the chooser gives when the user cancels. It counts as no choice,
        // and the zone stays as it was.
        f.panel->askFile();
        QVERIFY(f.settle());
        QCOMPARE(f.outerHtml(QStringLiteral("z1")), before);
    }

    // Every import shows a running notice in the task area from its start, replaced at
    // its end by one that says how it ended.
    void eachImportShowsItsNoticeUntilItEnds_data()
    {
        // The source column names the kind of import to run, not a path; the test turns it into
        // the matching calls. The endKey column is the key of the text expected in the final
        // notice.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("endKey");
        QTest::newRow("file") << QStringLiteral("file") << QStringLiteral("UcCampHtml_ImportImageFinished");
        QTest::newRow("file that is not an image")
            << QStringLiteral("text file") << QStringLiteral("ImageEdition_NotAnImage");
        QTest::newRow("photo library") << QStringLiteral("library") << QStringLiteral("UcCampHtml_ImportImageFinished");
        QTest::newRow("address without image")
            << QStringLiteral("address") << QStringLiteral("UcCampHtml_IncorrectUrl");
    }
    void eachImportShowsItsNoticeUntilItEnds()
    {
        QFETCH(QString, source);
        QFETCH(QString, endKey);
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        const QString picturePath = f.writePicture(QStringLiteral("notice.png"), picture(300, 200), "PNG");
        const QString textPath = f.root->path() + QStringLiteral("/notice.jpg");
        QFile text(textPath);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture here");
        text.close();
        // Collects the names of all notices in the task area, so the comparisons also catch a
        // second notice beside the expected one.
        const auto names = [&f] {
            QStringList shown;
            for (const auto& task : std::as_const(f.navigator.tasks))
                shown.append(task->name());
            return shown;
        };
        if (source == QStringLiteral("file") || source == QStringLiteral("text file")) {
            const QString chosen = source == QStringLiteral("file") ? picturePath : textPath;
            f.panel->setFileChooser([chosen] { return chosen; });
            f.panel->askFile();
        } else if (source == QStringLiteral("library")) {
            f.panel->photoChosen(picture(300, 200), QStringLiteral("hill.png"), QStringLiteral("/img/a/hill.png"));
        } else {
            // The address points to the local machine, so this row does not depend on an outside
            // network.
            f.panel->urlField()->setText(QStringLiteral("http://127.0.0.1:9/none.png"));
            f.panel->validateUrl();
        }
        // Checked before settle(), because the notice must already stand when the starting call
        // returns, however long the import then takes.
        QCOMPARE(names(), QStringList{Strings::text(QStringLiteral("UcCampHtml_ImportImage"))});
        QVERIFY(f.settle());
        // Still exactly one entry: the closing notice takes the place of the running one and is
        // not added to it.
        QCOMPARE(names(), QStringList{Strings::text(endKey)});

        // A library choice without an image leaves no notice behind.
        f.navigator.tasks.clear();
        // A null image ends the request before any import begins, so neither a running nor a
        // closing notice may appear.
        f.panel->photoChosen(QImage(), QStringLiteral("none.png"), QStringLiteral("/img/a/none.png"));
        QVERIFY(f.settle());
        QVERIFY(f.navigator.tasks.isEmpty());
    }

    // The panel stands on the builder column's dark grey: every text it shows there
    // (titles, the import choices, the check boxes, the errors) reads on it.
    void everyTextReadsOnTheBuildersColumn_data()
    {
        QTest::addColumn<bool>("withImage");
        QTest::newRow("the import choices") << false;
        QTest::newRow("an image's settings") << true;
    }
    void everyTextReadsOnTheBuildersColumn()
    {
        QFETCH(bool, withImage);
        Fixture& f = *m_fixture;
        QVERIFY(f.edit(QStringLiteral("z1")));
        if (withImage) {
            f.panel->photoChosen(picture(300, 200), QStringLiteral("a.png"), QStringLiteral("/img/a/a.png"));
            QVERIFY(f.settle());
        }
        // The error message is normally hidden. Showing it by hand brings its text into the check
        // along with the others.
        f.panel->fileErrorMessage()->show();
        // The builder's column under the panel.
        QPalette dark = f.window->palette();
        dark.setColor(QPalette::Window, QColor(0x3A, 0x3A, 0x3A));
        // The panel draws over whatever lies behind it, so the window is given the builder's grey
        // and told to fill itself. On a light window the test would measure the wrong background.
        f.window->setPalette(dark);
        f.window->setAutoFillBackground(true);
        // Lets the event loop deliver the palette change and the repaint before the window is
        // grabbed.
        QTest::qWait(50);
        const QImage shown = f.window->grab().toImage();
        // The relative luminance of the web accessibility guidelines: each channel is made linear,
        // then weighted by how bright it looks to the eye. The result runs from 0 for black to 1
        // for white.
        const auto luminance = [](const QColor& colour) {
            const auto channel = [](double value) {
                return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
                   0.0722 * channel(colour.blueF());
        };
        // The ratio goes from 1 for equal colours to 21 for black on white, whichever of the two
        // is lighter. The column's grey has a luminance of about 0.042, so white text gives 1.05 /
        // 0.092, about 11.4, while black text gives only about 1.8.
        const auto contrast = [&](const QColor& text, const QColor& under) {
            const double a = luminance(text) + 0.05;
            const double b = luminance(under) + 0.05;
            return std::max(a, b) / std::min(a, b);
        };
        int checked = 0;
        for (QWidget* widget : f.panel->findChildren<QWidget*>()) {
            // Asks whether the widget would be seen with the panel itself, which skips rows hidden
            // in the current state.
            if (!widget->isVisibleTo(f.panel))
                continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(widget))
                text = label->text();
            else if (auto* box = qobject_cast<QCheckBox*>(widget))
                text = box->text();
            else if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isFlat())
                text = button->text();
            // Widgets of other kinds, buttons that are not flat and labels without text leave the
            // string empty and are not measured.
            if (text.isEmpty())
                continue;
            // The style may set a widget's palette only when it is polished, so the ink colour is
            // read after that.
            widget->ensurePolished();
            const QColor ink = widget->palette().color(widget->foregroundRole());
            // What is drawn under the text: the widget's corner, as the window shows it.
            const QPoint corner = widget->mapTo(f.window.get(), QPoint(1, 1)) * shown.devicePixelRatio();
            // The grabbed image counts device pixels while widget positions are logical, hence the
            // scaling of the corner: at a ratio of 2, the point (10, 20) is read at (20, 40).
            const QColor under = shown.pixelColor(corner);
            // 4.5 is the least contrast the accessibility guidelines accept for normal text at
            // level AA. The message names the text and both colours, so a failure points to its
            // widget.
            QVERIFY2(contrast(ink, under) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3").arg(text, ink.name(), under.name())));
            ++checked;
        }
        // If no widget qualified, the loop would pass without having measured anything.
        QVERIFY(checked > 0);
    }

    void campaignImportRecordsAnObjectRow()
    {
        // The fixture from init() is dropped first, as this test opens its own on a campaign's
        // wizard file.
        m_fixture.reset();
        BuilderTestCampaign campaign(QStringLiteral("ImagePanelTest"));
        QVERIFY(campaign.campaign());
        const auto send = campaign.campaign()->sendA();
        Fixture f;
        QVERIFY(f.open(campaign.campaign(), send, campaign.wizardFile()));
        const QString source = f.writePicture(QStringLiteral("shop.jpg"), picture(600, 400), "JPEG");
        f.panel->setFileChooser([source] { return source; });
        {
            // The fields and the import's row are read and written on their queue.
            const GuiThreadStatementsFail check;
            QVERIFY(f.edit(QStringLiteral("z1")));
            f.panel->askFile();
            QVERIFY(f.settle());
        }

        const QString name = f.panel->nakedFilePath();
        const QString id = name.mid(4, 22);
        // The files are looked up through a store made from the campaign and its send, so the
        // panel and the campaign must agree on the folders.
        const ImageSpaceStore store = ImageSpaceStore::forCampaign(campaign.campaign(), send);
        for (const int space : {3, 2, 1})
            QVERIFY2(bytesOf(store.filePath(name, space)).startsWith("\xFF\xD8"),
                     qPrintable(store.filePath(name, space)));
        // This query runs on the test's own thread, so it has to come after the block that holds
        // the guard has ended.
        const auto rows = campaign.campaign()->repository()->objectsWhereSendID(send->ID().toString());
        // One import makes one row, although it writes three files. The row's ID is the identifier
        // inside the file name, which ties the two together.
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows.first()->ID().toString(), id);
        QCOMPARE(rows.first()->value(QStringLiteral("SourceType")).toInt(), 1);
        QCOMPARE(rows.first()->value(QStringLiteral("URI")).toString(), source);
    }

    // Modelling a template, an imported image gets its Image row in the template's own
    // database, named as its files are.
    void modellingImportRecordsAnImageRow()
    {
        m_fixture.reset();
        // Declared before the template's data and the fixture, so it is destroyed after them and
        // the home folder outlasts what uses it.
        TemporaryHome home;
        const TemplateFileManager::Author author{QStringLiteral("acc-1"), QStringLiteral("login-7"), {}};
        const std::unique_ptr<ModelingData> modeling = ModelingData::withStructure(
            std::nullopt,
            [](const QString& folder) { return QDir().mkpath(folder + QStringLiteral("/ModifiedImages")); }, author);
        QVERIFY(modeling && modeling->templateObject && modeling->templateObject->repo);
        Fixture f;
        // get() hands over no ownership. The fixture is declared after the modelling data and so
        // is destroyed before it, and the pointer is set before open(), which builds the panel.
        f.modeling = modeling.get();
        QVERIFY(f.open());
        const QString source = f.writePicture(QStringLiteral("model.jpg"), picture(600, 400), "JPEG");
        f.panel->setFileChooser([source] { return source; });
        {
            // The fields and the import's row are read and written on their queue.
            const GuiThreadStatementsFail check;
            QVERIFY(f.edit(QStringLiteral("z1")));
            f.panel->askFile();
            QVERIFY(f.settle());
        }

        const QString name = f.panel->nakedFilePath();
        QVERIFY2(name.startsWith(QStringLiteral("obj-")), qPrintable(name));
        QVERIFY(QFileInfo::exists(modeling->templateObject->workFolder() + u'/' + name));
        QList<QVariantMap> rows;
        // The rows are handed over one at a time through a callback, so they are collected here to
        // be counted and read afterwards.
        modeling->templateObject->repo->enumerateImages([&rows](const QVariantMap& row) { rows.append(row); });
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows.first().value(QStringLiteral("ID")).toString(), name.mid(4, 22));
        QCOMPARE(rows.first().value(QStringLiteral("Filename")).toString(), name);
        // The row also has to point to the template content being modelled, not only carry the
        // right file name.
        QCOMPARE(rows.first().value(QStringLiteral("TemplateContent_ID")).toString(),
                 modeling->wizardProperties.settings->ID().toString());
    }

    // The builder screen shows the panel for an image zone the user edits, and the panel
    // fills it through the campaign.
    void theBuilderOpensThePanelOnAnImageZone()
    {
        m_fixture.reset();
        BuilderTestCampaign fixture(QStringLiteral("ImagePanelScreenTest"));
        QVERIFY(fixture.campaign());
        QVERIFY(fixture.writeWizardFile(builderfixture::document(3)));
        // The registration is shared by the whole process and has to exist before the screen asks
        // for its image panel. The parent passed on to the panel owns it in Qt's usual way.
        BuilderPanelRegistry::registerEditionPanel(BuilderPanelRegistry::Edition::Image,
                                                   [](const BuilderPanelContext& context, QWidget* parent) {
                                                       return new ModuleImageEditionViewController(context, parent);
                                                   });
        auto screen = std::make_shared<BlocksmithViewController>(nullptr, fixture.campaign(), nullptr, true);
        QSignalSpy ready(screen.get(), &BlocksmithViewController::documentReady);
        screen->view()->resize(1280, 860);
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        // The document may become ready while the screen is being shown. Waiting for a further
        // signal would then time out, so the wait runs only when none has been recorded.
        QVERIFY(!ready.isEmpty() || ready.wait(30000));

        // Sends the event the page would send on a click in the image zone, so the path from the
        // bridge to the panel is tested without a mouse.
        emit screen->webView()->bridge().pageChanged(
            QJsonObject{{QStringLiteral("event"), QStringLiteral("edit")},
                        {QStringLiteral("kind"), int(BuilderScreenModel::ImageZone)},
                        {QStringLiteral("id"), builderfixture::imageId(1)}});
        QVERIFY(waitUntil([&] { return screen->model()->state() == int(BuilderScreenModel::Image); }, 30000));
        auto* panel =
            qobject_cast<ModuleImageEditionViewController*>(screen->editionPanel(BuilderPanelRegistry::Edition::Image));
        QVERIFY(panel);
        // The panel can be visible while it is still reading the zone, so its state is compared
        // only once it is no longer busy.
        QVERIFY(waitUntil([&] { return panel->isVisible() && !panel->isBusy(); }, 30000));
        QCOMPARE(panel->editImageZone(), builderfixture::imageId(1));
        QCOMPARE(panel->interfaceState(), 1);

        // An import opens the crop popin on the new image. An opener that does nothing keeps the
        // popin from appearing and leaves the image uncropped.
        panel->setCropOpener([](const QImage&, std::function<void(const QImage&)>) {});
        panel->photoChosen(picture(560, 300), QStringLiteral("Beach 01.jpg"), QStringLiteral("/img/x/library/b.jpg"));
        QVERIFY(waitUntil([&] { return !panel->isBusy(); }, 30000));
        QCOMPARE(panel->interfaceState(), 4);
        const auto send = fixture.campaign()->sendA();
        const auto rows = fixture.campaign()->repository()->objectsWhereSendID(send->ID().toString());
        QCOMPARE(int(rows.size()), 1);
        // Source type 0 marks an image from the photo library, where a chosen file gives 1. The
        // URI is the library address passed as the third argument, not the file name.
        QCOMPARE(rows.first()->value(QStringLiteral("SourceType")).toInt(), 0);
        QCOMPARE(rows.first()->value(QStringLiteral("URI")).toString(), QStringLiteral("/img/x/library/b.jpg"));
        QTest::qWait(500);
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("image_panel_states")).isEmpty());
        screen->viewWillDisappear();
        // Registers an empty factory in place of the test's own, since the registration would
        // otherwise outlive this test.
        BuilderPanelRegistry::registerEditionPanel(BuilderPanelRegistry::Edition::Image, {});
    }

private:
    std::unique_ptr<Fixture> m_fixture;
};

QTEST_MAIN(TestImagePanel)
#include "tst_ImagePanel.moc"
