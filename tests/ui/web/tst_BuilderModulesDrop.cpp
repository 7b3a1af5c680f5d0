/*
 * Drives a live builder page through adding, dropping, moving, duplicating and deleting modules,
 * then reads the outcome back from the page, from signal spies, from files and from row counts.
 * Changes take two paths: page functions reached with f.call(), as a user's drag would, and
 * BuilderDocumentOperations methods whose callbacks f.wait() turns into blocking steps. The
 * fixture and the operations object are shared state that init() sets up before each run. A test
 * that touches the page must call f.load() first. Spies are created just before the step they
 * watch, because earlier additions emit the same signals.
 */
#include "BuilderViewFixture.h"
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/TarvonelModule.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/Template.h"
#include "campaigns/templates/TemplateRepository.h"
#include "html/LinkMergeTag.h"
#include "ui/web/BuilderDocumentOperations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

namespace {

// Exactly 26 ASCII letters, so an identifier with a digit or a hyphen does not match. The module
// id written in pictureAndLinkDocument() has 28 letters and would not match either; the tests
// apply the pattern to identifiers made while they run.
const QRegularExpression kElementId(QStringLiteral("^[A-Za-z]{26}$"));

// The row identifier is also the middle of the file name below: "obj-", this identifier, then
// "-a.png". The picture row inserted later uses the same identifier with the URI "a.png", so the
// three have to be changed together.
const QString kPictureRow = QStringLiteral("PictureIdentifier00001");
const QString kPicture = QStringLiteral("obj-PictureIdentifier00001-a.png");
const QString kShopLink = QStringLiteral("ShopLinkIdentifier0001");

// A stored document of one module with a picture and a tagged link.
QByteArray pictureAndLinkDocument()
{
    QFile initial(QStringLiteral(":/builder/initial.html"));
    // A failing QVERIFY executes a plain return, which does not compile in a function that returns
    // a value, hence the lambda. The failure is recorded, but only the lambda is left and the
    // lines below still run.
    [&] { QVERIFY(initial.open(QIODevice::ReadOnly)); }();
    QString html = QString::fromUtf8(initial.readAll());
    // The tag goes into a double-quoted attribute, so its own quotes and angle brackets must be
    // escaped or they would end the attribute early.
    const QString tag = LinkMergeTag::withID(kShopLink, QJsonValue(true), QStringLiteral("https://shop.example/"), 3)
                            .htmlTagString()
                            .toHtmlEscaped();
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sequence inside the tag
    // text is not mistaken for the second marker.
    const QString module = QStringLiteral("<div class=\"module\" id=\"ModuleIdentifierAbcdefABCDEF\" wizardid=\"Text\">"
                                          "<table class=\"table_niveau1\"><tr><td class=\"contenuModule\">"
                                          "<div class=\"editContenu\"><p class=\"contenu\">Sale</p>"
                                          "<a href=\"https://shop.example/\" qvtag=\"%1\">shop</a>"
                                          "<img class=\"img_table_x1\" src=\"%2\"></div></td></tr></table></div>")
                               .arg(tag, kPicture);
    // The captured opening tag is put back by \1 and the module follows it, becoming the first
    // content of the cell. If the pattern did not match, the document would stay without a module,
    // and the test that loads it expects a count of 1.
    html.replace(QRegularExpression(QStringLiteral("(<td id=\"content_global\"[^>]*>)")),
                 QStringLiteral("\\1") + module);
    return html.toUtf8();
}

// A value that is not an array gives an empty list. An element that is not a string becomes an
// empty string, so the length still equals that of the array.
QStringList strings(const QJsonValue& list)
{
    QStringList found;
    for (const QJsonValue& value : list.toArray())
        found.append(value.toString());
    return found;
}

} // namespace

// Drops, moves and deletions of modules in a real builder page: the drag position is
// set by the page's own drag-over function, the drop goes through the page's drop.
class BuilderModulesDropTest : public QObject
{
    Q_OBJECT

private:
    BuilderViewFixture f;
    // Built anew by init() for each test function and data row, so spies on it have to be created
    // inside the test.
    BuilderDocumentOperations* m_operations = nullptr;

    QStringList moduleIds() { return strings(f.call(QStringLiteral("builderModuleIds"))); }

