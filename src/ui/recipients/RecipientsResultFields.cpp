// The result view's changes of the recipient fields through the column manager.
#include "RecipientFieldsChange.h"
#include "RecipientsResultView.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "lists/CheckListManager.h"
#include "ui/screen/popins/ChoicePopinController.h"

// Opens the column manager on the campaign's current fields. Refused while m_moving is set,
// because a worker may then be changing the recipients or their fields.
void RecipientsResultView::actionManageColumn()
{
    const auto campaign = m_campaign.lock();
    if (!campaign || m_moving)
        return;
    m_columnManager =
        PopinContentController::create<ColumnManagerGridCampaignPopinController>(campaign->recipientFields());
    m_columnManager->setDelegate(this);
    showPopin(m_columnManager);
}

// Starts the questions at the first removed field with nothing chosen for deletion yet.
// applyFields() is reached even when no field was removed, so that the other changes in the rows
// are applied.
void RecipientsResultView::didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& rows)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    askFieldRemoval(rows, recipientfields::removedFields(*campaign, rows), 0, {});
}

// Goes through the removed fields with one question at a time. Each answer calls the method again
// with next + 1, and the choices made so far travel in the arguments, not in the view. With A
// unused, B used and C unused, A is chosen at once and B is asked about; a yes makes the list A,
// B, and the next call adds C and goes on to applyFields().
void RecipientsResultView::askFieldRemoval(QList<std::shared_ptr<ColumnManagerEntity>> rows,
                                           QList<std::shared_ptr<CampaignRecipientFieldEntity>> removed, int next,
                                           QList<std::shared_ptr<CampaignRecipientFieldEntity>> toDelete)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    // The removed fields the message does not use go at once; each used one waits for
    // the user's answer, in field order.
    while (next < removed.size() && !campaign->isRecipientFieldUsed(*removed.at(next)))
        toDelete.append(removed.at(next++));
    if (next >= removed.size()) {
        m_removeFieldPopin.reset();
        applyFields(rows, toDelete);
        return;
    }
    const auto field = removed.at(next);
    const std::weak_ptr<bool> alive = m_alive;
    const auto answered = [this, alive, rows, removed, next, toDelete, field](ChoicePopinController* popin,
                                                                              bool remove) {
        if (popin)
            popin->close();
        if (alive.expired())
            return;
        // A captured copy is const inside the lambda, so the answer is added to a new list.
        auto chosen = toDelete;
        if (remove)
            chosen.append(field);
        askFieldRemoval(rows, removed, next + 1, chosen);
    };
    // Closing the popin counts as a no: a used field is deleted only on an explicit yes.
    m_removeFieldPopin = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("VmCampRecipients_DeletingColomnWarning")),
        Strings::text(QStringLiteral("VmCampRecipients_DeletingColomnWarningMessage")).arg(field->Caption()),
        Strings::text(QStringLiteral("Yes")), Strings::text(QStringLiteral("No")), QVariant(),
        [answered](ChoicePopinController* popin) { answered(popin, true); },
        [answered](ChoicePopinController* popin) { answered(popin, false); },
        [answered](ChoicePopinController* popin) { answered(popin, false); });
    if (m_removeFieldPopin)
        m_removeFieldPopin->setObjectName(QStringLiteral("recipientsRemoveFieldPopin"));
}

