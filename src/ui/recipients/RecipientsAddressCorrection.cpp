/*
 * Decides what happens after an address is replaced in a grid. The model's signal arrives through
 * watch(), and addressCorrected() either applies the remembered answer at once or stores the
 * change in the members and shows a question. The question's callbacks then work from those
 * members, which hold one pending change at a time.
 */
#include "RecipientsAddressCorrection.h"

#include "lists/AddressCorrectionMemory.h"

RecipientsAddressCorrection::RecipientsAddressCorrection(Include include, QObject* parent)
    : QObject(parent)
    , m_include(std::move(include))
    , m_showPopin(&PopinContentSupport::display)
{
}

void RecipientsAddressCorrection::watch(RecipientRowModel* model, bool excludedGrid)
{
    // Answered once the editor has let go of the cell: the answer may move the row.
    connect(
        model, &RecipientRowModel::addressCorrected, this,
        [this, model, excludedGrid](const std::shared_ptr<BaseRecipientObject>& recipient, const QString& previous,
                                    const QString& typed) {
            addressCorrected(model, excludedGrid, recipient, previous, typed);
        },
        Qt::QueuedConnection);
}

void RecipientsAddressCorrection::addressCorrected(RecipientRowModel* model, bool excludedGrid,
                                                   const std::shared_ptr<BaseRecipientObject>& recipient,
                                                   const QString& previous, const QString& typed)
{
    // Without a memory the default step asks, so the direct use of m_memory below is reached only
    // when there is one.
    const AddressCorrectionMemory::ChangedAddressStep step =
        m_memory ? m_memory->stepForChangedAddress(excludedGrid) : AddressCorrectionMemory::ChangedAddressStep();
    if (!step.ask) {
        if (step.record)
            m_memory->record(previous, typed);
        if (step.include && m_include)
            m_include({recipient});
        return;
    }
    if (!m_showPopin)
        return;
    // The pending change is stored before the question shows, because the callbacks and
    // respondsToIncludeSelection() read it.
    m_model = model;
    m_excludedGrid = excludedGrid;
    m_recipient = recipient;
    m_previous = previous;
    auto popin =
        PopinContentController::create<ManualCorrectionExcludeRecipientsPopinController>(excludedGrid, previous, typed);
    popin->setObjectName(QStringLiteral("recipientsManualCorrectionPopin"));
    popin->setDelegate(this);
    m_popin = popin.get();
    m_showPopin(popin);
}

void RecipientsAddressCorrection::didOkManualEmailCorrection(bool saveCorrection, bool includeEmail, bool doNotAskAgain,
                                                             const QString& destinationEmail, const QVariant&)
{
    // Only the answer is recorded here; the recipient is kept for includeSelection().
    if (m_memory)
        m_memory->answer(m_excludedGrid, m_previous, destinationEmail, saveCorrection, includeEmail, doNotAskAgain);
}

void RecipientsAddressCorrection::includeSelection()
{
    // The recipient whose address changed, wherever the selection went meanwhile.
    const auto recipient = std::exchange(m_recipient, nullptr);
    if (m_excludedGrid && recipient && m_include)
        m_include({recipient});
}

void RecipientsAddressCorrection::cancelManualCorrection()
{
    const auto recipient = std::exchange(m_recipient, nullptr);
    // m_model turns null if the grid's model is destroyed while the question is open; the record
    // then keeps the typed address.
    if (m_model && recipient)
        m_model->restoreAddress(recipient, m_previous);
}
