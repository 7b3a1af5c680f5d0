#pragma once

#include "ListsListTableView.h"
#include "ui/import/CorrectionAutoContactsPopinController.h"
#include "ui/import/CorrectionQuestionPopinController.h"
#include "ui/import/GenerateGenderPopinController.h"
#include "ui/import/ManualCorrectionPopinController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ListFilterCriterionEntity;
class ListRepository;
class PopinContentController;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The contacts of an opened list in two grids, one shown at a time: the include grid
// and the exclude grid, chosen by a pair of switch buttons that carry their counts; a
// search field with previous and next buttons walks the shown grid's cells. Searches run
// on a worker over a copy of the rows; the latest one wins. The toolbar also offers the
// automatic correction of the excluded addresses and the generation of genders; an
// address typed over another in either grid asks what to do with the change.
class ListsListViewController : public QWidget,
                                public ListsListTableViewDelegate,
                                public ManualCorrectionEmailContactPopinControllerDelegate,
                                public CorrectListPopinControllerDelegate,
                                public CorrectionAutoContactsPopinControllerDelegate,
                                public GenerateGenderPopinControllerDelegate
{
    Q_OBJECT

public:
    using Contacts = ListsListTableModel::Contacts;
    using Criteria = QList<std::shared_ptr<ListFilterCriterionEntity>>;
    using ShowPopin = std::function<void(const std::shared_ptr<PopinContentController>&)>;

    ListsListViewController(std::shared_ptr<ListRepository> repository, ShowPopin showPopin, QWidget* parent = nullptr);
    ~ListsListViewController() override;

    ListsListTableView* includeTableView() const { return m_include; }
    ListsListTableView* excludeTableView() const { return m_exclude; }
    ListsListTableView* currentTableView() const;
    ListsListTableModel* includeModel() const { return m_include->gridModel(); }
    ListsListTableModel* excludeModel() const { return m_exclude->gridModel(); }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* correctEmailButton() const { return m_correctEmailButton; }
    QPushButton* generateGenderButton() const { return m_generateGenderButton; }
    // Stores the account's choice to be offered the correction no more.
    void setDontAskAgainForCorrection(std::function<void()> store) { m_dontAskAgainForCorrection = std::move(store); }
    // The first names the genders are told from (the shared check list by default).
    void setFirstNames(std::function<QHash<QString, QString>()> firstNames) { m_firstNames = std::move(firstNames); }
    // The domains the corrections come from (the shared check list by default).
    void setDomainLookup(CorrectionAutoContacts::DomainLookup lookup) { m_domainLookup = std::move(lookup); }

    // The list's fields and contacts, once read.
    void setContacts(const ListsListTableModel::Fields& fields, const Contacts& contacts);
    // Both grids show what the criteria select.
    void updateCriterions(const Criteria& criteria);

    void openIncludeTableView();
    void openExcludeTableView();
    // The search of the shown grid: from the top, next and previous hit.
    void research(const QString& text);
    void researchNext();
    void researchPrevious();
    bool isSearching() const { return m_searching > 0; }

    // ListsListTableViewDelegate.
    void confirmDeleteContact(ListsListTableView* grid, const ListsListTableModel::Contact& contact) override;

    // The correction question, then the proposals over the exclude grid's contacts.
    void actionCorrectEmail();
    void actionGenerateGender();

    // ManualCorrectionEmailContactPopinControllerDelegate.
    void didOkManualEmailCorrection(bool saveCorrection, bool includeEmail, bool doNotAskAgain,
                                    const QString& destinationEmail, const QVariant& object) override;
    void didCancelManualEmailCorrection() override;
    // CorrectListPopinControllerDelegate.
    void didOkCorrection() override;
    void didCancelCorrection() override {}
    void dontAskAgainForCorrection() override;
    // CorrectionAutoContactsPopinControllerDelegate.
    void correctionIsApply(const CorrectionSources& corrected) override;
    // GenerateGenderPopinControllerDelegate.
    void okGenerateGenderSourceColumn(const GenderColumn& source, const GenderColumn& destination,
                                      const QString& genderMValue, const QString& genderMmeValue,
                                      const QString& genderMorMmeValue) override;
    void cancelGenerateGender() override {}

signals:
    // A search request was answered and shown.
    void researchFinished(bool found);

private:
    enum class SearchStep
    {
        Top,
        Next,
        Previous
    };
    void runResearch(SearchStep step);
    void updateSwitchTableViewButton();
    void askManualCorrection(ListsListTableModel* grid, bool includeMode, const QString& sourceEmail,
                             const QString& destinationEmail, const ListsListTableModel::Contact& contact);

    std::shared_ptr<ListRepository> m_repository;
    ShowPopin m_showPopin;
    std::function<void()> m_dontAskAgainForCorrection;
    std::function<QHash<QString, QString>()> m_firstNames;
    CorrectionAutoContacts::DomainLookup m_domainLookup;
    // The grid and contact of the address change being asked about.
    QPointer<ListsListTableModel> m_correctionGrid;
    ListsListTableModel::Contact m_correctionContact;
    QPushButton* m_correctEmailButton = nullptr;
    QPushButton* m_generateGenderButton = nullptr;
    QPointer<QPushButton> m_includeButton;
    QPointer<QPushButton> m_excludeButton;
    QPointer<QLineEdit> m_search;
    QPointer<QPushButton> m_previous;
    QPointer<QPushButton> m_next;
    QPointer<QStackedWidget> m_stack;
    ListsListTableView* m_include = nullptr;
    ListsListTableView* m_exclude = nullptr;
    quint64 m_searchGeneration = 0;
    int m_searching = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
