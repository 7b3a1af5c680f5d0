#pragma once

#include "ui/screen/Screen.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QList>
#include <memory>

struct AccountContext;
struct License;
class ActivatedButton;
class LinkTextView;
class PointingHandCursorButton;
class QLabel;
class QScrollArea;
class SharingInviteUserPopinController;
class StyledLabel;

// The settings' users tab: how sharing works (with a link to the service's page), the
// account's display name with a link that changes it, an invite button and a link to
// add users to the paid cloud offer, and the people the account is shared with, each
// pending (invitation not accepted yet) or active. The list is read when the tab is
// made; a rename shows the new name once the account records were refreshed. Main
// thread only.
class SharingViewController : public Screen, public EditNamePopinDelegate
{
    Q_OBJECT

public:
    SharingViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context);
    ~SharingViewController() override;

    QString title() const override;

    // The guest's line: "<first> <last> (<user name>)".
    static QString guestName(const License& guest);
    // The state text of a guest: pending (0), active (1), nothing otherwise.
    static QString stateText(qint64 state);

    StyledLabel* displayNameLine() const { return m_displayName; }
    PointingHandCursorButton* renameLink() const { return m_renameLink; }
    ActivatedButton* inviteButton() const { return m_invite; }
    PointingHandCursorButton* addUsersLink() const { return m_addUsers; }
    int guestCount() const { return int(m_guestRows.size()); }
    QWidget* guestRow(int row) const { return m_guestRows.value(row); }
    std::shared_ptr<EditNamePopinController> renamePopin() const { return m_editName; }
    std::shared_ptr<SharingInviteUserPopinController> invitePopin() const { return m_invitePopin; }

    // The links' actions: 0 the rename popin, 1 the cloud offer's add-users window.
    void textOnClick(int link);
    void buttonOnClick();
    void setName(const QString& name);

    // EditNamePopinDelegate
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController*) override {}

protected:
    QWidget* loadView() override;

private:
    void initializeInvitedUsers(QWidget* list);
    void invite(SharingInviteUserPopinController* popin);

    std::shared_ptr<const AccountContext> m_context;
    StyledLabel* m_displayName = nullptr;
    PointingHandCursorButton* m_renameLink = nullptr;
    ActivatedButton* m_invite = nullptr;
    PointingHandCursorButton* m_addUsers = nullptr;
    QList<QWidget*> m_guestRows;
    std::shared_ptr<EditNamePopinController> m_editName;
    std::shared_ptr<SharingInviteUserPopinController> m_invitePopin;
};
