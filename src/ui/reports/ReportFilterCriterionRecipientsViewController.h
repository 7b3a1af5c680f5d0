#pragma once

#include "ReportFilterChoices.h"
#include "ui/widgets/ScrollButton.h"

#include <QWidget>

#include <memory>

class ActivityGlobalFilterStatCriterionEntity;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportFilterCriterionRecipientsViewController;

// What a criterion row tells the panel that holds it.
class ReportFilterCriterionRecipientsViewControllerDelegate
{
public:
    virtual ~ReportFilterCriterionRecipientsViewControllerDelegate() = default;
    virtual void removeCriterion(ReportFilterCriterionRecipientsViewController* editor) = 0;
    // Any change of the row: And/Or, a menu choice, an edit of a text.
    virtual void newValueInCriterion() = 0;
};

// One recipients criterion of a report: And/Or, the kind, then the comparison or the
// operand to choose (links, link kinds and categories, campaigns, lists, countries and
// their regions), and the typed operands. It edits one criterion row and writes its
// controls into it when asked (saveCriterion). Serves the campaign and the global report:
// what it offers comes from the report's choices.
class ReportFilterCriterionRecipientsViewController : public QWidget, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 40;
    using Criterion = std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>;

    explicit ReportFilterCriterionRecipientsViewController(ReportFilterChoices choices, QWidget* parent = nullptr);
    ~ReportFilterCriterionRecipientsViewController() override;

    // An existing criterion (saved, or handed over by another tab): the controls take
    // their values from it at set-up.
    void setFilterStatCriterionEntity(Criterion criterion);
    // Builds the menus and fields; once, after the choices and the criterion are given.
    void setUp();
    // The row's position: NumOrder; position 0 hides And and Or for good.
    void setIndex(int index);
    // Writes the controls into the criterion and returns it (the same object each time).
    Criterion saveCriterion();
    Criterion criterion() const { return m_criterion; }

    ReportFilterCriterionRecipientsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ReportFilterCriterionRecipientsViewControllerDelegate* delegate) { m_delegate = delegate; }
    const ReportFilterChoices& choices() const { return m_choices; }

    // The kind codes the kind menu offers, in order.
    QList<qint64> offeredKinds() const;
    // The caption key of a kind ("StatFilterTypeEnum_…"); empty for an unknown code.
    static QString kindCaptionKey(qint64 kind);

    void actionSwitchAndOr(QPushButton* sender);
    void actionRemove();
    void selectedItem(ScrollButton* button) override;
    void refreshContent();

    QPushButton* andButton() const { return m_andButton; }
    QPushButton* orButton() const { return m_orButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    ScrollButton* kindScrollButton() const { return m_kindMenu; }
    ScrollButton* primaryOperationScrollButton() const { return m_operationMenu; }
    ScrollButton* statesScrollButton() const { return m_statesMenu; }
    QLabel* fromTextField() const { return m_fromLabel; }
    QLabel* andTextField() const { return m_andLabel; }
    QLineEdit* primaryOperandTextField() const { return m_primaryField; }
    QLineEdit* secondaryOperandTextField() const { return m_secondaryField; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item
    {
        QVariant key;
        QString caption;
    };
    qint64 kind() const;
    // The items' captions and keys, in order; answers the keys.
    static QVariantList fillMenu(ScrollButton* menu, const QList<Item>& items);
    QList<Item> titlesForPrimaryOperation();
    void initPrimaryOperation(bool restoring);
    void updateKind();
    void updateStatesWithCountryCode(const QString& countryCode);
    void criterionIsUpdating();
    bool hasCampaignChoice() const { return m_choices.campaignNames.size() >= 2; }

    ReportFilterChoices m_choices;
    Criterion m_criterion;
    bool m_needInitData = false;
    bool m_isFirstCriterion = false;
    // A restored criterion whose stored choice is not offered any more keeps it until
    // the user picks another.
    bool m_keepStoredChoice = false;
    ReportFilterCriterionRecipientsViewControllerDelegate* m_delegate = nullptr;

    QPushButton* m_andButton = nullptr;
    QPushButton* m_orButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    ScrollButton* m_kindMenu = nullptr;
    ScrollButton* m_operationMenu = nullptr;
    ScrollButton* m_statesMenu = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_andLabel = nullptr;
    QLineEdit* m_primaryField = nullptr;
    QLineEdit* m_secondaryField = nullptr;
};
