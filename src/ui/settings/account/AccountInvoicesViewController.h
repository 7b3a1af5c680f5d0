#pragma once

#include "ui/screen/Screen.h"
#include "ui/widgets/ScrollButton.h"

#include <memory>

struct AccountContext;
class AccountInvoicesModel;
class PointingHandCursorButton;
class QLabel;
class QTableWidget;
class SpinnerView;

// The account tab's invoices page: a year list (the account's years, newest first, the
// current one chosen) and the table of that year's invoices (order number, date in the
// interface time zone, payment, amount, and a button that opens the invoice's document
// in the browser). Picking a year asks the service; while it answers the table hides
// behind a spinner. Without the service the account's stored rows of the year show,
// with a line saying the page is offline. Main thread only.
class AccountInvoicesViewController : public Screen, public ScrollButtonDelegate
{
    Q_OBJECT

public:
    AccountInvoicesViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~AccountInvoicesViewController() override;

    QString title() const override;
    // Each showing lists the years again with the current one chosen and asks for its
    // invoices: an order just paid is listed without a pick of the year already shown.
    void viewDidAppear() override;
    // The account's record was read again (after a purchase): the chosen year is asked
    // again.
    void refreshData() override;

    AccountInvoicesModel& model() const { return *m_model; }
    ScrollButton* yearsListButton() const { return m_years; }
    QTableWidget* invoicesTable() const { return m_table; }
    QLabel* offlineText() const { return m_offline; }
    SpinnerView* progressIndicator() const { return m_spinner; }
    // The open button of a row; none beyond the rows.
    PointingHandCursorButton* openButton(int row) const;

    void requestInvoicesForYear(int year);
    void openInvoice(int row);

    // ScrollButtonDelegate
    void selectedItem(ScrollButton* button) override;

protected:
    QWidget* loadView() override;

private:
    void configureYearsList();
    void showRows();
    void showLoading(bool loading);

    std::shared_ptr<const AccountContext> m_context;
    std::unique_ptr<AccountInvoicesModel> m_model;
    ScrollButton* m_years = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_offline = nullptr;
    SpinnerView* m_spinner = nullptr;
};
