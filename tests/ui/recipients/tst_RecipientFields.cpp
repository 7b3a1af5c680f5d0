// The recipient fields changed through the result view's column manager, on a real
// campaign database: removals (asked first when the message uses the field), new
// captions (the message's tags follow), types, new fields, and a change the database
// refuses, which changes nothing.
#include "InAnEvent.h"
#include "RecipientsFixture.h"
#include "ScreenGrab.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Strings.h"
#include "ui/import/GenerateGenderPopinController.h"
#include "ui/kit/Button.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <QComboBox>
#include <QLineEdit>

using namespace recipientsfixture;

namespace {

using Rows = QList<std::shared_ptr<ColumnManagerEntity>>;

// The rows the column manager would hand back for the campaign's fields as they are.
Rows rowsOf(CampaignManager& campaign)
{
    Rows rows;
    for (const auto& field : campaign.recipientFields()) {
        auto row = ColumnManagerGridCampaignEntity::createEntity();
        row->guid = field->ID().toString();
        row->name = field->Caption();
        row->type = field->Type();
        rows.append(row);
    }
    return rows;
}

QStringList storedCaptions(CampaignManager& campaign)
{
    QStringList captions;
    for (const auto& field : campaign.repository()->recipientFields())
        captions << field->Caption();
    return captions;
}

QStringList columnTitles(RecipientRowModel* model)
{
    QStringList titles;
    for (int column = RecipientRowModel::FirstFieldColumn; column < model->buttonsColumn(); ++column)
        titles << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return titles;
}

} // namespace

class tst_RecipientFields : public QObject
{
    Q_OBJECT

private:
    Fixture m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    std::unique_ptr<RecipientsResultView> m_view;

    // A campaign with a "city" field that the subject uses and an unused "zip" field.
    bool open()
    {
        m_campaign = m_fixture.openCampaign({3, 0, 1, true});
        if (!m_campaign)
            return false;
        if (!Fixture::giveSendA(*m_campaign, QStringLiteral("News for ((city))")))
            return false;
        CampaignRecipientFieldEntity zip;
        zip.setCaption(QStringLiteral("zip"));
        zip.setIndex(3);
        if (!m_campaign->repository()->insertRecipientField(zip))
            return false;
        m_view = m_fixture.resultView(m_campaign);
        return m_view != nullptr;
    }

