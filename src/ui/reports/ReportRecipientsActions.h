#pragma once

#include "ReportRecipientsExport.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/screen/popins/ScrollButtonChoicePopinController.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class Navigator;
class Notification;
class QWidget;
struct AccountContext;

// What the recipients actions read of the grid that shows the recipients, on the GUI
// thread when an action starts: a snapshot of the rows shown, so that a filtering or a
// reload meanwhile changes nothing of the file, list or campaign being made.
class ReportRecipientsActionsSource
{
public:
    virtual ~ReportRecipientsActionsSource() = default;
    // The export's rows, chosen columns, links and activity.
    virtual ReportRecipientsExport::Snapshot exportSnapshot() const = 0;
    // The addresses of the rows shown, in shown order.
    virtual QStringList shownAddresses() const = 0;
    // The name proposed in the export's save dialog.
    virtual QString exportFileName() const = 0;
    // Whether the export asks which of the four kinds of link fields it writes; a grid
    // without link fields goes straight to the save dialog.
    virtual bool offersExportKinds() const { return true; }
};

// The three actions a report's recipients tab offers on the recipients in its grid:
// the CSV export in one of four kinds (a kind popin, the save dialog, the file written
// on a worker with its notice), a new list (its name asked, then made and opened above
// the lists screen) and a new campaign (confirmed, then made and opened). The list and
// the campaign are made in one checked transaction off the GUI thread; a failure
// leaves nothing behind and is told. Both reports use it.
class ReportRecipientsActions : public QObject,
                                public ScrollButtonChoicePopinControllerDelegate,
                                public EditNamePopinDelegate
{
    Q_OBJECT

public:
    // The navigator is asked for when needed (the report's may come later).
    using NavigatorReader = std::function<Navigator*()>;

    ReportRecipientsActions(const ReportRecipientsActionsSource& source, NavigatorReader navigator,
                            std::shared_ptr<const AccountContext> context, QObject* parent = nullptr);
    ~ReportRecipientsActions() override;

    // Whether the application can show a made list or campaign (the controls stay
    // hidden otherwise).
    bool canCreateList() const;
    bool canCreateCampaign() const;
    // An action is under way: the controls wait.
    bool isBusy() const { return m_exporting || m_creating || m_readingNames; }

    // The export: the kind popin (when the source offers kinds), then the dialog, then
    // the file.
    void ActionExport();
    void exportToPath(int kind, const QString& path);
    // 1 written, 3 failed; 0 before any export.
    int lastExportKind() const { return m_lastExportKind; }
    std::shared_ptr<Notification> exportTask() const { return m_exportTask; }

    // The new list: the names taken read on a worker, its name asked, then made.
    void ActionCreateList();
    void createListNamed(const QString& name);
    // The new campaign: confirmed, then made.
    void ActionCreateCampaign();
    void createCampaign();

    // The popin shown last, for the tests.
    std::shared_ptr<PopinContentController> lastPopin() const { return m_lastPopin.lock(); }

    // ScrollButtonChoicePopinControllerDelegate, EditNamePopinDelegate.
    void choiceOk(ScrollButtonChoicePopinController* popin) override;
    void choiceCancel(ScrollButtonChoicePopinController*) override {}
    void choseYes(EditNamePopinController* popin) override;
    void choseNo(EditNamePopinController*) override {}

signals:
    void busyChanged(bool busy);
    void exportEnded(bool written);
    // The made list's identifier, or empty when it failed.
    void listCreated(const QString& listID);
    // The made campaign's identifier, or empty when it failed.
    void campaignCreated(const QString& campaignID);

private:
    void chooseExportPath(int kind);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);
    void tell(const QString& messageKey);
    void setCreating(bool creating);
    void askListName(const QStringList& takenNames);
    QWidget* dialogParent() const;

    const ReportRecipientsActionsSource& m_source;
    NavigatorReader m_navigator;
    std::shared_ptr<const AccountContext> m_context;
    bool m_exporting = false;
    bool m_creating = false;
    bool m_readingNames = false;
    int m_lastExportKind = 0;
    std::shared_ptr<Notification> m_exportTask;
    std::weak_ptr<PopinContentController> m_lastPopin;
};
