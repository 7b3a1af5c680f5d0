#pragma once

// The places a person reaches from home, each by the way a person takes, for the walks
// that visit them one after another (the control sweeps, the reading walk). Each way
// starts again from home and says whether the place showed; under load a page may still
// be opening when the way to it is taken, so a caller may take it again.
#include "WalkSupport.h"

#include <QSettings>
#include <QSize>

namespace walk {

struct Control
{
    QString name;
    bool chosen = false; // checked: a choice made, which a click may rightly leave as it is
};

// The language and window size a run shows; an empty size is the size the window opens at.
struct Look
{
    QString language;
    QSize window;

    // "en" or "fr" and, at another size, its width and height, for pictures' names.
    QString tag() const
    {
        return window.isEmpty() ? language
                                : QStringLiteral("%1_%2x%3").arg(language).arg(window.width()).arg(window.height());
    }
};

} // namespace walk

class PlacesFixture : public WalkFixture
{
protected:
    using Control = walk::Control;
    using Look = walk::Look;

    // The interface language the next run starts in, as its language menu keeps it.
    void chooseLanguage(const QString& language)
    {
        QSettings settings(m_home->path() + QStringLiteral("/.config/Tarvonel/Tarvonel.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("AppleLanguages"), QStringList{language, QStringLiteral("fr")});
    }
    // The application launched in the look's language and signed in, its window at the
    // look's size (set before the sign-in, and again after it: home lays the window out).
    std::unique_ptr<RunningApplication> launchSignedIn(const Look& look)
    {
        chooseLanguage(look.language);
        auto app = launch();
        if (!app)
            return nullptr;
        const auto resize = [&app, &look] {
            return look.window.isEmpty() || app->call({{QStringLiteral("resize"), look.window.width()},
                                                       {QStringLiteral("height"), look.window.height()}})
                                                .value(QStringLiteral("ok"))
                                                .toBool();
        };
        resize();
        signIn(*app, false);
        if (QTest::currentTestFailed() || !resize())
            return nullptr;
        return app;
    }

    static QList<Control> controls(RunningApplication& app)
    {
        QList<Control> found;
        for (const QJsonValue& value :
             app.call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray()) {
            const QJsonObject control = value.toObject();
            found.append(
                {control.value(QStringLiteral("name")).toString(), control.value(QStringLiteral("chosen")).toBool()});
        }
        return found;
    }
    static QStringList names(const QList<Control>& controls)
    {
        QStringList names;
        for (const Control& control : controls)
            names << control.name;
        return names;
    }
    static QJsonObject state(RunningApplication& app)
    {
        return app.call({{QStringLiteral("state"), true}}).value(QStringLiteral("state")).toObject();
    }
    // What the windows show, once it stops changing (pages and pictures come in steps).
    static void settleDown(RunningApplication& app, int rounds = 16)
    {
        QJsonObject previous = state(app);
        for (int round = 0; round < rounds; ++round) {
            QTest::qWait(250);
            const QJsonObject now = state(app);
            if (now == previous)
                return;
            previous = now;
        }
    }
    // The texts a person would read wrong in what the windows show now: each as
    // "widget “text”, why".
    static QStringList textFaults(RunningApplication& app)
    {
        QStringList found;
        for (const QJsonValue& value :
             app.call({{QStringLiteral("shownTextFaults"), true}}).value(QStringLiteral("faults")).toArray()) {
            const QJsonObject fault = value.toObject();
            found << QStringLiteral("%1 \u201c%2\u201d, %3")
                         .arg(fault.value(QStringLiteral("widget")).toString(),
                              fault.value(QStringLiteral("text")).toString(),
                              fault.value(QStringLiteral("why")).toString());
        }
        return found;
    }

    // Closes what a click opened: menus, dialogs and popins — all of them, but those
    // whose buttons belong to the place (the settings are a popin themselves).
    static void settle(RunningApplication& app, const QStringList& atPlace = {})
    {
        static const QStringList closers{QStringLiteral("popinDismiss"),    QStringLiteral("popinClose"),
                                         QStringLiteral("purchaseCancel"),  QStringLiteral("creditsCancel"),
                                         QStringLiteral("quickStartClose"), QStringLiteral("photoLibraryCancel")};
        app.call({{QStringLiteral("closeMenus"), true}});
        for (int round = 0; round < 5; ++round) {
            QString closer;
            for (const Control& control : controls(app)) {
                if (closers.contains(control.name.section(QStringLiteral(" #"), 0, 0)) &&
                    !atPlace.contains(control.name)) {
                    closer = control.name;
                    break;
                }
            }
            if (closer.isEmpty())
                break;
            app.call({{QStringLiteral("clickControl"), closer}});
            QTest::qWait(300);
        }
    }

    static bool home(RunningApplication& app)
    {
        settle(app);
        app.call({{QStringLiteral("home"), true}});
        return !app.waitShown(QStringLiteral("homeAccountName")).isEmpty();
    }
    // The button clicked until the widget shows.
    static bool openPage(RunningApplication& app, const QString& page, const QString& shown)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            app.click(page);
            if (!app.waitShown(shown, 3000).isEmpty())
                return true;
        }
        return false;
    }

