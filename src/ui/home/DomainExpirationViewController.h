#pragma once

#include "DomainExpiration.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QTimeZone>

#include <memory>

struct AccountContext;
class Navigator;
class PointingHandCursorButton;
class QLabel;

// The notice of a bought sending domain near or past its end: its name, end date and
// the days left or passed, with a button to the sending-domain settings where it is
// renewed (hidden until they exist). Account administrators are not told to ask one.
class DomainExpirationViewController : public PopinContentController
{
    Q_OBJECT

public:
    DomainExpirationViewController(DomainExpiration::Notice notice, bool isAdmin, QTimeZone zone, Navigator* navigator);

    // One popin per notice of the account's bought domains, in the account's order,
    // shown over the main window; answers them.
    static QList<std::shared_ptr<DomainExpirationViewController>> checkExpiredDomains(Navigator& navigator,
                                                                                      const AccountContext& context,
                                                                                      const QDateTime& now);

    const DomainExpiration::Notice& notice() const { return m_notice; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* stateLabel() const { return m_state; }
    QLabel* daysLabel() const { return m_days; }
    QLabel* notAdminText() const { return m_notAdmin; }
    PointingHandCursorButton* renewButton() const { return m_renew; }
    PointingHandCursorButton* closeButton() const { return m_close; }

    // Opens the sending-domain settings, then closes.
    void actionRenew();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    DomainExpiration::Notice m_notice;
    bool m_isAdmin;
    QTimeZone m_zone;
    Navigator* m_navigator;
    QLabel* m_name = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_days = nullptr;
    QLabel* m_notAdmin = nullptr;
    PointingHandCursorButton* m_close = nullptr;
    PointingHandCursorButton* m_renew = nullptr;
};
