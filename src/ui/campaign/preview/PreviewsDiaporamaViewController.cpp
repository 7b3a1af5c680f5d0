/*
 * Shows one finished capture at a time and steps through a list of them. Every way to a capture,
 * the page's appearance as well as the four buttons, goes through loadPreview(), which fills the
 * head and thumbnail from the item at once and reads the full image through the loader. The answer
 * reaches showCapture() only if no other load has begun since, and fitCapture() scales the image
 * to the scroll area, again at each resize. The current item is held weakly, so it lasts only as
 * long as the list or another owner keeps it.
 */
#include "PreviewsDiaporamaViewController.h"

#include "PVWCaptureTypeImages.h"
#include "PreviewCaptureLoader.h"
#include "campaignmanager/CampaignManager.h"
#include "core/Strings.h"
#include "sending/preview/PVWNetwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

PreviewsDiaporamaViewController::PreviewsDiaporamaViewController(const std::shared_ptr<StoreManager>& store,
                                                                 const std::shared_ptr<CampaignManager>& campaign,
                                                                 Screen* campaignsViewController)
    : CampaignRightViewController(store, campaign, campaignsViewController)
    , m_loader(std::make_unique<PreviewCaptureLoader>())
{
}

// Defined here, where PreviewCaptureLoader is a complete type: the header only declares it, and
// the unique_ptr needs its destructor.
PreviewsDiaporamaViewController::~PreviewsDiaporamaViewController() = default;

QString PreviewsDiaporamaViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("UcCampPreview_SlideshowTitle"));
}

QString PreviewsDiaporamaViewController::title() const
{
    return Strings::text(QStringLiteral("UcCampPreview_SlideshowNavTitle"));
}

QWidget* PreviewsDiaporamaViewController::loadView()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PreviewsDiaporamaViewController"));
    page->resize(1000, 640);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* head = new QHBoxLayout;
    m_serviceLogo = new QLabel(page);
    m_serviceLogo->setFixedSize(40, 40);
    m_serviceName = new QLabel(page);
    m_serviceName->setObjectName(QStringLiteral("previewSlideshowName"));
    QFont nameFont = m_serviceName->font();
    nameFont.setPointSize(15);
    nameFont.setBold(true);
    m_serviceName->setFont(nameFont);
    m_cornerImage = new QLabel(page);
    m_cornerImage->setFixedSize(22, 22);
    head->addWidget(m_serviceLogo);
    head->addWidget(m_serviceName);
    head->addWidget(m_cornerImage);
    head->addStretch();
    const auto button = [this, page, head](const char* name, const QString& text,
                                           void (PreviewsDiaporamaViewController::*slot)()) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(QLatin1String(name));
        b->setCursor(Qt::PointingHandCursor);
        b->setFixedSize(40, 30);
        connect(b, &QPushButton::clicked, this, slot);
        head->addWidget(b);
    };
    button("previewSlideshowFirst", QStringLiteral("|◀"), &PreviewsDiaporamaViewController::minusminus);
    button("previewSlideshowPrevious", QStringLiteral("◀"), &PreviewsDiaporamaViewController::minus1);
    button("previewSlideshowNext", QStringLiteral("▶"), &PreviewsDiaporamaViewController::plus1);
    button("previewSlideshowLast", QStringLiteral("▶|"), &PreviewsDiaporamaViewController::plusplus);
    layout->addLayout(head);

    auto* body = new QHBoxLayout;
    m_smallPreview = new QLabel(page);
    m_smallPreview->setObjectName(QStringLiteral("previewSlideshowThumbnail"));
    m_smallPreview->setFixedSize(200, 260);
    m_smallPreview->setStyleSheet(QStringLiteral("border: 1px solid #e1e4e8;"));
    body->addWidget(m_smallPreview, 0, Qt::AlignTop);
    m_scrollView = new QScrollArea(page);
    m_scrollView->setObjectName(QStringLiteral("previewSlideshowScroll"));
    // The capture's label fills the area and is never smaller than the capture shown,
    // which is never wider than the area: the capture only ever scrolls down.
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area's resizes are watched from here because the width of the capture depends on the
    // area's, not on the page's.
    m_scrollView->installEventFilter(this);
    m_bigPreview = new QLabel;
    m_bigPreview->setObjectName(QStringLiteral("previewSlideshowCapture"));
    m_bigPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollView->setWidget(m_bigPreview);
    body->addWidget(m_scrollView, 1);
    layout->addLayout(body, 1);
    return page;
}

void PreviewsDiaporamaViewController::viewDidAppear()
{
    // Makes sure the widgets exist before they are filled; loadPreview() does the same for callers
    // that come before the page has appeared.
    view();
    loadPreview(currentPreview());
}

