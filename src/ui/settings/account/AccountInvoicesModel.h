#pragma once

#include "shop/InvoiceRecords.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimeZone>

#include <memory>

struct AccountContext;

// The invoices page without its views: the years the account may ask for, the year
// asked, the rows shown and whether they come from the invoices file because the
// service did not answer. Each answer replaces the rows when it comes, so the last
// answer wins. Main thread only.
class AccountInvoicesModel : public QObject
{
    Q_OBJECT

public:
    struct Row
    {
        QString uid;
        QString date;
        QString paymentMeans;
        QString amount;
        QString url;
    };

    explicit AccountInvoicesModel(std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~AccountInvoicesModel() override;

    // From the year of the account's creation (of `now` without one) to the year of
    // `now`, newest first, in the local time zone.
    static QList<int> yearsOf(const QDateTime& creation, const QDateTime& now);
    QList<int> years(const QDateTime& now) const;

    // Asks the service for the year; the rows follow when it answers.
    void requestYear(int year);

    bool isLoading() const { return m_pending > 0; }
    bool isOffline() const { return m_offline; }
    const QList<Row>& rows() const { return m_rows; }
    // The interface time zone of the account's settings (the machine's without one).
    QTimeZone interfaceZone() const;
    // The payment means the service wrote, in the interface's language when known.
    static QString paymentText(const QString& means);

signals:
    void loadingChanged(bool loading);
    void rowsChanged();

private:
    void show(const QList<InvoiceItem>& items, bool offline);

    std::shared_ptr<const AccountContext> m_context;
    QList<Row> m_rows;
    int m_pending = 0;
    bool m_offline = false;
};
