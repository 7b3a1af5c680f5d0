#pragma once

#include "PVWItem.h"
#include "ui/campaign/CampaignRightViewController.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>

class PreviewCaptureLoader;

// The slideshow of a preview run's finished captures, one at a time: the client's icon
// and name, the with- or without-images badge, the thumbnail and the full capture in a
// scroll area (read from its file when shown, scaled down to the area's width when
// wider: it only ever scrolls down), with buttons to the first, previous, next and last
// capture (previous and next wrap round). Captures that end while it is open are
// appended without being shown. GUI thread only.
class PreviewsDiaporamaViewController : public CampaignRightViewController
{
    Q_OBJECT

public:
    PreviewsDiaporamaViewController(const std::shared_ptr<StoreManager>& store,
                                    const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController);
    ~PreviewsDiaporamaViewController() override;

    QString sectionTitle() const override;
    QString title() const override;
    void viewDidAppear() override;

    const QList<PVWItemPtr>& previews() const { return m_previews; }
    void setPreviews(const QList<PVWItemPtr>& previews) { m_previews = previews; }
    PVWItemPtr currentPreview() const { return m_currentPreview.lock(); }
    void setCurrentPreview(const PVWItemPtr& item) { m_currentPreview = item; }

    void loadPreview(const PVWItemPtr& item);
    // A capture that just ended.
    void didRetrieveNewCapture(const PVWItemPtr& item);

    QLabel* serviceName() const { return m_serviceName; }
    QLabel* bigPreview() const { return m_bigPreview; }
    QScrollArea* scrollView() const { return m_scrollView; }
    // The full capture shown; null while it is read, or without a file.
    const QImage& shownCapture() const { return m_capture; }
    bool isReadingCapture() const { return m_reading; }

public slots:
    void minusminus();
    void minus1();
    void plus1();
    void plusplus();

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCapture(const QImage& capture);
    void fitCapture();
    qsizetype currentIndex() const;

    QList<PVWItemPtr> m_previews;
    std::weak_ptr<PVWItem> m_currentPreview;
    std::unique_ptr<PreviewCaptureLoader> m_loader;
    QImage m_capture;
    // The width the capture is shown at (-1: not fitted yet).
    int m_fittedWidth = -1;
    bool m_reading = false;
    // Each load's number: a file read for an earlier one is not shown.
    int m_loadNumber = 0;
    QPointer<QLabel> m_serviceLogo;
    QPointer<QLabel> m_serviceName;
    QPointer<QLabel> m_cornerImage;
    QPointer<QLabel> m_smallPreview;
    QPointer<QLabel> m_bigPreview;
    QPointer<QScrollArea> m_scrollView;
};
