#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class Button;
class CampaignManager;
class DateManager;
class StyledLabel;
class QWidget;

// The small panel under the campaign screen's left menu: the campaign's creation date,
// number of recipients and message size (both messages' when the split test is on the
// message). Its header folds it down to the header alone. GUI thread only.
class CampaignLeftInfoPanelViewController : public QObject
{
    Q_OBJECT
public:
    static constexpr int Width = 200;
    static constexpr int Height = 141;
    static constexpr int HeaderHeight = 30;

    // `dates`: the account's date manager (null: dates in the default zone).
    CampaignLeftInfoPanelViewController(std::shared_ptr<CampaignManager> campaign,
                                        std::shared_ptr<const DateManager> dates, QObject* parent = nullptr);
    ~CampaignLeftInfoPanelViewController() override;

    QWidget* view() const { return m_view; }
    // Shows the three values as the campaign stands; the size once it is read off the GUI
    // thread (the last reload's reading wins).
    void reload();
    // A size reading is under way.
    bool isReadingSize() const { return m_sizeReadings != m_sizeReadingsShown; }
    // The header's action: folds the panel down, or back up.
    void buttonClicked();

    Button* infoHeaderButton() const { return m_infoHeaderButton; }
    StyledLabel* creationDate() const { return m_creationDate; }
    StyledLabel* recipients() const { return m_recipients; }
    StyledLabel* size() const { return m_size; }
    // The message size as shown: one size, or "A / B" when the two messages differ.
    static QString sizeText(quint64 sizeA, quint64 sizeB, bool splitOnMessage);

private:
    void initialize();
    void showSize(quint64 sizeA, quint64 sizeB, bool splitOnMessage);

    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<const DateManager> m_dates;
    QPointer<QWidget> m_view;
    Button* m_infoHeaderButton = nullptr;
    StyledLabel* m_creationDate = nullptr;
    StyledLabel* m_recipients = nullptr;
    StyledLabel* m_size = nullptr;
    // The right edge of the size field as first laid out: it stays there as the text grows.
    int m_originalMaxXSize = 0;
    quint64 m_sizeReadings = 0;
    quint64 m_sizeReadingsShown = 0;
};