    static bool blacklistsScreen(RunningApplication& app)
    {
        return home(app) && app.clickUntilShown(QStringLiteral("homeShortcut4"), QStringLiteral("blacklistsTable"));
    }
    static bool creditsShop(RunningApplication& app)
    {
        return home(app) && app.clickUntilShown(QStringLiteral("buyCreditsButton"), QStringLiteral("creditsSlider"));
    }

    // A new campaign on its settings page.
    static bool newCampaignPage(RunningApplication& app)
    {
        if (!home(app))
            return false;
        app.trigger(QStringLiteral("menu.Menu_NewCampaign"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs() && !app.isShown(QStringLiteral("campaignName"))) {
            if (app.isShown(QStringLiteral("newCampButt")))
                app.click(QStringLiteral("newCampButt"));
            QTest::qWait(200);
        }
        return app.isShown(QStringLiteral("campaignName"));
    }
    static bool headerPage(RunningApplication& app) { return newCampaignPage(app) && reachMessageHeader(app, false); }
    // A new campaign of a text-only message, on its text page.
    static bool textPage(RunningApplication& app)
    {
        return newCampaignPage(app) && app.click(QStringLiteral("messageFormatText")) &&
               reachMessageHeader(app, true) &&
               openPage(app, QStringLiteral("campaignPage.textA"), QStringLiteral("textEditorTextView"));
    }
    // Its links page, once it has a text.
    static bool linksPage(RunningApplication& app) { return textPage(app) && linksFromTheTextPage(app); }
    // From the text page, a text typed, then the links page: leaving a text without an
    // unsubscribe link asks first; the person says it is not a marketing e-mail.
    static bool linksFromTheTextPage(RunningApplication& app)
    {
        if (!app.type(QStringLiteral("textEditorTextView"), QStringLiteral("Spring is here, ((Email))")))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("campaignPage.linksA"));
            if (!app.waitShown(QStringLiteral("NoUnsubscribeAlert"), 3000).isEmpty()) {
                app.click(QStringLiteral("noUnsubscribeChoice"));
                app.click(QStringLiteral("noUnsubscribeMain"));
            }
            if (!app.waitShown(QStringLiteral("linksTestAll"), 3000).isEmpty())
                return true;
        }
        return false;
    }
    // One address pasted on the open campaign's recipients page, the analysis put off.
    static bool pasteOneRecipient(RunningApplication& app)
    {
        bool pasting = false;
        QElapsedTimer menu;
        menu.start();
        while (!pasting && menu.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("recipientsImportButton"));
            app.waitShown(QStringLiteral("recipientsImportMenu"), 5000);
            app.trigger(QStringLiteral("recipientsSource.paste"));
            pasting = !app.waitShown(QStringLiteral("PasteContactsText"), 5000).isEmpty();
        }
        if (!pasting || !app.type(QStringLiteral("PasteContactsText"), QStringLiteral("walker@example.com")) ||
            !app.click(QStringLiteral("PasteContactsImportButton")) ||
            app.waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin")).isEmpty() ||
            !app.click(QStringLiteral("recipientsAnalyseCancel")))
            return false;
        return app.waitText(QStringLiteral("recipientsIncludedButton"), QStringLiteral("1 "));
    }
    // A new campaign split in two, with a recipient (counted as 200), on its split page:
    // the warning that they are few answered by keeping the split.
    static bool splitPage(RunningApplication& app)
    {
        if (!home(app) || app.call({{QStringLiteral("offerSplit"), true}}).contains(QStringLiteral("error")) ||
            !newCampaignPage(app) ||
            !app.waitShown(QStringLiteral("campaignSettingsSplit")).value(QStringLiteral("enabled")).toBool())
            return false;
        if (!app.waitShown(QStringLiteral("campaignSettingsSplit")).value(QStringLiteral("checked")).toBool())
            app.click(QStringLiteral("campaignSettingsSplit"));
        if (app.waitShown(QStringLiteral("campaignPage.splitTest")).isEmpty() || !reachRecipients(app) ||
            !pasteOneRecipient(app))
            return false;
        app.call({{QStringLiteral("recipientsPicked"), 200}});
        if (!openPage(app, QStringLiteral("campaignPage.splitTest"), QStringLiteral("contentSplitZone")))
            return false;
        if (!app.waitShown(QStringLiteral("SplitNeedMoreRecipientsPopinController"), 5000).isEmpty())
            app.click(QStringLiteral("splitWarningKeep"));
        return app.waitGone(QStringLiteral("SplitNeedMoreRecipientsPopinController"));
    }
    // The builder of a new campaign's empty message, on its first panel; the open one
    // when it shows already.
    static bool builderPage(RunningApplication& app)
    {
        settle(app);
        if (app.isShown(QStringLiteral("builderWebView")) && app.isShown(QStringLiteral("panel1Butt")))
            return app.backToThePalette();
        if (!newCampaignPage(app) || !reachMessageHeader(app, true) ||
            !openPage(app, QStringLiteral("campaignPage.htmlA"), QStringLiteral("newStructButt")) ||
            !openPage(app, QStringLiteral("newStructButt"), QStringLiteral("panel1Butt")))
            return false;
        // The page paints once its document is in.
        walk::pause(1500);
        return app.backToThePalette();
    }

    // A panel of a module of the builder: its element clicked in the page (double-clicked
    // for a button, whose single click selects it), the module dropped first when the
    // page has none yet.
    static bool modulePanel(RunningApplication& app, int module, const QString& element, const QString& panel,
                            bool doubleClick = false)
    {
        if (!builderPage(app))
            return false;
        const auto clicked = [&] {
            QJsonObject command{{QStringLiteral("clickInPage"), QStringLiteral("builderWebView")},
                                {QStringLiteral("selector"), element}};
            if (doubleClick)
                command.insert(QStringLiteral("double"), true);
            return app.call(command).value(QStringLiteral("ok")).toBool() && !app.waitShown(panel, 3000).isEmpty();
        };
        if (clicked())
            return true;
        return app.dragModule(module, QStringLiteral(".module, #dragndrop_placeholder")) &&
               app.clickInPageUntilShown(QStringLiteral("builderWebView"), element, panel, {}, doubleClick);
    }
    // The content panel of an image module's text, its editor's text in; the open one
    // when it shows with no editor of its menu over it.
    static bool contentPanel(RunningApplication& app)
    {
        settle(app);
        if (app.isShown(QStringLiteral("ModuleContentEditionViewController")) &&
            app.isShown(QStringLiteral("editorWebview")) && !app.isShown(QStringLiteral("linkEditorPanel")) &&
            !app.isShown(QStringLiteral("imgEditor")) && !app.isShown(QStringLiteral("sbtnEditorPanel")))
            return true;
        if (!modulePanel(app, walk::ImageModule, QStringLiteral(".editContenu:not([name=SocialNetworks])"),
                         QStringLiteral("ModuleContentEditionViewController")) ||
            app.waitShown(QStringLiteral("editorWebview")).isEmpty())
            return false;
        // The editor paints once its page and the text are in.
        walk::pause(1500);
        return true;
    }
    // The editor's menu, from a right click in its text.
    static bool contentMenu(RunningApplication& app)
    {
        return contentPanel(app) &&
               app.clickInPageUntilShown(QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                         QStringLiteral("CKEditorContextMenu"), QStringLiteral("right"));
    }
    // The button panel of an image module's button.
    static bool buttonPanel(RunningApplication& app)
    {
        if (!modulePanel(app, walk::ImageModule, QStringLiteral(".editBouton"),
                         QStringLiteral("ModuleButtonEditionViewController"), true))
            return false;
        // The double click's second press leaves the panel open.
        walk::pause(500);
        return !app.waitShown(QStringLiteral("ModuleButtonEditionViewController"), 3000).isEmpty();
    }

    // The campaign's menu and the breadcrumb, swept on the campaign's other pages: each
    // click from the builder would cost a new campaign and its builder.
    inline static const QStringList BuilderSweptElsewhere{QStringLiteral("campaignPage."), QStringLiteral("crumb."),
                                                          QStringLiteral("BreadcrumbHomeButton"),
                                                          QStringLiteral("BreadcrumbHomeButton \u201c")};
};