    // Turns the asynchronous addition into a call that returns the new identifier. The callback
    // writes to locals of this frame, so f.wait() must not return before done() is called. An
    // addition that fails yields an empty identifier, as the test with the code 9col-X shows.
    QString add(const QString& code, const QString& before = {})
    {
        QString added;
        QString failure;
        f.wait([&](auto done) {
            m_operations->addModule(TarvonelModule(code), before, [&, done](const QString& id, const QString& error) {
                added = id;
                failure = error;
                done();
            });
        });
        return added;
    }
    // The document height of the module's box: its top plus `share` of its height.
    double heightIn(const QString& id, double share)
    {
        // getBoundingClientRect() measures from the visible area, so scrollY is added to get a
        // height that does not depend on scrolling. With a box top of 100, a scroll of 50, a
        // height of 200 and a share of 0.9, the result is 100 + 50 + 180 = 330.
        return f
            .js(QStringLiteral("(function(){var b=document.getElementById('%1').getBoundingClientRect();"
                               "return b.top+window.scrollY+b.height*%2;})()")
                    .arg(id)
                    .arg(share))
            .toDouble();
    }
    // A drag over the height, then a drop of the text; waits until the document has
    // taken it (or refused it).
    void dragAndDrop(double y, const QString& text)
    {
        // The drop receives only text, so its position has to be set by the drag-over first.
        f.call(QStringLiteral("builderDragOverAt"), {y});
        // Created between the drag and the drop, so that the wait ends on a signal of this drop
        // and cannot miss one emitted at once. A refused drop must emit modulesChanged too, or the
        // wait runs into its 30 seconds.
        QSignalSpy changed(m_operations, &BuilderDocumentOperations::modulesChanged);
        f.call(QStringLiteral("builderDropText"), {text});
        QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 30000);
    }
    // Three one-column text modules.
    QStringList threeModules()
    {
        // Starting from 0 modules is what makes the returned list exactly the three added here.
        // The lambda is needed because this function returns a value.
        [&] { QCOMPARE(f.load(), 0); }();
        for (int i = 0; i < 3; ++i)
            add(QStringLiteral("1col-T"));
        return moduleIds();
    }

