#pragma once

#include "RecipientRowModel.h"
#include "ui/import/ManualCorrectionPopinController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AddressCorrectionMemory;
class PopinContentController;

// What follows an address typed over another in a recipients grid: the account's
// remembered answers, or the question whether to keep the change as a correction for
// later imports and, from the excluded grid, to give the recipient back to the included
// ones. A cancelled question puts the previous address back. GUI thread only.
class RecipientsAddressCorrection : public QObject, public ManualCorrectionExcludeRecipientsPopinControllerDelegate
{
    Q_OBJECT

public:
    using ShowPopin = std::function<void(const std::shared_ptr<PopinContentController>&)>;
    using Include = std::function<void(const RecipientRowModel::Rows&)>;

    RecipientsAddressCorrection(Include include, QObject* parent = nullptr);

    // Without a memory every change asks. The question shows through the shared popin
    // manager unless told otherwise.
    void setMemory(std::shared_ptr<AddressCorrectionMemory> memory) { m_memory = std::move(memory); }
    void setShowPopin(ShowPopin show) { m_showPopin = std::move(show); }
    // Follows the address changes of a grid.
    void watch(RecipientRowModel* model, bool excludedGrid);

    // The question last shown (tests).
    ManualCorrectionExcludeRecipientsPopinController* popin() const { return m_popin.data(); }

    void didOkManualEmailCorrection(bool saveCorrection, bool includeEmail, bool doNotAskAgain,
                                    const QString& destinationEmail, const QVariant& object) override;
    void cancelManualCorrection() override;
    bool respondsToIncludeSelection() const override { return m_excludedGrid; }
    void includeSelection() override;

private:
    void addressCorrected(RecipientRowModel* model, bool excludedGrid,
                          const std::shared_ptr<BaseRecipientObject>& recipient, const QString& previous,
                          const QString& typed);

    Include m_include;
    std::shared_ptr<AddressCorrectionMemory> m_memory;
    ShowPopin m_showPopin;
    QPointer<ManualCorrectionExcludeRecipientsPopinController> m_popin;
    // The change the question is about.
    QPointer<RecipientRowModel> m_model;
    bool m_excludedGrid = false;
    std::shared_ptr<BaseRecipientObject> m_recipient;
    QString m_previous;
};
