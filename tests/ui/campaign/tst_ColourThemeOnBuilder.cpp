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
