// A person's walk through the builder's panels: a new campaign's message started empty in
// the builder, an image module dragged with the mouse from the palette onto the page
// (press, small moves, release, as the window system gives them), its image clicked
// (the image panel, then the photo library from it), a text module dragged in and its
// text clicked (the content panel, with its menu, the link, image and share-button
// editors) and its button double-clicked (the button panel, its link typed, left with
// Tab, the panel closed), a social module dragged in and clicked
// (the social links panel), then a colour theme chosen in the colours panel, which the
// message keeps once the application has quit, a text module dropped into the themed
// message with readable texts, and the social module, under another, deleted through
// its tool bar; the button's link is carried by the text version and listed on the links
// page. A picture is grabbed at each step.
#include "WalkSupport.h"
#include "XServer.h"

#include <QColor>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
const QString kButtonLink = QStringLiteral("https://atelier-lumiere.example/soldes");

// A stored colour, "#RRGGBB" or "rgb(r, g, b)".
QColor storedColour(const QString& text)
{
    static const QRegularExpression rgb(QStringLiteral("rgb\\(\\s*(\\d+)\\D+(\\d+)\\D+(\\d+)"));
    if (const QRegularExpressionMatch m = rgb.match(text); m.hasMatch())
        return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QColor::fromString(text.trimmed());
}

// The contrast ratio of two colours: 1 for the same, 21 for black on white.
double contrastOf(const QColor& first, const QColor& second)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The module texts of a stored message that do not read on their module's background
// ("text on background" each), and how many modules have a text colour.
QStringList unreadableTexts(const QString& stored, int* colouredModules)
{
    static const QRegularExpression background(QStringLiteral("background-color:\\s*([^;\"]+)"));
    static const QRegularExpression text(
        QStringLiteral("class=\"(?:editContenu|contenu)\"[^>]*[^-a-z]color:\\s*([^;\"]+)"));
    QStringList unreadable;
    *colouredModules = 0;
    const QStringList modules = stored.split(QStringLiteral("class=\"contenuModule\""));
    for (qsizetype i = 1; i < modules.size(); ++i) {
        // The module cell's own tag, whatever the order of its attributes.
        const QString tag =
            modules[i - 1].mid(modules[i - 1].lastIndexOf(u'<')) + modules[i].left(modules[i].indexOf(u'>'));
        const QColor under = storedColour(background.match(tag).captured(1));
        bool coloured = false;
        for (auto it = text.globalMatch(modules[i]); it.hasNext();) {
            const QString over = it.next().captured(1);
            coloured = true;
            if (!under.isValid() || contrastOf(storedColour(over), under) < 3)
                unreadable << over + QStringLiteral(" on ") + under.name();
        }
        *colouredModules += coloured ? 1 : 0;
    }
    return unreadable;
}
} // namespace

class BuilderWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonEditsModulesInTheBuilder()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk builder panels")));
        openStructuresGallery(*app);
        if (QTest::currentTestFailed())
            return;
        startEmptyBuilder(*app);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app->backToThePalette());

        // An image module on the empty page, then its image: the image panel.
        QVERIFY(app->dragModule(walk::ImageModule, QStringLiteral("#dragndrop_placeholder")));
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("builderWebView"), QStringLiteral(".editImage img"),
                                           QStringLiteral("ModuleImageEditionViewController")));
        app->grab(QStringLiteral("walk_builder_01_image_panel"));
        // The photo library, from the image panel.
        QVERIFY(app->click(QStringLiteral("imagePanelPhotoLibrary")));
        QVERIFY(!app->waitShown(QStringLiteral("PhotoLibraryPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_builder_02_photo_library"));
        QVERIFY(app->click(QStringLiteral("photoLibraryCancel")));
        QVERIFY(app->waitGone(QStringLiteral("PhotoLibraryPopinController")));
        QVERIFY(app->click(QStringLiteral("imagePanelCancel")));

        // A text module below it, then its text: the content panel and its menu.
        QVERIFY(app->addTextModuleAndEditIt());
        app->grab(QStringLiteral("walk_builder_03_content_panel"));
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                           QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        app->grab(QStringLiteral("walk_builder_04_content_menu"));
        QVERIFY(app->click(QStringLiteral("CKEditorMenu.insertClick")));
        QVERIFY(!app->waitShown(QStringLiteral("linkEditorPanel")).isEmpty());
        app->grab(QStringLiteral("walk_builder_05_link_editor"));
        QVERIFY(app->click(QStringLiteral("linkCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("linkEditorPanel")));
        // An image into the text, then a share button, from the same menu.
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                           QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        QVERIFY(app->click(QStringLiteral("CKEditorMenu.insertImage")));
        QVERIFY(!app->waitShown(QStringLiteral("imgEditor")).isEmpty());
        app->grab(QStringLiteral("walk_builder_05b_image_in_text"));
        QVERIFY(app->click(QStringLiteral("imgCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("imgEditor")));
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                           QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        QVERIFY(app->click(QStringLiteral("CKEditorMenu.insertFacebook")));
        QVERIFY(!app->waitShown(QStringLiteral("sbtnEditorPanel")).isEmpty());
        app->grab(QStringLiteral("walk_builder_05c_share_button"));
        QVERIFY(app->click(QStringLiteral("sbtnCancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("sbtnEditorPanel")));

        // The text module's button, double-clicked: the button panel stays open. Its link,
        // typed and left with Tab, then the panel closed, is the button's.
        QVERIFY(app->backToThePalette());
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("builderWebView"), QStringLiteral(".editBouton"),
                                           QStringLiteral("ModuleButtonEditionViewController"), {}, true));
        walk::pause(500);
        QVERIFY(!app->waitShown(QStringLiteral("ModuleButtonEditionViewController")).isEmpty());
        QVERIFY(app->type(QStringLiteral("linkUrlButton"), kButtonLink));
        QVERIFY(app->key(QStringLiteral("Tab")));
        app->grab(QStringLiteral("walk_builder_05d_button_panel"));
        QVERIFY(app->click(QStringLiteral("cancelButton")));
        QVERIFY(app->waitGone(QStringLiteral("ModuleButtonEditionViewController")));

        // Social links: the social panel.
        QVERIFY(app->backToThePalette());
        QVERIFY(app->dragModule(walk::SocialModule, QStringLiteral(".module")));
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("builderWebView"), QStringLiteral("[name=SocialNetworks]"),
                                           QStringLiteral("ModuleSocialEditionViewController")));
        app->grab(QStringLiteral("walk_builder_06_social_panel"));

        // A colour theme: the page takes its colours (its third colour borders the
        // modules whatever the style), and so does the message once the application ends.
        QVERIFY(app->backToThePalette());
        QVERIFY(app->click(QStringLiteral("panel3Butt")));
        QVERIFY(!app->waitShown(QStringLiteral("ColourThemeList")).isEmpty());
        QVERIFY(app->click(QStringLiteral("colourThemeRow2")));
        QVERIFY(app->waitEnabled(QStringLiteral("UndoColours")));
        // The page paints the theme after the panel has taken it.
        walk::pause(500);
        app->grab(QStringLiteral("walk_builder_07_colour_theme"));

        // A text module dropped into the themed message, above the social module (on the
        // social block, above its module's middle): its texts take the theme's module
        // text colour, never the terms colour (this theme's module background).
        QVERIFY(app->backToThePalette());
        QVERIFY(app->dragModule(walk::TextModule, QStringLiteral("[name=SocialNetworks]")));
        // The social module lies under another (the selector finds it only there), its
        // tool bar in its own top corner: the pointer reaches the bar's delete button,
        // which deletes the social module.
        const QString underAnother = QStringLiteral(".module ~ .module [name=SocialNetworks]");
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("builderWebView"), underAnother,
                                           QStringLiteral("ModuleSocialEditionViewController")));
        // The pointer on the social block shows its tool bar (again, should the panel's
        // first writes have rebuilt the hovers), then goes up to the bar's button.
        QElapsedTimer asking;
        asking.start();
        bool asked = false;
        while (!asked && asking.elapsed() < walk::waitMs()) {
            app->call({{QStringLiteral("clickInPage"), QStringLiteral("builderWebView")},
                       {QStringLiteral("selector"), underAnother}});
            const QJsonObject pressed =
                app->call({{QStringLiteral("clickInPage"), QStringLiteral("builderWebView")},
                           {QStringLiteral("selector"),
                            QStringLiteral("#tarvonel_overlays .tarvonel-tool [data-operation=delete]")},
                           // Near the button's top, where the module above is nearest.
                           {QStringLiteral("height"), 0.15}});
            if (!pressed.value(QStringLiteral("ok")).toBool())
                qWarning() << "tool bar:" << pressed;
            asked = !app->waitShown(QStringLiteral("ChoicePopinController"), 3000).isEmpty();
        }
        QVERIFY(asked);
        app->grab(QStringLiteral("walk_builder_07b_delete_module"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(app->waitGone(QStringLiteral("ChoicePopinController")));

        // The builder left for the text version, which carries the button's link, then the
        // links page, which lists it for tracking.
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.textA"), QStringLiteral("textEditorTextView")));
        QTRY_VERIFY_WITH_TIMEOUT(filesHolding(QStringLiteral("Content.txt"), kButtonLink.toUtf8()), walk::waitMs());
        const QByteArray text = campaignFile(QStringLiteral("Content.txt"));
        QVERIFY2(text.contains("Read more") && text.contains(kButtonLink.toUtf8()), text.constData());
        app->grab(QStringLiteral("walk_builder_08_text_version"));
        bool linksShown = false;
        QElapsedTimer opening;
        opening.start();
        while (!linksShown && opening.elapsed() < walk::waitMs()) {
            app->click(QStringLiteral("campaignPage.linksA"));
            if (!app->waitShown(QStringLiteral("NoUnsubscribeAlert"), 3000).isEmpty()) {
                app->click(QStringLiteral("noUnsubscribeChoice"));
                app->click(QStringLiteral("noUnsubscribeMain"));
            }
            linksShown = !app->waitShown(QStringLiteral("linksTestAll"), 3000).isEmpty();
        }
        QVERIFY(linksShown);
        const QJsonObject table = app->waitShown(QStringLiteral("linksTableHtml"));
        bool listed = false;
        for (const QJsonValue& row : table.value(QStringLiteral("rows")).toArray())
            listed = listed || row.toArray().contains(QJsonValue(kButtonLink));
        QVERIFY2(listed, QJsonDocument(table).toJson(QJsonDocument::Compact).constData());
        app->grab(QStringLiteral("walk_builder_09_links_page"));
        endWithSigterm(*app);
        QStringList messages;
        for (QDirIterator files(m_home->path(), {QStringLiteral("Content.html")}, QDir::Files,
                                QDirIterator::Subdirectories);
             files.hasNext();) {
            const QString path = files.next();
            if (path.endsWith(QStringLiteral("/Wizard/Content.html")))
                messages << path;
        }
        QCOMPARE(messages.size(), 1);
        QFile message(messages.first());
        QVERIFY(message.open(QIODevice::ReadOnly));
        const QString stored = QString::fromUtf8(message.readAll());
        QVERIFY2(stored.contains(QStringLiteral("border-color:#95D5B2"), Qt::CaseInsensitive),
                 qPrintable(messages.first()));
        QVERIFY2(!stored.contains(QStringLiteral("SocialNetworks")), "the social module was deleted");
        // No text of a module in the theme's terms colour, its modules' background.
        static const QRegularExpression hiddenText(
            QStringLiteral("class=\"contenu\"[^>]*color:\\s*(#1B2E24|rgb\\(27, 46, 36\\))"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch hidden = hiddenText.match(stored);
        QVERIFY2(!hidden.hasMatch(), qPrintable(hidden.captured(0)));
        // Every module text, the dropped module's among them, reads on its dark module:
        // the text module edited before the theme and the one dropped after it.
        int colouredModules = 0;
        const QStringList unreadable = unreadableTexts(stored, &colouredModules);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
        QVERIFY2(colouredModules >= 2, qPrintable(QString::number(colouredModules)));
        // The button's link, as typed, in its link tag (the stored form writes the tag's
        // quotes as "¤"; the address reaches the sent message through the tag).
        QVERIFY2(
            stored.contains(QStringLiteral("¤URL¤:¤%1¤").arg(kButtonLink)),
            qPrintable(stored.mid(std::max<qsizetype>(0, stored.indexOf(QStringLiteral("Read more")) - 700), 800)));
    }

    // The message's pages stay open once the campaign is saved as the person pauses: the
    // recipients picked on the way are the campaign's own, which its save keeps (a
    // loaded machine's walk pauses long enough for that save in the middle of its steps).
    void theMessagePagesStayOpenOnceTheCampaignIsSavedOnAPause()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk saved on a pause")));
        QVERIFY(reachMessageHeader(*app, true) || reachMessageHeader(*app, true));
        const QString subject = QStringLiteral("Typed before a pause");
        QVERIFY(app->type(QStringLiteral("messageSubjectText"), subject));
        // Nobody saved: the campaign is on disk once the typing paused.
        QTRY_VERIFY_WITH_TIMEOUT(filesHolding(QStringLiteral("Campaign.db"), subject.toUtf8()) ||
                                     filesHolding(QStringLiteral("Campaign.db-wal"), subject.toUtf8()),
                                 walk::scaled(30'000));
        QVERIFY(
            app->clickUntilShown(QStringLiteral("campaignPage.creationModeA"), QStringLiteral("createWithCodeEditor")));
        app->grab(QStringLiteral("walk_builder_saved_on_a_pause"));
        endWithSigterm(*app);
    }

    // The builder's first opening in a run, on a display as a person has it (offscreen
    // draws no window through OpenGL): its page made, loaded and painted, a module
    // dropped into it. A step that freezes the window past the stall limit fails the walk
    // with where the window's thread stood.
    void theFirstOpeningOnADisplayKeepsTheWindowTurning()
    {
        XServer server;
        QVERIFY2(!server.display().isEmpty(), server.errors().constData());
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray platform = qgetenv("TARVONEL_WALK_PLATFORM");
        qputenv("DISPLAY", server.display().toUtf8());
        qputenv("TARVONEL_WALK_PLATFORM", "xcb");
        auto app = launch();
        qputenv("DISPLAY", display);
        platform.isEmpty() ? qunsetenv("TARVONEL_WALK_PLATFORM") : qputenv("TARVONEL_WALK_PLATFORM", platform);
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk first opening")));
        openStructuresGallery(*app);
        if (QTest::currentTestFailed())
            return;
        startEmptyBuilder(*app);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app->backToThePalette());
        app->grab(QStringLiteral("walk_builder_first_opening_on_a_display"));
        QVERIFY(app->dragModule(walk::TextModule, QStringLiteral("#dragndrop_placeholder")));
    }
};

QTEST_MAIN(BuilderWalkTest)
#include "tst_BuilderWalk.moc"