    // The column manager's OK with those rows, handed over from an event as its click
    // does, and the change written.
    void okColumnManager(const Rows& rows)
    {
        QVERIFY(runInAnEvent([&] { m_view->didOkColumnManager(rows); }));
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->isLocked(), 20000);
    }

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        m_view.reset();
        m_campaign.reset();
        m_fixture.tearDown();
    }

    void aRemovedFieldGoesAskedFirstWhenTheMessageUsesIt_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void aRemovedFieldGoesAskedFirstWhenTheMessageUsesIt()
    {
        QFETCH(bool, yes);
        QVERIFY(open());
        QCOMPARE(columnTitles(m_view->includedModel()), (QStringList{QStringLiteral("city"), QStringLiteral("zip")}));
        // Both removed: the unused one needs no answer, the used one asks.
        QVERIFY(runInAnEvent([&] { m_view->didOkColumnManager({}); }));
        QVERIFY(m_view->removeFieldPopin());
        QCOMPARE(
            m_view->removeFieldPopin()->caption(),
            Strings::text(QStringLiteral("VmCampRecipients_DeletingColomnWarningMessage")).arg(QStringLiteral("city")));
        QCOMPARE(storedCaptions(*m_campaign).size(), 2);
        QVERIFY(runInAnEvent([&] {
            if (yes)
                m_view->removeFieldPopin()->ok();
            else
                m_view->removeFieldPopin()->cancel();
        }));
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->isLocked(), 20000);
        const QStringList left = yes ? QStringList() : QStringList{QStringLiteral("city")};
        QCOMPARE(storedCaptions(*m_campaign), left);
        QCOMPARE(columnTitles(m_view->includedModel()), left);
        QCOMPARE(columnTitles(m_view->excludedModel()), left);
        QCOMPARE(m_campaign->recipientFields().size(), left.size());
    }

    void aNewCaptionRewritesTheTagsOfAUsedFieldOnly()
    {
        QVERIFY(open());
        const QString sendID = m_campaign->sendA()->ID().toString();
        QVERIFY(m_campaign->saveContent(QStringLiteral("Hello ((city)) and ((zip))"), sendID, 0, 0));
        Rows rows = rowsOf(*m_campaign);
        rows[0]->name = QStringLiteral("town");
        rows[1]->name = QStringLiteral("postcode");
        okColumnManager(rows);
        QVERIFY(!m_view->fieldsFailurePopin());
        QCOMPARE(storedCaptions(*m_campaign), (QStringList{QStringLiteral("town"), QStringLiteral("postcode")}));
        QCOMPARE(columnTitles(m_view->includedModel()),
                 (QStringList{QStringLiteral("town"), QStringLiteral("postcode")}));
        QCOMPARE(m_campaign->sendConfigurationA()->Subject(), QStringLiteral("News for ((town))"));
        QCOMPARE(m_campaign->textContentForSendId(sendID).value_or(QString()),
                 QStringLiteral("Hello ((town)) and ((postcode))"));
    }

    void typesAndNewFieldsAreWrittenAndNothingChangedWritesNothing()
    {
        QVERIFY(open());
        Rows rows = rowsOf(*m_campaign);
        okColumnManager(rows);
        QCOMPARE(storedCaptions(*m_campaign).size(), 2);

        rows[1]->type = 1;
        auto added = ColumnManagerGridCampaignEntity::createEntity();
        added->name = QStringLiteral("age");
        added->type = 1;
        rows.append(added);
        okColumnManager(rows);
        const auto stored = m_campaign->repository()->recipientFields();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.at(1)->Type(), 1);
        QCOMPARE(stored.at(2)->ID().toString(), added->guid);
        QCOMPARE(columnTitles(m_view->includedModel()),
                 (QStringList{QStringLiteral("city"), QStringLiteral("zip"), QStringLiteral("age")}));
        // The new field's column is there for the recipients' values.
        const auto recipient = m_campaign->recipientObjects().first();
        recipient->setObject(QStringLiteral("42"), added->guid);
        recipient->setUpdate(true);
        Error error;
        QVERIFY(m_campaign->saveWithProgress({}, &error));
    }

    void aChangeTheDatabaseRefusesChangesNothing()
    {
        QVERIFY(open());
        Rows rows = rowsOf(*m_campaign);
        rows.removeLast(); // zip, unused: removed without a question
        rows[0]->name = QStringLiteral("town");
        // A new field whose column cannot be added: the recipient tables have one by that name.
        auto clash = ColumnManagerGridCampaignEntity::createEntity();
        clash->guid = QStringLiteral("LocalPart");
        clash->name = QStringLiteral("clash");
        rows.append(clash);
        okColumnManager(rows);
        QVERIFY(m_view->fieldsFailurePopin());
        QCOMPARE(m_view->fieldsFailurePopin()->caption(),
                 Strings::text(QStringLiteral("UcCampRecipients_FieldsNotStored")));
        QCOMPARE(storedCaptions(*m_campaign), (QStringList{QStringLiteral("city"), QStringLiteral("zip")}));
        QCOMPARE(m_campaign->recipientFields().size(), 2);
        QCOMPARE(m_campaign->sendConfigurationA()->Subject(), QStringLiteral("News for ((city))"));
        QCOMPARE(columnTitles(m_view->includedModel()), (QStringList{QStringLiteral("city"), QStringLiteral("zip")}));
    }

    // The genders asked for in the popin, its OK clicked: a new field is stored on a
    // worker, then filled in both grids; a second run into that field adds none.
    void gendersFillAnExistingFieldOrANewOne()
    {
        QVERIFY(open());
        m_view->setFirstNames([] {
            return QHash<QString, QString>{{QStringLiteral("anne"), QStringLiteral("2")},
                                           {QStringLiteral("paul"), QStringLiteral("1")}};
        });
        m_view->setShowPopin([](const std::shared_ptr<PopinContentController>&) {});
        const QStringList names{QStringLiteral("Anne"), QStringLiteral("PAUL"), QStringLiteral("Camille")};
        for (int i = 0; i < names.size(); ++i)
            m_campaign->recipientObjects().at(i)->setObject(names.at(i), m_fixture.cityFieldID);
        const auto gendersOf = [&](const QString& id) {
            QStringList values;
            for (const auto& recipient : m_campaign->recipientObjects())
                values << recipient->objectForKeyedSubscript(id).toString();
            return values;
        };
        // The popin's choices, its OK clicked: the city holds the first names.
        const auto generate = [&](int destination, const QStringList& values) {
            m_view->actionCalculGender();
            GenerateGenderPopinController* popin = m_view->genderPopin();
            QVERIFY(popin);
            popin->view()->show();
            popin->firstNameScrollButton()->setCurrentIndex(popin->firstNameScrollButton()->findData(0));
            popin->genderScrollButton()->setCurrentIndex(popin->genderScrollButton()->findData(destination));
            popin->mValue()->setText(values.at(0));
            popin->mmeValue()->setText(values.at(1));
            popin->morMmeValue()->setText(values.at(2));
            QVERIFY(popin->okButton()->isEnabled());
            QTest::mouseClick(popin->okButton(), Qt::LeftButton);
        };

        // Into a new field (after city and zip): one more column in both grids, stored
        // with the campaign.
        generate(2, {QStringLiteral("Mr"), QStringLiteral("Ms"), QStringLiteral("Mx")});
        QTRY_COMPARE_WITH_TIMEOUT(m_campaign->recipientFields().size(), 3, 20000);
        QVERIFY(!m_view->isLocked());
        const QString created = m_campaign->recipientFields().last()->ID().toString();
        QCOMPARE(m_campaign->recipientFields().last()->Caption(),
                 Strings::text(QStringLiteral("UcCampRecipientsGender_NewColumn")));
        QCOMPARE(gendersOf(created), (QStringList{QStringLiteral("Ms"), QStringLiteral("Mr"), QStringLiteral("Mx")}));
        QCOMPARE(storedCaptions(*m_campaign).size(), 3);
        QCOMPARE(columnTitles(m_view->includedModel()).size(), 3);
        QCOMPARE(columnTitles(m_view->excludedModel()).size(), 3);
        QVERIFY(!grabScreen(m_view.get(), QStringLiteral("recipients_gender_column")).isEmpty());

        // Into the same field again: no field added.
        generate(2, {QStringLiteral("M."), QStringLiteral("Mme"), QStringLiteral("M. ou Mme")});
        QCOMPARE(gendersOf(created).first(), QStringLiteral("Mme"));
        QCOMPARE(storedCaptions(*m_campaign).size(), 3);
        Error error;
        QVERIFY(m_campaign->saveWithProgress({}, &error));
    }

    // A new gender field the database refuses is said, and nothing is filled.
    void aGenderFieldTheDatabaseRefusesIsSaid()
    {
        QVERIFY(open());
        m_view->setShowPopin([](const std::shared_ptr<PopinContentController>&) {});
        // The recipient field rows can no longer be written.
        QVERIFY(m_campaign->repository()->executeInOneTransaction(
            {{QStringLiteral("CREATE TRIGGER refuseFields BEFORE INSERT ON RecipientField "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              {}}}));
        m_view->actionCalculGender();
        GenerateGenderPopinController* popin = m_view->genderPopin();
        QVERIFY(popin);
        popin->view()->show();
        popin->genderScrollButton()->setCurrentIndex(popin->genderScrollButton()->findData(2));
        popin->mValue()->setText(QStringLiteral("Mr"));
        popin->mmeValue()->setText(QStringLiteral("Ms"));
        QTest::mouseClick(popin->okButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->fieldsFailurePopin(), 20000);
        QCOMPARE(m_view->fieldsFailurePopin()->caption(),
                 Strings::text(QStringLiteral("UcCampRecipients_FieldsNotStored")));
        QVERIFY(!m_view->isLocked());
        QCOMPARE(m_campaign->recipientFields().size(), 2);
        QVERIFY(m_campaign->repository()->executeInOneTransaction({{QStringLiteral("DROP TRIGGER refuseFields"), {}}}));
    }
};

QTEST_MAIN(tst_RecipientFields)
#include "tst_RecipientFields.moc"
