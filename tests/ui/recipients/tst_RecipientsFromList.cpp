// A campaign's recipients taken from a list: the recipients grid shows the list's columns
// in the order the list's screen shows them, a column the list's column manager added
// (its index counted from 0) last as there, not first.
#include "RecipientsFixture.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "import/ImportRecipientsImportList.h"
#include "lists/ListEntities.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "ui/lists/OpenedListModel.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsResultView.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>

using namespace recipientsfixture;

// Stores a list with its fields and contacts, copies it into a campaign, and compares two orders:
// the one the list's own model gives and the one the grid's header shows.
class tst_RecipientsFromList : public QObject
{
    Q_OBJECT

    Fixture m_fixture;

    // The list's fields as its screen reads them when the list opens.
    static QStringList shownByTheList(const std::shared_ptr<ListMetadata>& list)
    {
        // Goes through the model that the list's screen uses, not through the repository, so the
        // expected order is the one a person sees.
        OpenedListModel opened(list, std::make_shared<ListRepository>(list->getID(), kAccount));
        QSignalSpy loaded(&opened, &OpenedListModel::loaded);
        opened.load();
        // The fields are read only after the loaded signal, which wait() expects through the event
        // loop. On a timeout the empty answer fails the comparison in the test.
        if (!loaded.wait(kWaitMs))
            return {};
        QStringList captions;
        for (const auto& field : opened.contactFields())
            captions << field->Caption();
        return captions;
    }
    // The field columns' titles, in the order the grid shows them.
    static QStringList shownByTheGrid(QTableView* grid)
    {
        QHeaderView* header = grid->horizontalHeader();
        // The last logical column holds the row's buttons and has no field title.
        const int buttons = grid->model()->columnCount() - 1;
        QStringList captions;
        for (int visual = 0; visual < header->count(); ++visual) {
            // Walks the places on screen from left to right and asks which column stands in each.
            // A section moved in the header would thus change the result, which reading the
            // model's columns in turn would miss.
            const int column = header->logicalIndex(visual);
            if (column >= RecipientRowModel::FirstFieldColumn && column < buttons)
                captions << grid->model()->headerData(column, Qt::Horizontal).toString();
        }
        return captions;
    }

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }

    void theGridShowsTheListsColumnsInTheListsOrder()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        // Puts the language back even when a check fails and leaves the test early.
        const auto restore = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        auto list = ListMetadata::createWithAccountID(kAccount);
        QVERIFY(list);
        list->setDisplayName(QStringLiteral("Lecteurs"));
        QVERIFY(list->saveToMetadata());
        ListRepository repository(list->getID(), kAccount);
        // Read from a file (indexes 2, 3, 4), then a column added by the column manager.
        const QList<std::pair<QString, qint64>> fields{{QStringLiteral("Prénom"), 2},
                                                       {QStringLiteral("Nom"), 3},
                                                       {QStringLiteral("Ville"), 4},
                                                       {QStringLiteral("Code postal"), 0}};
        QStringList ids;
        for (const auto& [caption, index] : fields) {
            ListContactFieldEntity field;
            field.setCaption(caption);
            field.setIndex(index);
            QVERIFY(repository.insertContactField(field));
            // Kept in the order of the fields table above, so that position i in ids and in a
            // contact's values means the same field.
            ids << field.ID().toString();
        }
        ListRepository::ContactList contacts;
        for (int i = 0; i < 3; ++i) {
            auto contact = std::make_shared<ListContactEntity>();
            // The address is stored in two parts, local part and domain: the first contact is
            // lecteur0 at exemple.fr.
            contact->setObject(QStringLiteral("lecteur%1").arg(i), ListContactEntity::kLocalPart());
            contact->setObject(QStringLiteral("exemple.fr"), ListContactEntity::kDomain());
            // One value for each field, matched by position; only the postal code differs, from
            // 69000 to 69002.
            const QStringList values{QStringLiteral("Léa"), QStringLiteral("Martin"), QStringLiteral("Lyon"),
                                     QStringLiteral("6900%1").arg(i)};
            for (int field = 0; field < ids.size(); ++field)
                contact->setObject(values.at(field), ids.at(field));
            contacts.append(contact);
        }
        QVERIFY(repository.insertOrReplaceContactBulk(contacts));
        const QStringList listOrder = shownByTheList(list);
        // The list's order is checked against literal captions first. Without this, the grid and
        // the list could agree on a wrong order and the test would still pass.
        QCOMPARE(listOrder, (QStringList{QStringLiteral("Prénom"), QStringLiteral("Nom"), QStringLiteral("Ville"),
                                         QStringLiteral("Code postal")}));

        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        Error error;
        // The copy returns the number of recipients it made, one for each of the 3 contacts.
        QCOMPARE(ImportRecipientsImportList(list, campaign->repository()).copyWholeListIntoCampaign(&error), 3);
        // The view is made after the copy, so it opens on a campaign that already has the list's
        // fields.
        const auto view = m_fixture.resultView(campaign);
        QVERIFY(view);
        view->resize(1024, 768);
        view->reload();
        QCOMPARE(view->includedModel()->rowCount(), 3);
        QCOMPARE(shownByTheGrid(view->includedGrid()), listOrder);
        // The excluded grid is compared too: the order belongs to the campaign's fields, so both
        // grids have to show it.
        QCOMPARE(shownByTheGrid(view->excludedGrid()), listOrder);
        QVERIFY(!grabScreen(view.get(), QStringLiteral("recipients_from_list_fr")).isEmpty());
    }
};

QTEST_MAIN(tst_RecipientsFromList)
#include "tst_RecipientsFromList.moc"
