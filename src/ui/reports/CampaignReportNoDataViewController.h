#pragma once

#include "ReportViewController.h"

class QLabel;

// The tab a campaign report shows when a tab has nothing to show: a message, and the
// error line when the campaign's statistics could not be read.
class CampaignReportNoDataViewController : public ReportViewController
{
    Q_OBJECT

public:
    explicit CampaignReportNoDataViewController(QObject* parent = nullptr);

    void setErrorLine(const QString& error);

protected:
    QWidget* loadView() override;

private:
    QLabel* m_error = nullptr;
    QString m_errorText;
};
