#pragma once

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QRadioButton;

// Asks how a campaign is copied: with all its parameters (its recipients kept) or its
// content only. It copies nothing itself: OK disables its controls, shows its spinner
// and hands the choice to the caller, who closes the popin once the copy is done.
class CampaignDuplicatePopinController : public PopinContentController
{
    Q_OBJECT

public:
    // `allParameters` true keeps every parameter of the campaign.
    using Chosen = std::function<void(CampaignDuplicatePopinController* popin, bool allParameters)>;

    CampaignDuplicatePopinController(const QString& title, QString campaignID, Chosen chosen);

    const QString& campaignID() const { return m_campaignID; }
    bool isAllParametersChosen() const;
    void setAllParametersChosen(bool all);

    PointingHandCursorButton* okButt() const { return m_okButt; }
    PointingHandCursorButton* cancelButt() const { return m_cancelButt; }

public slots:
    void okPressed();
    void cancelPressed();

protected:
    QWidget* loadView() override;

private:
    QString m_campaignID;
    Chosen m_chosen;
    bool m_allParameters = true;
    bool m_answered = false;
    QPointer<QLabel> m_disclaimer;
    QPointer<QRadioButton> m_everything;
    QPointer<QRadioButton> m_contentsOnly;
    QPointer<PointingHandCursorButton> m_okButt;
    QPointer<PointingHandCursorButton> m_cancelButt;
};
