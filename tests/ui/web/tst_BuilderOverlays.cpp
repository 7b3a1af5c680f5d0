// The hover zones of the builder's page, in a real web engine: which overlays show under
// the mouse, what a press on one tells the application, one message per document change
// with the zones rebuilt, and overlays never recorded.
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "ScreenGrab.h"
#include "campaigns/templates/WizardSettings.h"
#include "ui/web/BuilderWebView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

class BuilderOverlaysTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::unique_ptr<BuilderWebView> m_view;
    std::unique_ptr<QSignalSpy> m_changes;

    QJsonValue call(const QString& function, const QJsonArray& arguments = {})
    {
        return builderpage::call(m_view->bridge(), function, arguments);
    }
    QVariant js(const QString& script) { return builderpage::run(m_view->page(), script); }
    // The kinds shown with the mouse over the middle of the element's zone of that kind.
    QList<int> hover(const QString& elementId, int kind)
    {
        const QJsonObject rect = call(QStringLiteral("builderZoneRect"), {elementId, kind}).toObject();
        const QJsonArray shown =
            call(QStringLiteral("builderHoverAt"),
                 {rect.value(QStringLiteral("x")).toDouble() + rect.value(QStringLiteral("w")).toDouble() / 2,
                  rect.value(QStringLiteral("y")).toDouble() + rect.value(QStringLiteral("h")).toDouble() / 2})
                .toArray();
        QList<int> kinds;
        for (const QJsonValue& zone : shown)
            kinds << zone.toObject().value(QStringLiteral("kind")).toInt();
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }
    // The page's messages of one event since the last clear.
    QList<QJsonObject> messages(const QString& event) const
    {
        QList<QJsonObject> found;
        for (const QList<QVariant>& change : *m_changes) {
            const QJsonObject detail = change.first().value<QJsonValue>().toObject();
            if (detail.value(QStringLiteral("event")).toString() == event)
                found << detail;
        }
        return found;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("OverlaysTest"));
        const std::shared_ptr<CampaignManager>& campaign = m_fixture->campaign();
        QVERIFY(campaign);
        QVERIFY(m_fixture->writeWizardFile(builderfixture::document(6)));

        m_view = std::make_unique<BuilderWebView>();
        m_view->resize(900, 900);
        m_view->setSettings(std::make_shared<WizardSettings>(WizardSettings::forBlocksmith()));
        m_view->setCampaign(campaign, campaign->sendA());
        m_changes = std::make_unique<QSignalSpy>(&m_view->bridge(), &WebBridge::pageChanged);
        QSignalSpy loaded(m_view.get(), &BuilderWebView::documentLoaded);
        m_view->refreshContent();
        QVERIFY(loaded.wait(30000));
        call(QStringLiteral("builderRefreshHovers"));
        m_changes->clear();
    }
    void cleanup()
    {
        m_changes.reset();
        m_view.reset();
        m_fixture.reset();
    }

    void theZonesUnderTheMouseShow_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("shown");
        // One pencil under the pointer: the text's, not its block's beneath it.
        QTest::newRow("a text, in its block and module") << builderfixture::textId(0) << 4 << QList<int>{2, 4};
        QTest::newRow("an image") << builderfixture::imageId(1) << 5 << QList<int>{2, 5};
        // A button lies over its content block's zone, whose overlay then hides.
        QTest::newRow("a button") << builderfixture::buttonId(2) << 6 << QList<int>{2, 6};
    }
    void theZonesUnderTheMouseShow()
    {
        QFETCH(QString, element);
        QFETCH(int, kind);
        QFETCH(QList<int>, shown);
        QCOMPARE(hover(element, kind), shown);
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('#tarvonel_overlays .tarvonel-zone').length")).toInt(),
                 shown.size());
        QVERIFY(js(QStringLiteral("!!document.querySelector('#tarvonel_overlays .tarvonel-tool')")).toBool());
        // Overlays and tool bar are not changes of the document.
        QTest::qWait(100);
        QVERIFY(messages(QStringLiteral("documentChanged")).isEmpty());
    }

    // A button's pencil stands beside its caption, never over its end: the room it takes
    // lies outside the caption, and a press there still edits the button.
    void aButtonsPencilLeavesItsCaptionWhole()
    {
        const QString button = builderfixture::buttonId(2);
        QCOMPARE(hover(button, 6), (QList<int>{2, 6}));
        const QJsonObject zone = call(QStringLiteral("builderZoneRect"), {button, 6}).toObject();
        const double side = std::min(32.0, zone.value(QStringLiteral("h")).toDouble());
        const double x = zone.value(QStringLiteral("x")).toDouble();
        const double w = zone.value(QStringLiteral("w")).toDouble();
        const bool onTheLeft = zone.value(QStringLiteral("pencilLeft")).toBool();
        const double pencilLeft = onTheLeft ? x + 2 : x + w - 2 - side;
        const double pencilRight = pencilLeft + side;
        const QStringList caption =
            js(QStringLiteral("(function(){var b=document.getElementById('%1');var a=b.querySelector('a')||b;"
                              "var r=a.getBoundingClientRect();return (r.left+window.scrollX)+','+"
                              "(r.right+window.scrollX);})()")
                   .arg(button))
                .toString()
                .split(u',');
        QCOMPARE(caption.size(), 2);
        const double captionLeft = caption.at(0).toDouble();
        const double captionRight = caption.at(1).toDouble();
        QVERIFY2(pencilRight <= captionLeft || pencilLeft >= captionRight,
                 qPrintable(QStringLiteral("pencil %1-%2 over the caption %3-%4")
                                .arg(pencilLeft)
                                .arg(pencilRight)
                                .arg(captionLeft)
                                .arg(captionRight)));
        // The pointer on the pencil is still over the button's zone.
        const QJsonArray shown =
            call(QStringLiteral("builderHoverAt"),
                 {(pencilLeft + pencilRight) / 2,
                  zone.value(QStringLiteral("y")).toDouble() + zone.value(QStringLiteral("h")).toDouble() / 2})
                .toArray();
        bool onButton = false;
        for (const QJsonValue& value : shown)
            onButton = onButton || value.toObject().value(QStringLiteral("kind")).toInt() == 6;
        QVERIFY(onButton);
    }

    // The mouse's own moves, from a text onto the button below it in its block: the
    // pointer stays over overlays of the module all the way, and the pencil goes to the
    // button (a press there opens the button's panel, not the text's).
    void thePencilFollowsThePointerFromATextOntoItsButton()
    {
        const auto moveOnto = [this](const QString& elementId, int kind) {
            const QJsonObject rect = call(QStringLiteral("builderZoneRect"), {elementId, kind}).toObject();
            js(QStringLiteral("(function (x, y) {"
                              "  var cx = x - window.scrollX, cy = y - window.scrollY;"
                              "  var target = document.elementFromPoint(cx, cy) || document.body;"
                              "  target.dispatchEvent(new MouseEvent('mousemove', {bubbles: true, clientX: cx,"
                              "    clientY: cy}));"
                              "})(%1, %2)")
                   .arg(rect.value(QStringLiteral("x")).toDouble() + rect.value(QStringLiteral("w")).toDouble() / 2)
                   .arg(rect.value(QStringLiteral("y")).toDouble() + rect.value(QStringLiteral("h")).toDouble() / 2));
            return js(QStringLiteral("Array.prototype.map.call(document.querySelectorAll("
                                     "'#tarvonel_overlays .tarvonel-zone'), function (o) {"
                                     "  return o.getAttribute('data-kind'); }).sort().join(',')"))
                .toString();
        };
        QCOMPARE(moveOnto(builderfixture::textId(2), 4), QStringLiteral("2,4"));
        QCOMPARE(moveOnto(builderfixture::buttonId(2), 6), QStringLiteral("2,6"));
        QCOMPARE(moveOnto(builderfixture::textId(2), 4), QStringLiteral("2,4"));
    }

    // A module's tool bar lies inside its own module, whatever lies above it (another
    // module, the page's top): the pointer reaches it, even when the zones are made again
    // on its way (a change of the document), and its delete button deletes that module.
    void aModulesToolBarIsReachedInsideItsModule_data()
    {
        QTest::addColumn<int>("module");
        QTest::newRow("under another module") << 2;
        QTest::newRow("first of the page") << 0;
    }
    void aModulesToolBarIsReachedInsideItsModule()
    {
        QFETCH(int, module);
        const QString id = builderfixture::moduleId(module);
        QCOMPARE(hover(builderfixture::textId(module), 4), (QList<int>{2, 4}));
        const QJsonObject zone = call(QStringLiteral("builderZoneRect"), {id, 2}).toObject();
        // The middle of the bar's delete button, in page coordinates.
        const QStringList centre =
            js(QStringLiteral("(function(){var b=document.querySelector("
                              "'#tarvonel_overlays .tarvonel-tool [data-operation=\"delete\"]');"
                              "if(!b)return '';var r=b.getBoundingClientRect();"
                              "return (r.left+scrollX+r.width/2)+','+(r.top+scrollY+r.height/2);})()"))
                .toString()
                .split(u',');
        QCOMPARE(centre.size(), 2);
        const double x = centre[0].toDouble();
        const double y = centre[1].toDouble();
        const double left = zone.value(QStringLiteral("x")).toDouble();
        const double top = zone.value(QStringLiteral("y")).toDouble();
        QVERIFY2(x >= left && x < left + zone.value(QStringLiteral("w")).toDouble() && y >= top &&
                     y < top + zone.value(QStringLiteral("h")).toDouble(),
                 qPrintable(QStringLiteral("the delete button at %1,%2 lies outside its module").arg(x).arg(y)));
        // The zones made again while the pointer goes there, then the pointer on the bar
        // (two moves): the module keeps the hover, alone.
        call(QStringLiteral("builderRefreshHovers"));
        call(QStringLiteral("builderHoverAt"), {x, y});
        const QJsonArray shown = call(QStringLiteral("builderHoverAt"), {x, y}).toArray();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().toObject().value(QStringLiteral("id")).toString(), id);
        m_view->show();
        QTest::qWait(300);
        QVERIFY(!grabScreen(m_view.get(), QStringLiteral("builder_module_tool_bar_%1").arg(module)).isEmpty());
        // A press where the pointer is (the bar's delete button) names that module.
        js(QStringLiteral("document.elementFromPoint(%1-scrollX,%2-scrollY)"
                          ".dispatchEvent(new MouseEvent('mousedown',{bubbles:true,button:0}));")
               .arg(x)
               .arg(y));
        QTRY_COMPARE_WITH_TIMEOUT(messages(QStringLiteral("moduleTool")).size(), 1, 30000);
        QCOMPARE(messages(QStringLiteral("moduleTool")).first().value(QStringLiteral("operation")).toString(),
                 QStringLiteral("delete"));
        QCOMPARE(messages(QStringLiteral("moduleTool")).first().value(QStringLiteral("id")).toString(), id);
    }

    void aPressTellsTheZoneOnce()
    {
        hover(builderfixture::imageId(1), 5);
        js(QStringLiteral("document.querySelector('.tarvonel-zone[data-kind=\"5\"]').dispatchEvent("
                          "new MouseEvent('mousedown',{bubbles:true,button:0}));"));
        QTRY_COMPARE_WITH_TIMEOUT(messages(QStringLiteral("edit")).size(), 1, 30000);
        QCOMPARE(messages(QStringLiteral("edit")).first().value(QStringLiteral("kind")).toInt(), 5);
        QCOMPARE(messages(QStringLiteral("edit")).first().value(QStringLiteral("id")).toString(),
                 builderfixture::imageId(1));
        // Outside every overlay: the page zone.
        js(QStringLiteral("document.body.dispatchEvent(new MouseEvent('mousedown',{bubbles:true,button:0}));"));
        QTRY_COMPARE_WITH_TIMEOUT(messages(QStringLiteral("edit")).size(), 2, 30000);
        QCOMPARE(messages(QStringLiteral("edit")).last().value(QStringLiteral("kind")).toInt(), 1);
    }

    // A double click on a button: the first press asks for its panel; the second, which
    // may land where the opened panel took the overlays away, asks nothing more.
    void aDoubleClickAsksForThePanelOnce()
    {
        hover(builderfixture::buttonId(2), 6);
        js(QStringLiteral("document.querySelector('.tarvonel-zone[data-kind=\"6\"]').dispatchEvent("
                          "new MouseEvent('mousedown',{bubbles:true,button:0,detail:1}));"));
        QTRY_COMPARE_WITH_TIMEOUT(messages(QStringLiteral("edit")).size(), 1, 30000);
        call(QStringLiteral("builderSetHoversEnabled"), {false});
        call(QStringLiteral("builderSetHoversEnabled"), {true});
        js(QStringLiteral(
            "document.body.dispatchEvent(new MouseEvent('mousedown',{bubbles:true,button:0,detail:2}));"));
        QTest::qWait(300);
        QCOMPARE(messages(QStringLiteral("edit")).size(), 1);
        QCOMPARE(messages(QStringLiteral("edit")).first().value(QStringLiteral("kind")).toInt(), 6);
    }

    void aChangeRebuildsTheZonesAndTellsOnce()
    {
        const int zones =
            call(QStringLiteral("builderRefreshHovers")).toObject().value(QStringLiteral("zones")).toInt();
        js(QStringLiteral("var m=document.getElementById('%1');m.parentNode.appendChild(m.cloneNode(true));"
                          "document.getElementById('%2').textContent='Changed';")
               .arg(builderfixture::moduleId(0), builderfixture::textId(1 + 3)));
        QTRY_COMPARE_WITH_TIMEOUT(messages(QStringLiteral("documentChanged")).size(), 1, 30000);
        QTest::qWait(200);
        QCOMPARE(messages(QStringLiteral("documentChanged")).size(), 1);
        QCOMPARE(messages(QStringLiteral("documentChanged")).first().value(QStringLiteral("modules")).toInt(), 7);
        // The copy's module, block and two text zones are there.
        QCOMPARE(call(QStringLiteral("builderRefreshHovers")).toObject().value(QStringLiteral("zones")).toInt(),
                 zones + 4);
    }

    void overlaysAreNotRecorded()
    {
        hover(builderfixture::textId(0), 4);
        QVERIFY(js(QStringLiteral("document.querySelectorAll('.tarvonel-overlay').length > 0")).toBool());
        QString recorded;
        bool done = false;
        m_view->recordCleanHTML([&](const QString& html, const Error&) {
            recorded = html;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QVERIFY(recorded.contains(builderfixture::textId(0)));
        QVERIFY(!recorded.contains(QStringLiteral("tarvonel")));
    }
};

QTEST_MAIN(BuilderOverlaysTest)
#include "tst_BuilderOverlays.moc"