// Plans the change, stores it on a worker, and lets the campaign adopt it on the GUI thread once
// store() has answered. A plan with nothing to write ends before the grids are locked.
void RecipientsResultView::applyFields(const QList<std::shared_ptr<ColumnManagerEntity>>& rows,
                                       const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& toDelete)
{
    const auto campaign = m_campaign.lock();
    if (!campaign || m_moving)
        return;
    // Planned here and then shared as const, so the worker and the later GUI thread step read the
    // same plan without copying or locking it.
    auto change = std::make_shared<const recipientfields::Change>(recipientfields::plan(*campaign, rows, toDelete));
    if (change->writes.isEmpty())
        return;
    // The rows and the message's tags are written on a worker while the grids are
    // covered; the grids take the new columns once it is done.
    m_moving = true;
    setLocked(true);
    const std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<CampaignManager> weak = m_campaign;
    runInBackground([this, alive, weak, change] {
        // Keeps this value if the campaign is gone. The step on the GUI thread then ends without a
        // message, since its own lock() fails too.
        recipientfields::Outcome outcome = recipientfields::Outcome::NotStored;
        if (const auto owner = weak.lock()) {
            CampaignManager::ImportMark writing(*owner);
            outcome = recipientfields::store(*owner, *change);
        }
        runOnMainThreadAsync([this, alive, weak, change, outcome] {
            if (alive.expired())
                return;
            m_moving = false;
            setLocked(false);
            const auto owner = weak.lock();
            if (!owner || outcome == recipientfields::Outcome::Unchanged)
                return;
            // After NotStored nothing is adopted, a message is shown and the grids keep their
            // columns. After Changed the plan is adopted and the grids reload without a message.
            // In the remaining case the fields are stored but the message's tags are not renamed:
            // the plan is adopted, the user is told, and the grids still reload.
            if (outcome != recipientfields::Outcome::NotStored)
                recipientfields::adopt(*owner, *change);
            if (outcome != recipientfields::Outcome::Changed) {
                showFieldsFailure(Strings::text(outcome == recipientfields::Outcome::NotStored
                                                    ? QStringLiteral("UcCampRecipients_FieldsNotStored")
                                                    : QStringLiteral("UcCampRecipients_TagsNotRenamed")));
                if (outcome == recipientfields::Outcome::NotStored)
                    return;
            }
            // The grids take the new columns.
            reload();
        });
    });
}

// Also used by the reset, which passes its own title. The caption is text ready to show, while
// titleKey is a key looked up here.
void RecipientsResultView::showFieldsFailure(const QString& caption, const QString& titleKey)
{
    const auto closing = [](ChoicePopinController* popin) {
        if (popin)
            popin->close();
    };
    m_fieldsFailurePopin = ChoicePopinController::displayWithTitle(Strings::text(titleKey), caption,
                                                                   Strings::text(QStringLiteral("UcContent_MPClose")),
                                                                   QString(), QVariant(), closing, closing, closing);
    if (m_fieldsFailurePopin)
        m_fieldsFailurePopin->setObjectName(QStringLiteral("recipientsFieldsFailurePopin"));
}

// For an analysis that ends after its popin has gone; while the popin is there,
// analyseRecipients() gives it the cause instead.
void RecipientsResultView::showAnalysisFailure()
{
    const auto closing = [](ChoicePopinController* popin) {
        if (popin)
            popin->close();
    };
    m_analysisFailurePopin = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcCampRecipientsAnalyse_Title")),
        Strings::text(QStringLiteral("UcCampRecipientsAnalyse_BlockedListsUnread"))
            .arg(m_analysis->blockedListsCause()),
        Strings::text(QStringLiteral("UcContent_MPClose")), QString(), QVariant(), closing, closing, closing);
}

// --- Genders -------------------------------------------------------------------------

void RecipientsResultView::actionCalculGender()
{
    const auto campaign = m_campaign.lock();
    if (!campaign || m_moving)
        return;
    QList<GenderColumn> columns;
    // A field without an index is passed on with 0.
    for (const auto& field : campaign->recipientFields())
        columns.append({field->ID().toString(), field->Caption(), int(field->Type()), int(field->Kind()),
                        int(field->Index().value_or(0)), false});
    m_genderPopin = PopinContentController::create<GenerateGenderPopinController>();
    m_genderPopin->setColumnFields(columns);
    m_genderPopin->setDelegate(this);
    showPopin(m_genderPopin);
}

