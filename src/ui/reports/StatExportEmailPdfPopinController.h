#pragma once

#include "ReportExportDialogs.h"

#include "statistics/StatExportEmailPdfManager.h"
#include "ui/screen/popins/PopinContentController.h"

#include <QDateTime>
#include <QImage>
#include <QJsonObject>

#include <functional>
#include <memory>

struct AccountContext;
class DateManager;
class ImageView;
class Navigator;
class Notification;
class PointingHandCursorButton;
class QLabel;
class TarvonelTextfield;

// The popin in which the user turns the report of one campaign into a PDF file or has
// it e-mailed: output, e-mail addresses and subject, the report's title and logo. On
// confirmation it completes the report dictionary of the campaign report's home tab,
// uploads a custom logo (and waits for it: a report never refers to a logo that
// failed), sends the report, follows the work with a task notification and, for a
// PDF, lets the user save the file and opens it. A failure, or a cancelled save,
// leaves the popin open with every field kept.
class StatExportEmailPdfPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // The file dialogs and the opening of the saved report, replaceable for tests (an
    // empty function brings the real one back). An empty answer is a cancelled dialog.
    // The save dialog is the report exports' one, which does not block the window: its
    // answer comes later.
    using SavePanel = ReportExportDialogs::SavePanel;
    using OpenPanel = std::function<QString(QWidget* parent)>;
    using FileOpener = ReportExportDialogs::FileOpener;
    static void setSavePanel(SavePanel panel);
    static void setOpenPanel(OpenPanel panel);
    static void setFileOpener(FileOpener opener);

    // The account whose report is exported; the navigator shows the export's notice in
    // the task area (none: no notice).
    StatExportEmailPdfPopinController(std::shared_ptr<const AccountContext> context, Navigator* navigator);

    // Set by the caller before the popin is shown: the campaign's send date and
    // display name, and the report dictionary ("stats_type", "routing_id",
    // "general_stats", "general_behavior", "virality", "technology") to which the popin
    // adds its own keys.
    QDateTime sentDate() const { return m_sentDate; }
    void setSentDate(const QDateTime& date) { m_sentDate = date; }
    QString campaignName() const { return m_campaignName; }
    void setCampaignName(const QString& name) { m_campaignName = name; }
    QJsonObject exportDictionary() const { return m_exportDictionary; }
    void setExportDictionary(const QJsonObject& dictionary) { m_exportDictionary = dictionary; }

    void updateView();
    void updateOkButton();
    Q_INVOKABLE void controlTextDidChange();
    void enableViewComponents(bool enabled);

    Q_INVOKABLE void ActionEmailReport();
    Q_INVOKABLE void ActionPdfReport();
    Q_INVOKABLE void ActionYesLogo();
    Q_INVOKABLE void ActionNoLogo();
    Q_INVOKABLE void ActionDefaultLogo();
    Q_INVOKABLE void ActionEditLogo();
    Q_INVOKABLE void ActionOk();

    // Reads the image file on a background thread; the logo changes on the main
    // thread, and not at all when the file holds no readable image.
    void loadLogo(const QString& path);

    bool isEmailChosen() const;
    bool isLogoChosen() const;
    bool isDefaultLogo() const { return m_isDefaultLogo; }
    QImage image() const { return m_image; }
    std::shared_ptr<Notification> notification() const { return m_notification; }
    // Whether an export runs now (confirmation to its end).
    bool isBusy() const { return m_busy; }

    QWidget* contentView() const { return m_contentView; }
    QWidget* selectReportTypeView() const { return m_selectReportTypeView; }
    QWidget* personnalizationReportView() const { return m_personnalizationReportView; }
    QWidget* personnalizationMessageView() const { return m_personnalizationMessageView; }
    QWidget* logoView() const { return m_logoView; }
    QWidget* titleView() const { return m_titleView; }
    QWidget* sendButtonView() const { return m_sendButtonView; }
    PointingHandCursorButton* reportEmailButton() const { return m_reportEmailButton; }
    PointingHandCursorButton* reportPdfButton() const { return m_reportPdfButton; }
    PointingHandCursorButton* yesButton() const { return m_yesButton; }
    PointingHandCursorButton* noButton() const { return m_noButton; }
    TarvonelTextfield* recipientEmail() const { return m_recipientEmail; }
    TarvonelTextfield* fromEmail() const { return m_fromEmail; }
    TarvonelTextfield* fromName() const { return m_fromName; }
    TarvonelTextfield* reportObject() const { return m_reportObject; }
    TarvonelTextfield* reportTitle() const { return m_reportTitle; }
    ImageView* logoImageView() const { return m_logoImageView; }
    PointingHandCursorButton* defaultLogoButton() const { return m_defaultLogoButton; }
    PointingHandCursorButton* editLogoButton() const { return m_editLogoButton; }
    PointingHandCursorButton* okButton() const { return m_okButton; }

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    std::shared_ptr<DateManager> clock() const;
    std::shared_ptr<const AccountContext> m_context;
    Navigator* m_navigator = nullptr;
    // Steps of the confirmation.
    void completeExportDictionary(const QString& logoAddress);
    void sendReport();
    // The save dialog, then the PDF copied on a worker where the user chose (nothing
    // chosen: the export is cancelled).
    void chooseWhereToSave();
    void saveReportTo(const QString& target);
    void endWithSuccess();
    void endWithFailure();
    // The cancelled save dialog: the popin is usable again and the task ends (orange).
    void endCancelled();
    // Back to idle, the task ended with the kind's colour and the message.
    void endExport(int kind, const QString& message, bool success);
    void setLogo(const QImage& image, bool isDefault);
    void selectRadio(PointingHandCursorButton* on, PointingHandCursorButton* off);
    // Runs on the main thread while the popin lives.
    std::function<void()> guarded(std::function<void()> step);

    QDateTime m_sentDate;
    QString m_campaignName;
    QJsonObject m_exportDictionary;
    QImage m_image;
    bool m_isDefaultLogo = true;
    bool m_busy = false;
    std::shared_ptr<Notification> m_notification;
    StatExportEmailPdfManager m_manager;

    QWidget* m_contentView = nullptr;
    QWidget* m_selectReportTypeView = nullptr;
    QWidget* m_personnalizationReportView = nullptr;
    QWidget* m_personnalizationMessageView = nullptr;
    QWidget* m_logoView = nullptr;
    QWidget* m_titleView = nullptr;
    QWidget* m_sendButtonView = nullptr;
    PointingHandCursorButton* m_reportEmailButton = nullptr;
    PointingHandCursorButton* m_reportPdfButton = nullptr;
    PointingHandCursorButton* m_yesButton = nullptr;
    PointingHandCursorButton* m_noButton = nullptr;
    TarvonelTextfield* m_recipientEmail = nullptr;
    TarvonelTextfield* m_fromEmail = nullptr;
    TarvonelTextfield* m_fromName = nullptr;
    TarvonelTextfield* m_reportObject = nullptr;
    TarvonelTextfield* m_reportTitle = nullptr;
    ImageView* m_logoImageView = nullptr;
    PointingHandCursorButton* m_defaultLogoButton = nullptr;
    PointingHandCursorButton* m_editLogoButton = nullptr;
    PointingHandCursorButton* m_okButton = nullptr;
};
