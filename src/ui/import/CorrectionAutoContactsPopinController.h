#pragma once

#include "CorrectionAutoContactsEntity.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/WeakDelegate.h"

class Button;
class CorrectionAutoContactsTableModel;
class NotificationProgressIndicatorView;
class QCheckBox;
class QLabel;
class QTableView;

// What a screen does with the corrected contacts or recipients.
class CorrectionAutoContactsPopinControllerDelegate
{
public:
    virtual ~CorrectionAutoContactsPopinControllerDelegate() = default;
    // The sources corrected, in grid order: they now hold their new address and the
    // included state; the screen moves them among its included ones.
    virtual void correctionIsApply(const CorrectionSources& corrected) = 0;
};

// The automatic correction of excluded addresses: one ticked proposal per excluded
// contact or recipient whose domain the check list knows as a misspelling. The user
// unticks, edits or sorts the proposals; apply changes the ticked ones in place and
// hands them to the delegate, quit changes nothing and tells nobody.
class CorrectionAutoContactsPopinController : public PopinContentController
{
    Q_OBJECT

public:
    static constexpr int ViewWidth = 560;
    static constexpr int ViewHeight = 400;
    static constexpr int HeaderHeight = 28;

    // The proposals come from the lookup (the shared check list's domains by default).
    explicit CorrectionAutoContactsPopinController(CorrectionSources contacts,
                                                   CorrectionAutoContacts::DomainLookup lookup = {});
    ~CorrectionAutoContactsPopinController() override;

    void setDelegate(WeakDelegate<CorrectionAutoContactsPopinControllerDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }

    CorrectionAutoContactsTableModel* tableModel() const { return m_model; }
    QTableView* tableView() const { return m_tableView; }
    QCheckBox* headerCheckBox() const { return m_headerCheckBox; }
    QLabel* noCorrectionTextField() const { return m_noCorrectionTextField; }
    Button* applyButton() const { return m_applyButton; }
    Button* quitButton() const { return m_quitButton; }

    // The header's box: every row takes its state.
    void gridSelection(bool selected);
    // The apply button's title and state for the ticked rows, and both buttons' places.
    void updateButtons();
    void actionApply();
    void actionQuit();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    void headerClicked(int column);

    CorrectionSources m_contacts;
    CorrectionAutoContacts::DomainLookup m_lookup;
    WeakDelegate<CorrectionAutoContactsPopinControllerDelegate> m_delegate;
    CorrectionAutoContactsTableModel* m_model = nullptr;
    QWidget* m_view = nullptr;
    QTableView* m_tableView = nullptr;
    QCheckBox* m_headerCheckBox = nullptr;
    NotificationProgressIndicatorView* m_progress = nullptr;
    QLabel* m_noCorrectionTextField = nullptr;
    Button* m_applyButton = nullptr;
    Button* m_quitButton = nullptr;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
};