// Fills the destination column with genders, creating its field first if the campaign has none
// with that ID. Fields are matched by ID, so a new column whose caption equals an existing one
// still becomes a field of its own. A known field is filled at once; a new one only after its row
// is stored.
void RecipientsResultView::okGenerateGenderSourceColumn(const GenderColumn& source, const GenderColumn& destination,
                                                        const QString& genderMValue, const QString& genderMmeValue,
                                                        const QString& genderMorMmeValue)
{
    const auto campaign = m_campaign.lock();
    if (!campaign || m_moving)
        return;
    const GenderValues values{source.ID, destination.ID, genderMValue, genderMmeValue, genderMorMmeValue};
    const auto& fields = campaign->recipientFields();
    const bool known = std::any_of(fields.cbegin(), fields.cend(),
                                   [&](const auto& field) { return field->ID().toString() == destination.ID; });
    if (known) {
        fillGenders(*campaign, values);
        return;
    }
    auto field = std::make_shared<CampaignRecipientFieldEntity>();
    field->setID(destination.ID);
    field->setCaption(destination.Caption);
    // Genders are texts.
    field->setType(0);
    field->setKind(0);
    // Places the new field after the highest index: 2, 3 and 5 give 6. Without fields the result
    // is 2, and a field without an index counts as 0, which cannot raise it.
    qint64 index = 2;
    for (const auto& each : fields)
        index = std::max(index, each->Index().value_or(0) + 1);
    field->setIndex(index);
    // The new field's row is written on a worker while the grids are covered; the
    // genders fill it once it is stored.
    m_moving = true;
    setLocked(true);
    const std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<CampaignManager> weak = m_campaign;
    runInBackground([this, alive, weak, field, values] {
        bool stored = false;
        if (const auto owner = weak.lock()) {
            CampaignManager::ImportMark writing(*owner);
            const auto repository = owner->repository();
            // Without a repository the field counts as not stored.
            stored = repository && repository->insertRecipientField(*field);
        }
        runOnMainThreadAsync([this, alive, weak, field, values, stored] {
            if (alive.expired())
                return;
            m_moving = false;
            setLocked(false);
            const auto owner = weak.lock();
            if (!owner)
                return;
            // The campaign takes the field only once its row is stored. After a failure no field
            // is added and no gender is written.
            if (!stored) {
                showFieldsFailure(Strings::text(QStringLiteral("UcCampRecipients_FieldsNotStored")));
                return;
            }
            owner->recipientFields().append(field);
            fillGenders(*owner, values);
        });
    });
}

// Writes one of the three gender values into the destination column of the included and excluded
// recipients, replacing what was there. Recipients bound to a send keep their entries, as they do
// in the moves between the lists. Runs on the GUI thread, with the campaign kept alive by the
// caller.
void RecipientsResultView::fillGenders(CampaignManager& campaign, const GenderValues& values)
{
    // The m_firstNames hook, when set, is used in place of the check list. If that list is not
    // available the hash is empty, and each recipient that is not bound gets the unknown value.
    const QHash<QString, QString> firstNames =
        m_firstNames ? m_firstNames() : CheckListManager::instance().firstNames().value_or(QHash<QString, QString>());
    const auto fill = [&](const auto& records) {
        for (const auto& record : records) {
            if (RecipientRowModel::isBound(*record))
                continue;
            // The source text is lowered before the lookup, so the hash must have lower case keys:
            // Marie is looked up as marie. Code 1 gives the male value and 2 the female one. A
            // name that is not found gives an empty code and, like any other code, the unknown
            // value.
            const QString code =
                firstNames.value(record->objectForKeyedSubscript(values.sourceID).toString().toLower());
            record->setObject(code == u"1"   ? values.male
                              : code == u"2" ? values.female
                                             : values.unknown,
                              values.destinationID);
            // Set only on records that were given a value; the bound ones were passed over above.
            record->setUpdate(true);
        }
    };
    fill(campaign.recipientObjects());
    fill(campaign.recipientExcludeObjects());
    campaign.setIsRecipientsChanged(true);
    afterChange();
}
