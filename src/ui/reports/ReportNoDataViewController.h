#pragma once

#include "ReportViewController.h"

class QLabel;

// The tab a report shows when a tab has nothing to show: a message, and the error line
// when the statistics could not be read.
class ReportNoDataViewController : public ReportViewController
{
    Q_OBJECT

public:
    // The message is the text of the key.
    explicit ReportNoDataViewController(QString textKey = QStringLiteral("UcStatCampaign_NoDataText"),
                                        QObject* parent = nullptr);

    void setErrorLine(const QString& error);

protected:
    QWidget* loadView() override;

private:
    QLabel* m_error = nullptr;
    QString m_errorText;
    QString m_textKey;
};