private slots:
    // Qt Test runs this before each test function and each data row. The fixture has to be opened
    // first, since the operations object is constructed over its view.
    void init()
    {
        f.open(QStringLiteral("BuilderModulesDropTest"));
        m_operations = new BuilderDocumentOperations(f.view.get());
    }
    // Runs after a test that returned early on a failed check as well, so tests need no closing
    // code of their own.
    void cleanup() { f.close(); }

    void moduleTypesAndTheirResources()
    {
        const QList<TarvonelModule> modules = TarvonelModule::getModuleCollection();
        // The size and the two ends pin the collection, so adding a module or changing which one
        // comes first or last requires a change here.
        QCOMPARE(modules.size(), 19);
        QCOMPARE(modules.first().title(), QStringLiteral("1col-T"));
        QCOMPARE(modules.last().title(), QStringLiteral("1col-S"));
        // An unknown code still gets a picture. Comparing each real module with this one shows
        // that the module has found a picture of its own.
        const QByteArray fallback = TarvonelModule(QStringLiteral("no-such-module")).vignette();
        QVERIFY(!fallback.isEmpty());
        for (const TarvonelModule& module : modules) {
            QVERIFY2(module.isValidModule(), qPrintable(module.title()));
            // Building a module from its title gives the same tooltip key, so a title can serve as
            // the code.
            QCOMPARE(TarvonelModule(module.title()).tooltipKey(), module.tooltipKey());
            QVERIFY2(module.vignette() != fallback && !module.vignette_on().isEmpty(), qPrintable(module.title()));
            // The dereference comes after the isValidModule() check, which ends the test for a
            // module that fails it.
            const QString html = *module.templateHtml();
            QVERIFY2(!html.contains(QStringLiteral("KLVR_")), qPrintable(module.title()));
            QCOMPARE(html.count(QStringLiteral("contenuModule")), 1);
        }
        struct Case
        {
            const char* code;
            const char* key;
            bool social;
            bool valid;
        };
        // Two codes differ only by a plus sign, and their keys stay apart through a trailing 2:
        // 2colIT for "2col-I+T" and 2colIT2 for "2col-IT". The path-like code ends in a real code
        // and must still be invalid. The alphabet counts as social without being valid, so the two
        // answers are independent.
        for (const Case& c :
             {Case{"2col-TS", "UcCampHtml_2colTS", true, true}, Case{"1col-CFI", "UcCampHtml_1colCFI", false, true},
              Case{"2col-I+T", "UcCampHtml_2colIT", false, true}, Case{"2col-IT", "UcCampHtml_2colIT2", false, true},
              Case{"unknown", "", false, false}, Case{"../modules/1col-T", "", false, false},
              Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", true, false}}) {
            const TarvonelModule module{QString::fromLatin1(c.code)};
            QCOMPARE(module.tooltipKey(), QString::fromLatin1(c.key));
            QCOMPARE(module.isSocial(), c.social);
            QCOMPARE(module.isValidModule(), c.valid);
        }
        // Every occurrence of a placeholder is replaced.
        const QString twice = TarvonelModule::changeSpecials(QStringLiteral("KLVR_SOC_MAIL|KLVR_SOC_MAIL"));
        QVERIFY(!twice.contains(QStringLiteral("KLVR")));
        QCOMPARE(twice.count(QStringLiteral("data:image/png;base64,")), 2);
    }

    // A dark theme (light text on dark modules, its terms colour that of the modules):
    // the texts of the modules there and of the one dropped stay readable.
    void aModuleDroppedIntoAThemedMessageKeepsItsTextsReadable()
    {
        // The parameters are in place before f.load(), so the loaded page and the modules added
        // afterwards both meet the theme.
        for (const auto& [name, colour] :
             {std::pair{"ModulesBackground", "#023E58"}, std::pair{"TextModules", "#EAF7FB"},
              std::pair{"TextTerms", "#023E58"}, std::pair{"GeneralBackground", "#EAF7FB"}})
            f.settings->setParameter(QLatin1String(name), QLatin1String(colour));
        QCOMPARE(f.load(), 0);
        add(QStringLiteral("1col-T"));
        add(QStringLiteral("1col-T"), moduleIds().first());
        // Collects each text whose computed colour equals the background of its nearest
        // contenuModule ancestor; an empty result passes, and otherwise the pairs become the
        // failure message. Only exact equality is caught, not poor contrast. A page without any
        // text would pass here too, but the next check reads the first text and so needs one.
        const QString readable =
            f.js(QStringLiteral("(function(){var bad=[];"
                                "Array.prototype.forEach.call(document.getElementsByClassName('contenu'),"
                                "function(t){var m=t.closest('.contenuModule');"
                                "var c=getComputedStyle(t).color, b=getComputedStyle(m).backgroundColor;"
                                "if(c===b)bad.push(c+' on '+b);});"
                                "return bad.join(', ');})()"))
                .toString();
        QVERIFY2(readable.isEmpty(), qPrintable(readable));
        // Computed colours come back in decimal: #EAF7FB is 234, 247, 251, and #023E58 in the
        // check below is 2, 62, 88.
        QCOMPARE(
            f.js(QStringLiteral("getComputedStyle(document.getElementsByClassName('contenu')[0]).color")).toString(),
            QStringLiteral("rgb(234, 247, 251)"));
        // Reads the inline style, so the terms colour must be written on the element itself and
        // not merely inherited.
        QCOMPARE(f.js(QStringLiteral("document.getElementById('unsubscribe').style.color")).toString(),
                 QStringLiteral("rgb(2, 62, 88)"));
    }

    // The upper half of a module means above it and the lower half below it, so the expected index
    // is the module's own, plus one in the lower half. A share of 0.9 on module 0 gives 1, and 0.1
    // on module 2 gives 2.
    void dropsLandBetweenTheModulesAtTheDragPosition_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<double>("share");
        QTest::addColumn<int>("expected");
        QTest::newRow("above the first") << 0 << 0.2 << 0;
        QTest::newRow("between the first two") << 0 << 0.9 << 1;
        QTest::newRow("between the last two") << 2 << 0.1 << 2;
        QTest::newRow("after the last") << 2 << 0.8 << 3;
    }
    void dropsLandBetweenTheModulesAtTheDragPosition()
    {
        QFETCH(int, module);
        QFETCH(double, share);
        QFETCH(int, expected);
        const QStringList before = threeModules();
        QCOMPARE(before.size(), 3);
        // Created after the three modules are in place, so the counts of 1 below belong to the
        // drop alone.
        QSignalSpy validity(m_operations, &BuilderDocumentOperations::didValidity);
        QSignalSpy images(m_operations, &BuilderDocumentOperations::initAndCopyImages);
        dragAndDrop(heightIn(before[module], share), QStringLiteral("2col-I+T"));
        const QStringList after = moduleIds();
        QCOMPARE(after.size(), 4);
        QStringList others = after;
        // Removing the entry at the expected index must leave the old list in its old order. For
        // the row "between the first two", {a, new, b, c} loses index 1 and becomes {a, b, c}. The
        // size check above keeps the index in range.
        const QString added = others.takeAt(expected);
        QCOMPARE(others, before);
        QVERIFY(kElementId.match(added).hasMatch());
        QCOMPARE(validity.size(), 1);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first().first().toString(), added);
        // The drop is over: no insertion bar is left.
        QCOMPARE(f.js(QStringLiteral("document.getElementById('insertionBar') === null")), QVariant(true));
    }

    void aFilledModuleHasFreshIdentifiersEverywhere()
    {
        QCOMPARE(f.load(), 0);
        QSignalSpy saving(m_operations, &BuilderDocumentOperations::enableSaveTemplate);
        const QString first = add(QStringLiteral("3col-I+T"));
        // The same template a second time: identifiers copied unchanged from it would now collide.
        const QString second = add(QStringLiteral("3col-I+T"));
        QCOMPARE(saving.size(), 2);
        QCOMPARE(saving.first().first().toBool(), true);
        // The placeholder went with the first module.
        QCOMPARE(f.js(QStringLiteral("document.getElementById('dragndrop_placeholder') === null")), QVariant(true));
        const QStringList ids = f.js(QStringLiteral("Array.prototype.map.call(document.querySelectorAll("
                                                    "'.module, .module [id]'), function(e){return e.id;})"))
                                    .toStringList();
        // Guards the checks below, which an empty list would pass without proving anything.
        QVERIFY(ids.size() > 20);
        // A set drops duplicates, so equal sizes mean that no identifier occurs twice across the
        // two modules.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        for (const QString& id : ids)
            QVERIFY2(kElementId.match(id).hasMatch(), qPrintable(id));
        QCOMPARE(f.js(QStringLiteral("document.getElementById('%1').getAttribute('wizardid')").arg(first)),
                 QVariant(QStringLiteral("3col-I+T")));
        QCOMPARE(f.js(QStringLiteral("document.getElementById('%1').className").arg(second)),
                 QVariant(QStringLiteral("module")));
        QCOMPARE(f.js(QStringLiteral("document.getElementById('%1').getElementsByClassName('colone')[2].style.padding")
                          .arg(second)),
                 QVariant(QStringLiteral("10px")));
    }

    void aSocialModuleFillsItsNetworkIcons()
    {
        QCOMPARE(f.load(), 0);
        QSignalSpy social(m_operations, &BuilderDocumentOperations::didAddSocialModuleWithNode);
        QSignalSpy images(m_operations, &BuilderDocumentOperations::initAndCopyImages);
        const QString id = add(QStringLiteral("2col-TS"));
        QCOMPARE(social.size(), 1);
        QCOMPARE(social.first().first().toString(), id);
        // A social module announces itself through didAddSocialModuleWithNode and not through
        // initAndCopyImages, which the drop of "2col-I+T" emits once.
        QCOMPARE(images.size(), 0);
        const QString html = f.js(QStringLiteral("document.getElementById('%1').outerHTML").arg(id)).toString();
        QVERIFY(!html.contains(QStringLiteral("KLVR_")));
        // The count also gives meaning to the loading check below, since every() is true for a
        // module with no pictures at all. That check polls because pictures load asynchronously.
        QCOMPARE(html.count(QStringLiteral("src=\"data:image/png;base64,")), 6);
        // The icons are shown: every picture of the module has loaded.
        QTRY_COMPARE_WITH_TIMEOUT(
            f.js(QStringLiteral("Array.prototype.every.call(document.getElementById('%1').getElementsByTagName('img'),"
                                "function(i){return i.complete && i.naturalWidth === 32;})")
                     .arg(id)),
            QVariant(true), 30000);
    }

    void movesKeepTheModuleAndItsIdentifier()
    {
        const QStringList start = threeModules();
        // The third module, dragged by an element inside it, goes above the first.
        const QString inside =
            f.js(QStringLiteral("document.getElementById('%1').getElementsByClassName('editContenu')[0].id")
                     .arg(start[2]))
                .toString();
        // The payload is the identifier of an inner element, which the page has to resolve to the
        // module around it. With the start order A, B, C, a drop on the top tenth of A gives C, A,
        // B.
        dragAndDrop(heightIn(start[0], 0.1), inside);
        QCOMPARE(moduleIds(), (QStringList{start[2], start[0], start[1]}));
        // Dropped onto itself (it is the module below the drop position), it stays.
        dragAndDrop(heightIn(start[0], 0.2), start[0]);
        QCOMPARE(moduleIds(), (QStringList{start[2], start[0], start[1]}));

        // Up and down among the siblings; the first stays first, the last stays last.
        QVERIFY(f.call(QStringLiteral("builderModuleDown"), {start[0]}).toBool());
        QCOMPARE(moduleIds(), (QStringList{start[2], start[1], start[0]}));
        // Already last, so the order must not change; the answer of this call is not checked.
        f.call(QStringLiteral("builderModuleDown"), {start[0]});
        QCOMPARE(moduleIds(), (QStringList{start[2], start[1], start[0]}));
        bool moved = false;
        f.wait([&](auto done) {
            m_operations->upModule(start[2], [&, done](bool ok) {
                moved = ok;
                done();
            });
        });
        // True although the module was already first, so a caller cannot take this answer as proof
        // that the order changed.
        QVERIFY(moved);
        QCOMPARE(moduleIds(), (QStringList{start[2], start[1], start[0]}));
        f.wait([&](auto done) { m_operations->upModule(start[0], [done](bool) { done(); }); });
        QCOMPARE(moduleIds(), (QStringList{start[2], start[0], start[1]}));
    }

    void aDropOfAnythingElseChangesNothing()
    {
        threeModules();
        // Read before any drag, so the final comparison also fails if a refused drop leaves an
        // insertion bar among the modules.
        const QString before = f.js(QStringLiteral("document.getElementById('content_global').innerHTML")).toString();
        // content_global is the identifier of a real element that is not a module, so finding an
        // element by the dropped text is not enough to accept it. The markup payload must not be
        // inserted as content.
        for (const QString& payload : {QStringLiteral("not a module"), QStringLiteral("content_global"),
                                       QStringLiteral("table_global"), QStringLiteral("<img src=x onerror=alert(1)>")})
            dragAndDrop(heightIn(moduleIds()[1], 0.9), payload);
        QCOMPARE(f.js(QStringLiteral("document.getElementById('content_global').innerHTML")).toString(), before);
    }

    void aModuleWithoutTemplateIsNotAdded()
    {
        const QStringList before = threeModules();
        QString failure;
        // Starts with a marker, so that an empty value afterwards shows the callback ran and
        // reported no identifier.
        QString added = QStringLiteral("unset");
        f.wait([&](auto done) {
            m_operations->addModule(TarvonelModule(QStringLiteral("9col-X")), before[1],
                                    [&, done](const QString& id, const QString& error) {
                                        added = id;
                                        failure = error;
                                        done();
                                    });
        });
        QVERIFY(added.isEmpty());
        QVERIFY(failure.contains(QStringLiteral("9col-X")));
        QCOMPARE(moduleIds(), before);
    }

    void deletingTheLastModuleBringsThePlaceholderBack()
    {
        QCOMPARE(f.load(), 0);
        const QString first = add(QStringLiteral("1col-T"));
        const QString second = add(QStringLiteral("1col-CFI"));
        // Created after both additions, whose own enableSaveTemplate signals would otherwise be
        // counted.
        QSignalSpy saving(m_operations, &BuilderDocumentOperations::enableSaveTemplate);
        QSignalSpy initial(m_operations, &BuilderDocumentOperations::didMakeSomethingThatRequiresGoingToInitial);
        for (const QString& id : {first, second}) {
            bool deleted = false;
            f.wait([&](auto done) {
                m_operations->deleteModule(id, [&, done](bool ok) {
                    deleted = ok;
                    done();
                });
            });
            QVERIFY(deleted);
            // Only the deletion that empties the message brings the placeholder back and emits
            // enableSaveTemplate, with false. The spy therefore holds 0 entries after the first
            // pass and 1 after the second, while the other signal comes once per deletion.
            const bool last = id == second;
            QCOMPARE(f.js(QStringLiteral("document.getElementById('dragndrop_placeholder') !== null")), QVariant(last));
            QCOMPARE(saving.size(), last ? 1 : 0);
        }
        QCOMPARE(saving.first().first().toBool(), false);
        QCOMPARE(initial.size(), 2);
        QVERIFY(moduleIds().isEmpty());
        // A module gone already is not deleted again.
        bool again = true;
        // The flag starts as true, so the check passes only if the callback answers false.
        f.wait([&](auto done) {
            m_operations->deleteModule(first, [&, done](bool ok) {
                again = ok;
                done();
            });
        });
        QVERIFY(!again);
    }

    void duplicatingAndDeletingLeaveTheFilesAndRowsToTheirQueue_data()
    {
        QTest::addColumn<bool>("modelling");
        QTest::newRow("campaign send") << false;
        QTest::newRow("template") << true;
    }
    // Runs one scenario against two stores: a send keeps its picture and link rows in the
    // fixture's database, while a template counts its pictures through its own repository and
    // queue. Each change is requested while that queue is held, which makes the waiting state
    // observable before the queue is released.
    void duplicatingAndDeletingLeaveTheFilesAndRowsToTheirQueue()
    {
        QFETCH(bool, modelling);
        std::unique_ptr<ModelingData> data;
        QString folder = QFileInfo(f.wizardFile()).absolutePath();
        if (modelling) {
            auto entry = Template::create({f.campaign->accountID(), {}, {}});
            entry->templateId = QStringLiteral("tpl-1");
            data = std::make_unique<ModelingData>(entry, false, false,
                                                  TemplateFileManager::Author{f.campaign->accountID(), {}, {}});
            folder = entry->workFolder();
            m_operations->setModelingData(data.get());
        } else {
            // Only the send gets rows in advance. The checks below compare differences from the
            // starting counts, so the template run needs none.
            CampaignObjectEntity picture;
            picture.setID(kPictureRow);
            picture.setSourceType(1);
            picture.setURI(QStringLiteral("a.png"));
            picture.setSend_ID(f.send->ID().toString());
            QVERIFY(f.database().insertObject(picture));
            CampaignLinkEntity link;
            link.setID(kShopLink);
            link.setKind(3);
            link.setURL(QStringLiteral("https://shop.example/"));
            link.setContent_ID(f.campaign->htmlContentForSend(*f.send)->ID().toString());
            QVERIFY(f.database().insertLink(link));
        }
        // Both files must exist before f.load(), which reads the stored document. The picture's
        // content is just the text "png", enough for checks on names and existence.
        f.writeFile(folder + u'/' + kPicture, "png");
        f.writeFile(f.wizardFile(), pictureAndLinkDocument());
        QCOMPARE(f.load(), 1);
        const QString source = moduleIds().value(0);
        // This must be the queue on which the operations do their work for this store; holding
        // another one would delay nothing.
        const auto queue = modelling ? data->templateObject->repo->databaseQueue() : f.database().databaseQueue();
        const auto objects = [&] {
            return modelling ? data->templateObject->repo->countImage(QString()) : f.database().countObject(QString());
        };
        const qint64 objectsBefore = objects();
        const qint64 linksBefore = f.database().countLink(QString());

        // The document recorded (the builder left) while a change waits for its rows: the
        // recording is the changed document's, in what it gives and in the stored file.
        std::optional<QString> recorded;
        // Clearing the result first keeps an earlier recording from satisfying the next wait. If
        // recording fails, the check leaves only the callback and the result stays unset, so that
        // wait fails as well.
        const auto recordNow = [&] {
            recorded.reset();
            f.view->recordCleanHTML([&](const QString& html, const Error& failure) {
                QVERIFY2(!failure, qPrintable(failure.description()));
                recorded = html;
            });
        };
        const auto storedNow = [&] {
            QFile stored(f.view->documentPath());
            return stored.open(QIODevice::ReadOnly) ? QString::fromUtf8(stored.readAll()) : QString();
        };

        // The copy's files and rows are made on the queue: the page waits for them.
        QString copy = QStringLiteral("unset");
        {
            // The block limits how long the guard and the hold last. The row counts, which this
            // thread asks for itself, are taken only after it ends.
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(queue);
            m_operations->duplicateModule(source, [&](const QString& id) { copy = id; });
            recordNow();
            // Lets the event loop run, so a copy that did not wait for the queue would have time
            // to appear and fail the next two checks.
            QTest::qWait(200);
            QCOMPARE(copy, QStringLiteral("unset"));
            QCOMPARE(moduleIds(), QStringList{source});
            QVERIFY(!held.outwaited());
            held.release();
            QTRY_VERIFY_WITH_TIMEOUT(copy != QStringLiteral("unset") && recorded, 30000);
        }
        QVERIFY(kElementId.match(copy).hasMatch());
        QVERIFY2(recorded->contains(copy), "the recording has the copy");
        QVERIFY2(storedNow().contains(copy), qPrintable(f.view->documentPath()));
        QCOMPARE(moduleIds(), (QStringList{copy, source}));
        // getAttribute() returns the source as written, not resolved to a full address, so it can
        // be compared with a bare file name.
        const QString copied =
            f.js(QStringLiteral("document.getElementById('%1').getElementsByTagName('img')[0].getAttribute('src')")
                     .arg(copy))
                .toString();
        QVERIFY(copied != kPicture && copied.endsWith(QStringLiteral("-a.png")));
        QVERIFY(QFile::exists(folder + u'/' + copied));
        QCOMPARE(objects(), objectsBefore + 1);
        // A template's links have no rows; a send's copied link has its own.
        QCOMPARE(f.database().countLink(QString()), linksBefore + (modelling ? 0 : 1));

        // Deleting the copy takes its files and rows on the queue before the page.
        bool deleted = false;
        // Kept apart from the result, because a refused deletion would look the same as no answer
        // yet.
        bool answered = false;
        {
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(queue);
            m_operations->deleteModule(copy, [&](bool ok) {
                deleted = ok;
                answered = true;
            });
            recordNow();
            QTest::qWait(200);
            QVERIFY(!answered);
            QCOMPARE(moduleIds().size(), 2);
            QVERIFY(!held.outwaited());
            held.release();
            QTRY_VERIFY_WITH_TIMEOUT(answered && recorded, 30000);
        }
        QVERIFY(deleted);
        QVERIFY2(!recorded->contains(copy) && recorded->contains(source), "the recording is without the deleted copy");
        // An unreadable file gives an empty string, which lacks the copy as well; requiring the
        // source module rules that case out.
        const QString stored = storedNow();
        QVERIFY2(!stored.contains(copy) && stored.contains(source), qPrintable(f.view->documentPath()));
        QCOMPARE(moduleIds(), QStringList{source});
        QVERIFY(!QFile::exists(folder + u'/' + copied));
        // The copy had its own file, so deleting it must leave the picture of the source module in
        // place.
        QVERIFY(QFile::exists(folder + u'/' + kPicture));
        QCOMPARE(objects(), objectsBefore);
        QCOMPARE(f.database().countLink(QString()), linksBefore);
        // The operations object outlasts data, which is destroyed when this function returns, so
        // the raw pointer is cleared first.
        m_operations->setModelingData(nullptr);
    }

    void theInsertionBarMarksTheDropPosition()
    {
        const QStringList ids = threeModules();
        // At 0.9 of the first module the position lies in its lower half, so the first module is
        // the upper neighbour and the second the lower one. The bar must stand directly before the
        // second.
        const QJsonObject candidates = f.call(QStringLiteral("builderDragOverAt"), {heightIn(ids[0], 0.9)}).toObject();
        QCOMPARE(candidates.value(QStringLiteral("top")).toString(), ids[0]);
        QCOMPARE(candidates.value(QStringLiteral("bottom")).toString(), ids[1]);
        QCOMPARE(f.js(QStringLiteral("document.getElementById('insertionBar').nextSibling.id")), QVariant(ids[1]));
        f.grabWhenSettled(QStringLiteral("builder_insertion_bar"));
        // The bar never reaches the recorded document.
        Error error;
        QString recorded;
        // No drop has followed, so the bar is still on the page while the document is recorded.
        f.wait([&](auto done) {
            f.view->recordCleanHTML([&, done](const QString& html, const Error& failure) {
                recorded = html;
                // Handed out and checked after the wait, because a check failing in here would
                // return before done() is called.
                error = failure;
                done();
            });
        });
        QVERIFY(!error);
        QVERIFY(!recorded.contains(QStringLiteral("insertionBar")));
    }
};

// The test class is declared in a source file, so its generated meta-object code has to be
// included here, after the class definition.
QTEST_MAIN(BuilderModulesDropTest)
#include "tst_BuilderModulesDrop.moc"