void PreviewsDiaporamaViewController::loadPreview(const PVWItemPtr& item)
{
    view();
    m_currentPreview = item;
    // Makes any read still under way out of date, even when the new item is null and starts no
    // read of its own.
    ++m_loadNumber;
    m_reading = false;
    // Also the way out when the weak current item has expired: the capture is cleared and nothing
    // is read.
    if (!item) {
        showCapture(QImage());
        return;
    }
    m_serviceLogo->setPixmap(QPixmap::fromImage(PVWCaptureTypeImages::logo(item->Type())));
    m_serviceName->setText(item->Name());
    m_cornerImage->setPixmap(QPixmap::fromImage(item->IsNoImage().value_or(false)
                                                    ? PVWCaptureTypeImages::noImageBadge()
                                                    : PVWCaptureTypeImages::withImageBadge()));
    m_smallPreview->setPixmap(QPixmap::fromImage(item->thumbnail));
    const auto current = campaign();
    const QString path = PVWNetwork::capturePath(current ? current->accountID() : QString(), item->campaignId,
                                                 item->SendPreview_ID(), item->Picture());
    // Set before showCapture(), which turns it into the area's "reading" or "none" text. An empty
    // path means there is nothing to read, so the page stays at "none".
    m_reading = !path.isEmpty();
    showCapture(QImage());
    if (!m_reading)
        return;
    // Each answer carries the number of its own load. If load 5 is still reading when a click
    // starts load 6, the answer to 5 finds 6 in m_loadNumber and is dropped, so a slow file can't
    // replace the capture chosen after it.
    const int number = m_loadNumber;
    const QPointer<PreviewsDiaporamaViewController> self(this);
    m_loader->read(path, [self, number](const QImage& capture) {
        if (!self || number != self->m_loadNumber)
            return;
        self->m_reading = false;
        self->showCapture(capture);
    });
}

void PreviewsDiaporamaViewController::showCapture(const QImage& capture)
{
    m_capture = capture;
    // Forgets the last width, since fitCapture() does nothing when the width is unchanged: without
    // this, a new capture that fits at the same width as the previous one would not be drawn.
    m_fittedWidth = -1;
    fitCapture();
    m_scrollView->verticalScrollBar()->setValue(0);
    // What the area shows, in words, for the interface driver.
    m_scrollView->setProperty("text", m_reading          ? QStringLiteral("reading")
                                      : capture.isNull() ? QStringLiteral("none")
                                                         : QStringLiteral("capture"));
}

// A capture wider than the area is scaled down to the area's width, less the vertical
// bar's when, so scaled, it is still taller than the area; a narrower one keeps its size.
void PreviewsDiaporamaViewController::fitCapture()
{
    if (m_capture.isNull()) {
        m_bigPreview->setPixmap(QPixmap());
        m_bigPreview->setMinimumSize(0, 0);
        return;
    }
    // The size the viewport has with no scroll bar showing, so the result does not depend on
    // whether the bar is there now and can't flip back and forth as the bar comes and goes.
    const QSize area = m_scrollView->maximumViewportSize();
    const int bar =
        m_scrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollView->verticalScrollBar());
    // Computed in 64 bits because height times width can pass the range of an int for a long
    // capture; the divisor is kept at 1 or more.
    const auto heightAt = [this](int width) {
        return qint64(m_capture.height()) * width / std::max(1, m_capture.width());
    };
    // Example with an area of 800 by 600 and a bar of 16: a capture of 1200 by 3000 would be 2000
    // high at width 800, so it needs the bar and is shown at 784 by 1960. A capture 600 wide stays
    // at 600 in both steps.
    int width = std::min(m_capture.width(), std::max(1, area.width()));
    if (heightAt(width) > area.height())
        width = std::min(m_capture.width(), std::max(1, area.width() - bar));
    if (width == m_fittedWidth)
        return;
    // Scaling starts from m_capture each time, not from the pixmap on screen, so repeated resizes
    // do not add up their blur.
    m_fittedWidth = width;
    const QImage shown =
        width == m_capture.width() ? m_capture : m_capture.scaledToWidth(width, Qt::SmoothTransformation);
    m_bigPreview->setPixmap(QPixmap::fromImage(shown));
    // The minimum size is what makes the area scroll: its widget is resizable and would otherwise
    // be squeezed to the viewport.
    m_bigPreview->setMinimumSize(shown.size());
}

bool PreviewsDiaporamaViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The area already has its new size when this event arrives, so the fit uses the new width.
    // The event is still passed on for the area to handle.
    if (watched == m_scrollView && event->type() == QEvent::Resize)
        fitCapture();
    return CampaignRightViewController::eventFilter(watched, event);
}

qsizetype PreviewsDiaporamaViewController::currentIndex() const
{
    const PVWItemPtr current = currentPreview();
    for (qsizetype i = 0; i < m_previews.size(); ++i)
        if (m_previews[i] == current)
            return i;
    // No current item, or one that is not in the list. minus1() then goes to the last capture and
    // plus1() to the first.
    return -1;
}

void PreviewsDiaporamaViewController::minusminus()
{
    if (!m_previews.isEmpty())
        loadPreview(m_previews.first());
}

void PreviewsDiaporamaViewController::minus1()
{
    if (m_previews.isEmpty())
        return;
    const qsizetype index = currentIndex();
    // From the first capture this wraps to the last: with three captures, index 0 leads to index
    // 2, and plus1() leads from 2 back to 0.
    loadPreview(index <= 0 ? m_previews.last() : m_previews[index - 1]);
}

void PreviewsDiaporamaViewController::plus1()
{
    if (m_previews.isEmpty())
        return;
    const qsizetype index = currentIndex();
    loadPreview(index < 0 || index + 1 >= m_previews.size() ? m_previews.first() : m_previews[index + 1]);
}

void PreviewsDiaporamaViewController::plusplus()
{
    if (!m_previews.isEmpty())
        loadPreview(m_previews.last());
}

void PreviewsDiaporamaViewController::didRetrieveNewCapture(const PVWItemPtr& item)
{
    // Compares pointers, so an item already in the list is not added twice. The current item stays
    // as it is; the new one is reached with the buttons.
    if (item && !m_previews.contains(item))
        m_previews.append(item);
}
