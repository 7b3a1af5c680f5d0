// The colours panel on a real builder screen: a dark theme, then a module dropped or
// duplicated into the themed message. One undo takes the module back whole, the next
// the theme; the dropped module's texts read on its background.
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "ScreenGrab.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Strings.h"
#include "graphics/WizardTheme.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/ColourThemePanelModel.h"
#include "ui/campaign/builder/ModuleColorView.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Navy modules with light texts (style 1: modules colour 2, module text colour 4).
const QByteArray kDarkTheme = R"(<Themes>
  <Theme ThemeID="1"><name>Night</name><color1>#FFB703</color1><color2>#023E58</color2><color3>#0B5C7E</color3><color4>#EAF7FB</color4></Theme>
</Themes>)";

} // namespace

class tst_ColourThemeOnBuilder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<BlocksmithViewController> m_screen;
    ModuleColorView* m_colours = nullptr;

    QJsonValue call(const QString& function, const QJsonArray& arguments = {})
    {
        return builderpage::call(m_screen->webView()->bridge(), function, arguments);
    }
    QVariant js(const QString& script) { return builderpage::run(m_screen->webView()->page(), script); }
    int moduleCount() { return int(call(QStringLiteral("builderModuleIds")).toArray().size()); }
    // The module texts whose colour is that of the background they sit on.
    QString hiddenTexts()
    {
        return js(QStringLiteral("(function(){var bad=[];"
                                 "Array.prototype.forEach.call(document.getElementsByClassName('contenu'),"
                                 "function(t){var m=t.closest('.contenuModule');"
                                 "var c=getComputedStyle(t).color, b=getComputedStyle(m).backgroundColor;"
                                 "if(c===b)bad.push(t.id+': '+c);});"
                                 "return bad.join(', ');})()"))
            .toString();
    }
    // The links under the selector that do not read on the background they sit on (the
    // nearest one painted: a contrast below 3), "colour on background" each.
    QString unreadableLinks(const QString& selector)
    {
        return js(QStringLiteral("(function(){var rgb=function(t){var m=/(\\d+)\\D+(\\d+)\\D+(\\d+)(?:\\D+([\\d.]+))?/"
                                 ".exec(t);return m?{c:[+m[1],+m[2],+m[3]],a:m[4]===undefined?1:+m[4]}:null;};"
                                 "var lum=function(c){return c.map(function(v){v/=255;"
                                 "return v<=0.04045?v/12.92:Math.pow((v+0.055)/1.055,2.4);})"
                                 ".reduce(function(s,v,i){return s+v*[0.2126,0.7152,0.0722][i];},0);};"
                                 "var under=function(e){for(;e;e=e.parentElement){var b=rgb(getComputedStyle(e)"
                                 ".backgroundColor);if(b&&b.a>0.5)return b.c;}return [255,255,255];};"
                                 "var bad=[];Array.prototype.forEach.call(document.querySelectorAll('%1'),"
                                 "function(a){var f=rgb(getComputedStyle(a).color).c,g=under(a);var x=lum(f),y=lum(g);"
                                 "if((Math.max(x,y)+0.05)/(Math.min(x,y)+0.05)<3)bad.push(f+' on '+g);});"
                                 "return bad.join(', ');})()")
                      .arg(selector))
            .toString();
    }
    QString moduleBackground(int index)
    {
        return js(QStringLiteral("getComputedStyle(document.getElementsByClassName('contenuModule')[%1])"
                                 ".backgroundColor")
                      .arg(index))
            .toString();
    }

    // The view's picture once two grabs a moment apart agree.
    void grabWhenSettled(const QString& name)
    {
        QImage previous;
        for (int attempt = 0; attempt < 40; ++attempt) {
            QTest::qWait(150);
            const QImage shot = m_screen->view()->grab().toImage();
            if (!shot.isNull() && shot == previous)
                break;
            previous = shot;
        }
        QVERIFY(!grabScreen(m_screen->view(), name).isEmpty());
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        registerMessageHtmlPage();
        registerWebViewScreens();
    }
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("ColourThemeOnBuilderTest"));
        QVERIFY(m_fixture->campaign());
        m_fixture->campaign()->metadata()->setState(0);
        QVERIFY(m_fixture->writeWizardFile(builderfixture::document(2)));
        m_screen = std::make_shared<BlocksmithViewController>(nullptr, m_fixture->campaign(), nullptr, true);
        QSignalSpy ready(m_screen.get(), &BlocksmithViewController::documentReady);
        m_screen->view()->resize(1280, 860);
        m_screen->viewWillAppear();
        m_screen->view()->show();
        m_screen->viewDidAppear();
        QVERIFY(!ready.isEmpty() || ready.wait(30000));
        m_colours = m_screen->view()->findChild<ModuleColorView*>(QStringLiteral("ModuleColorView"));
        QVERIFY(m_colours);
        m_colours->model()->setThemes(WizardTheme::themesFromXml(kDarkTheme));
    }
    void cleanup()
    {
        m_colours = nullptr;
        m_screen.reset();
        m_fixture.reset();
    }

    // A button's caption is the link inside it, with a colour of its own: the theme's
    // button text colour reaches it, on a button dropped after the theme or there before.
    void aThemedButtonsCaptionReadsOnIt_data()
    {
        QTest::addColumn<bool>("droppedFirst");
        QTest::newRow("dropped after the theme") << false;
        QTest::newRow("there before the theme") << true;
    }
    void aThemedButtonsCaptionReadsOnIt()
    {
        QFETCH(bool, droppedFirst);
        // An image, a text and a button.
        const auto dropButtonModule = [this] {
            call(QStringLiteral("builderDropText"), {QStringLiteral("1col-I")});
            QTRY_COMPARE_WITH_TIMEOUT(moduleCount(), 3, 30000);
        };
        if (droppedFirst)
            dropButtonModule();
        QVERIFY(m_colours->model()->shouldSelectRow(0));
        QTRY_COMPARE_WITH_TIMEOUT(moduleBackground(0), QStringLiteral("rgb(2, 62, 88)"), 10000);
        if (!droppedFirst)
            dropButtonModule();
        // The amber button (the theme's first colour) with its caption in the theme's
        // button text colour.
        QTRY_COMPARE_WITH_TIMEOUT(
            js(QStringLiteral("getComputedStyle(document.querySelector('.editBouton')).backgroundColor")).toString(),
            QStringLiteral("rgb(255, 183, 3)"), 10000);
        const QString unreadable = unreadableLinks(QStringLiteral(".editBouton a"));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
        if (!droppedFirst)
            grabWhenSettled(QStringLiteral("builder_dark_theme_dropped_button"));
    }

    // The web-copy and unsubscribe links sit on the page's light background, the other
    // links on the navy modules: the theme's amber links read on the modules, not on the
    // page. Shown before or after the theme, the header's and footer's links read.
    void theHeaderAndFooterLinksReadOnThePage_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("shown after the theme") << false;
        QTest::newRow("shown before the theme") << true;
    }
    void theHeaderAndFooterLinksReadOnThePage()
    {
        QFETCH(bool, shownFirst);
        // The empty blocks of the new message hidden, then shown with their links.
        const auto show = [this] {
            bool hidden = false;
            m_screen->setHeaderFooterShown(false, false, [&hidden] { hidden = true; });
            QTRY_VERIFY_WITH_TIMEOUT(hidden, 30000);
            bool shown = false;
            m_screen->setHeaderFooterShown(true, true, [&shown] { shown = true; });
            QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
            QCOMPARE(
                js(QStringLiteral("document.querySelectorAll('#consultWebCopie a, #unsubscribe a').length")).toInt(),
                2);
        };
        if (shownFirst)
            show();
        QVERIFY(m_colours->model()->shouldSelectRow(0));
        QTRY_COMPARE_WITH_TIMEOUT(moduleBackground(0), QStringLiteral("rgb(2, 62, 88)"), 10000);
        if (!shownFirst)
            show();
        const QString unreadable = unreadableLinks(QStringLiteral("#consultWebCopie a, #unsubscribe a"));
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
        if (shownFirst)
            grabWhenSettled(QStringLiteral("builder_dark_theme_header_footer"));
    }

    void oneUndoTakesBackAModuleAddedToAThemedMessage_data()
    {
        using Add = std::function<void(tst_ColourThemeOnBuilder&)>;
        QTest::addColumn<Add>("add");
        // The page tells the drop as the palette's drag does.
        QTest::newRow("dropped") << Add([](tst_ColourThemeOnBuilder& test) {
            test.call(QStringLiteral("builderDropText"), {QStringLiteral("1col-T")});
        });
        QTest::newRow("duplicated") << Add([](tst_ColourThemeOnBuilder& test) {
            emit test.m_screen->moduleToolRequested(QStringLiteral("duplicate"), builderfixture::moduleId(0));
        });
    }

    void oneUndoTakesBackAModuleAddedToAThemedMessage()
    {
        using Add = std::function<void(tst_ColourThemeOnBuilder&)>;
        QFETCH(Add, add);
        ColourThemePanelModel* model = m_colours->model();
        const QString untouched = moduleBackground(0);
        QVERIFY(model->shouldSelectRow(0));
        const QString navy = QStringLiteral("rgb(2, 62, 88)");
        QTRY_COMPARE_WITH_TIMEOUT(moduleBackground(0), navy, 10000);

        add(*this);
        QTRY_COMPARE_WITH_TIMEOUT(moduleCount(), 3, 30000);
        QCOMPARE(moduleBackground(2), navy);
        QVERIFY2(hiddenTexts().isEmpty(), qPrintable(hiddenTexts()));
        if (QTest::currentDataTag() == QLatin1String("dropped"))
            grabWhenSettled(QStringLiteral("builder_dark_theme_dropped_module"));

        // The module goes, with the colours it came with; the theme stays.
        auto* undo = m_colours->findChild<QPushButton*>(QStringLiteral("UndoColours"));
        QVERIFY(undo && undo->isEnabled());
        undo->click();
        QTRY_COMPARE_WITH_TIMEOUT(moduleCount(), 2, 30000);
        QCOMPARE(moduleBackground(0), navy);
        QVERIFY(model->canUndo());
        // Then the theme.
        undo->click();
        QTRY_COMPARE_WITH_TIMEOUT(moduleBackground(0), untouched, 10000);
        QCOMPARE(moduleCount(), 2);
        QVERIFY(!model->canUndo());
    }
};

QTEST_MAIN(tst_ColourThemeOnBuilder)
#include "tst_ColourThemeOnBuilder.moc"
