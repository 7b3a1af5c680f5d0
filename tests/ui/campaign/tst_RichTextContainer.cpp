#include "ContentPanelFixture.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/campaign/builder/CKEditorWebViewContainer.h"
#include "ui/widgets/QVMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QWebEngineView>

#include <memory>

namespace {

// The page functions the menu reaches, replaced by recorders of their calls.
const QStringList kRecorded{QStringLiteral("insertHorizontalLine"),
                            QStringLiteral("insertImage"),
                            QStringLiteral("insertClickLink"),
                            QStringLiteral("insertUnsubscribeLink"),
                            QStringLiteral("insertWebCopyLink"),
                            QStringLiteral("insertFacebookButton"),
                            QStringLiteral("insertTwitterButton"),
                            QStringLiteral("insertGeneralButton"),
                            QStringLiteral("undo"),
                            QStringLiteral("redo"),
                            QStringLiteral("deleteSelection"),
                            QStringLiteral("selectAll"),
                            QStringLiteral("insertPersonalizedField")};

QStringList titles(const QVMenu& menu)
{
    QStringList found;
    for (const auto& item : menu.items())
        found.append(item->isSeparator() ? QStringLiteral("-") : item->button()->attributedTitle().string());
    return found;
}

} // namespace

class tst_RichTextContainer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    QString m_support;

    QVMenu* preparedMenu(CKEditorWebViewContainer& container)
    {
        QVMenu* prepared = nullptr;
        container.prepareMenu([&](QVMenu* menu) { prepared = menu; });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(prepared, 10000); }();
        return prepared;
    }
    QVMenuItem* item(QVMenu& menu, const char* key)
    {
        for (const auto& entry : menu.items()) {
            if (!entry->isSeparator() &&
                entry->button()->attributedTitle().string() == Strings::text(QString::fromLatin1(key)))
                return entry.get();
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_support = ContentPanelFixture::supportFolder(m_home->path());
    }

    void menuListsTheItemsInOrder()
    {
        ContentPanelFixture fixture;
        QVERIFY(fixture.open(
            contentPanelModule(), m_support, false,
            {{QStringLiteral("F1"), QStringLiteral("Prénom")}, {QStringLiteral("F2"), QStringLiteral("Ville")}}));
        QVMenu* menu = preparedMenu(*fixture.panel->editorContainer());
        QStringList expected;
        for (const char* key : {"HtmlEditor_InsertLine",
                                "HtmlEditor_InsertImage",
                                "StandardHtmlEditor_InsertSimpleLink",
                                "StandardHtmlEditor_InsertUnsubscribeLink",
                                "StandardHtmlEditor_InsertWebCopyLink",
                                "HtmlEditor_InsertShareButtonFacebook",
                                "HtmlEditor_InsertShareButtonTwitter",
                                "HtmlEditor_InsertButton",
                                "-",
                                "HtmlEditor_PersonalizedFields",
                                "-",
                                "HtmlEditor_Undo",
                                "HtmlEditor_Redo",
                                "-",
                                "HtmlEditor_Cut",
                                "HtmlEditor_Copy",
                                "HtmlEditor_Paste",
                                "HtmlEditor_Delete",
                                "-",
                                "HtmlEditor_SelectAll"})
            expected.append(*key == '-' ? QStringLiteral("-") : Strings::text(QString::fromLatin1(key)));
        QCOMPARE(titles(*menu), expected);
        QVMenu* fields = item(*menu, "HtmlEditor_PersonalizedFields")->button()->subMenu();
        QVERIFY(fields);
        QCOMPARE(titles(*fields),
                 QStringList({QStringLiteral("Email"), QStringLiteral("Prénom"), QStringLiteral("Ville")}));

        // No field at all: the sub-menu is there, empty.
        CKEditorWebViewContainer bare;
        bare.setEditorWebView(new QWebEngineView(&bare), &fixture.panel->editorBridge());
        QVMenu* bareMenu = preparedMenu(bare);
        QVMenu* bareFields = item(*bareMenu, "HtmlEditor_PersonalizedFields")->button()->subMenu();
        QVERIFY(bareFields);
        QVERIFY(bareFields->items().empty());
    }

    void menuItemsCallThePageFunctions()
    {
        ContentPanelFixture fixture;
        QVERIFY(
            fixture.open(contentPanelModule(), m_support, false, {{QStringLiteral("F1"), QStringLiteral("Prénom")}}));
        fixture.run(QStringLiteral("window.calls = []; %1.forEach(function (name) {"
                                   "  tarvonelPage.define(name, function () {"
                                   "    calls.push(name + '(' + Array.prototype.join.call(arguments, '|') + ')');"
                                   "    return true; }); });")
                        .arg(QString::fromUtf8(
                            QJsonDocument(QJsonArray::fromStringList(kRecorded)).toJson(QJsonDocument::Compact))));
        fixture.run(QStringLiteral("tarvonelPage.define('hasCapabilities', function () {"
                                   "  return 'true,true,true,true,true'; });"));
        const struct
        {
            const char* key;
            const char* call;
        } cases[] = {
            {"HtmlEditor_InsertLine", "insertHorizontalLine()"},
            {"HtmlEditor_InsertImage", "insertImage()"},
            {"StandardHtmlEditor_InsertSimpleLink", "insertClickLink()"},
            {"StandardHtmlEditor_InsertUnsubscribeLink", "insertUnsubscribeLink()"},
            {"StandardHtmlEditor_InsertWebCopyLink", "insertWebCopyLink()"},
            {"HtmlEditor_InsertShareButtonFacebook", "insertFacebookButton()"},
            {"HtmlEditor_InsertShareButtonTwitter", "insertTwitterButton()"},
            {"HtmlEditor_InsertButton", "insertGeneralButton()"},
            {"HtmlEditor_Undo", "undo()"},
            {"HtmlEditor_Redo", "redo()"},
            {"HtmlEditor_Delete", "deleteSelection()"},
            {"HtmlEditor_SelectAll", "selectAll()"},
        };
        QStringList expected;
        for (const auto& entry : cases) {
            QVMenu* menu = preparedMenu(*fixture.panel->editorContainer());
            QVMenuItem* chosen = item(*menu, entry.key);
            QVERIFY2(chosen && chosen->button()->isEnabled(), entry.key);
            chosen->button()->click();
            expected.append(QString::fromLatin1(entry.call));
            QTRY_COMPARE_WITH_TIMEOUT(fixture.run(QStringLiteral("calls.join(',')")).toString(), expected.join(u','),
                                      5000);
        }
        // A field: its caption as it is.
        QVMenu* menu = preparedMenu(*fixture.panel->editorContainer());
        QVMenu* fields = item(*menu, "HtmlEditor_PersonalizedFields")->button()->subMenu();
        fields->items().back()->button()->click();
        expected.append(QStringLiteral("insertPersonalizedField(Prénom)"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.run(QStringLiteral("calls.join(',')")).toString(), expected.join(u','), 5000);
    }

    void clipboardItemsUseTheWebView()
    {
        ContentPanelFixture fixture;
        QVERIFY(fixture.open(contentPanelModule(), m_support));
        fixture.panel->setWithNode(QStringLiteral("t1"));
        QTRY_VERIFY_WITH_TIMEOUT(fixture.editorText().contains(QStringLiteral("Original text")), 10000);
        QGuiApplication::clipboard()->clear();
        CKEditorWebViewContainer& container = *fixture.panel->editorContainer();
        container.selectAll();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.call(QStringLiteral("hasCapabilities")).toString().section(u',', 3, 3),
                                  QStringLiteral("true"), 5000);
        container.copy();
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().contains(QStringLiteral("Original text")), 5000);
        container.cut();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.editorText().contains(QStringLiteral("Original text")), 5000);
        container.pasteAsPlainText();
        QTRY_VERIFY_WITH_TIMEOUT(fixture.editorText().contains(QStringLiteral("Original text")), 5000);
        // As plain text: the link is gone.
        QVERIFY(!fixture.editorText().contains(QStringLiteral("<a")));
    }

    void enablingFollowsTheCapabilities_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("clipboardText");
        // Undo, redo, cut, copy, paste, delete.
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("mixed") << "true,false,true,false,true" << true
                               << QList<bool>{true, false, true, false, true, true};
        QTest::newRow("nothing possible, empty clipboard")
            << "false,false,false,false,false" << false << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("short answer") << "true,true" << false << QList<bool>{true, true, false, false, false, false};
        QTest::newRow("other texts are not true")
            << "TRUE,1,yes,,true" << true << QList<bool>{false, false, false, false, true, true};
    }
    void enablingFollowsTheCapabilities()
    {
        QFETCH(QString, answer);
        QFETCH(bool, clipboardText);
        QFETCH(QList<bool>, enabled);
        ContentPanelFixture fixture;
        QVERIFY(fixture.open(contentPanelModule(), m_support));
        fixture.call(QStringLiteral("focusEditor"));
        fixture.run(QStringLiteral("tarvonelPage.define('hasCapabilities', function () { return %1; });")
                        .arg(QString::fromUtf8(QJsonDocument(QJsonArray{answer}).toJson(QJsonDocument::Compact))
                                 .mid(1)
                                 .chopped(1)));
        if (clipboardText)
            QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
        else
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QVMenu* menu = preparedMenu(*fixture.panel->editorContainer());
        const char* keys[] = {"HtmlEditor_Undo", "HtmlEditor_Redo",  "HtmlEditor_Cut",
                              "HtmlEditor_Copy", "HtmlEditor_Paste", "HtmlEditor_Delete"};
        for (int n = 0; n < 6; ++n)
            QVERIFY2(item(*menu, keys[n])->button()->isEnabled() == enabled[n], keys[n]);
        for (const char* always : {"HtmlEditor_InsertLine", "HtmlEditor_SelectAll", "HtmlEditor_PersonalizedFields"})
            QVERIFY2(item(*menu, always)->button()->isEnabled(), always);
    }

    void realCapabilitiesFollowTheEditor()
    {
        ContentPanelFixture fixture;
        QVERIFY(fixture.open(contentPanelModule(), m_support));
        fixture.panel->setWithNode(QStringLiteral("t1"));
        QTRY_VERIFY_WITH_TIMEOUT(fixture.editorText().contains(QStringLiteral("Original text")), 10000);
        fixture.call(QStringLiteral("focusEditor"));
        QCOMPARE(fixture.call(QStringLiteral("hasCapabilities")).toString(),
                 QStringLiteral("false,false,false,false,false"));
        fixture.run(QStringLiteral("CKEDITOR.instances.editor.insertText('More');"));
        fixture.call(QStringLiteral("selectAll"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.call(QStringLiteral("hasCapabilities")).toString(),
                                  QStringLiteral("true,false,true,true,true"), 5000);
    }

    void picture()
    {
        ContentPanelFixture fixture;
        QVERIFY(
            fixture.open(contentPanelModule(), m_support, false, {{QStringLiteral("F1"), QStringLiteral("Prénom")}}));
        fixture.panel->setWithNode(QStringLiteral("t1"));
        QTRY_VERIFY_WITH_TIMEOUT(fixture.editorText().contains(QStringLiteral("Original text")), 10000);
        QWebEngineView* view = fixture.panel->editorWebView();
        emit view->customContextMenuRequested(QPoint(120, 140));
        QVMenu* menu = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((menu = fixture.panel->editorContainer()->menu()) && menu->isOpen(), 5000);
        QVERIFY(!grabScreen(fixture.window.get(), QStringLiteral("content_panel_context_menu")).isEmpty());
    }

    void cleanupTestCase() { m_home.reset(); }
};

QTEST_MAIN(tst_RichTextContainer)
#include "tst_RichTextContainer.moc"
