#pragma once

#include "ui/screen/Screen.h"

#include <QList>
#include <QStringList>

#include <memory>

class ActivityGlobalFilterStatCriterionEntity;

// The base of every tab of the statistics reports, and the screen of the reports level
// of the breadcrumb. A tab redraws itself from its report's figures when told to
// (refreshScreen), shows its loading state, and lights its refresh button when new
// activity arrived.
class ReportViewController : public Screen
{
    Q_OBJECT

public:
    using Criteria = QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>>;

    explicit ReportViewController(QObject* parent = nullptr);
    explicit ReportViewController(Navigator& navigator, QObject* parent = nullptr);

    // The caption of the reports level.
    QString title() const override;
    int breadcrumbSectionKey() const override;

    // Redraws from the report's figures; the base has nothing to draw.
    virtual void refreshScreen() {}
    // Shows or hides the tab's loading state.
    virtual void viewLoading(bool /*loading*/) {}
    // Lights (true) or turns off the tab's refresh button.
    virtual void setCouldRefresh(bool /*couldRefresh*/) {}
    // Criteria handed over by another tab (the recipients tabs use them).
    virtual void useCritrerions(const Criteria& /*criteria*/) {}
};
