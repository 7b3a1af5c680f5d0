/*
 * Shows one campaign of a given list in full and lets the person page through the list. Paging
 * ends in loadCamp, which records the campaign and, once the view is built, fills the title, the
 * thumbnail and the capture from the campaign's files. The widgets are built once by loadView and
 * reused for each campaign; either the scroll area or the "no message" label is visible beside the
 * thumbnail. Selecting hands the current campaign to the copy popin of the choice screen.
 */
#include "CampaignChoicePreviewViewController.h"

#include "CampaignChoiceViewController.h"
#include "CampaignPicker.h"
#include "campaignmanager/CampaignManager.h"
#include "core/Strings.h"
#include "ui/screen/Navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString PageStyle = QStringLiteral(
    "QPushButton { background: white; color: #555; border: 1px solid #cfcfcf; border-radius: 3px; font: bold 13px "
    "Arial; padding: 5px 10px; } QPushButton:hover { background: #f4f4f4; }");
const QString SelectStyle = QStringLiteral(
    "QPushButton { background: #f07800; color: white; border: none; border-radius: 3px; font: bold 13px Arial; "
    "padding: 8px 18px; } QPushButton:hover { background: #e06c00; }");

// The parent owns the label. The colour goes through the palette, on a copy that is set back,
// because a widget's palette is only readable in place.
QLabel* greyLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    return label;
}

} // namespace

// The list is the screen's own copy, so a choice that reloads its campaigns does not change the
// order paged here.
CampaignChoicePreviewViewController::CampaignChoicePreviewViewController(Navigator& navigator,
                                                                         std::shared_ptr<Indexer> index,
                                                                         QList<std::shared_ptr<IndexObject>> campaigns,
                                                                         std::shared_ptr<IndexObject> current,
                                                                         QObject* parent)
    : Screen(navigator, parent)
    , m_index(std::move(index))
    , m_camps(std::move(campaigns))
    , m_current(std::move(current))
{
}

QString CampaignChoicePreviewViewController::title() const
{
    return Strings::text(QStringLiteral("UcOverviewCamp_CampaignOverview"));
}

void CampaignChoicePreviewViewController::viewDidAppear()
{
    // Loads the current campaign again on each appearance, which picks up pictures written since
    // and scrolls back to the top.
    loadCamp(m_current);
}

QWidget* CampaignChoicePreviewViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CampaignChoicePreviewViewController"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 16, 24, 30);
    layout->setSpacing(12);

    auto* top = new QHBoxLayout;
    auto* back =
        new QPushButton(QStringLiteral("\u2039 ") + Strings::text(QStringLiteral("UcNewCampFromCamp_BtnCancel")), view);
    back->setObjectName(QStringLiteral("previewBack"));
    back->setStyleSheet(PageStyle);
    connect(back, &QPushButton::clicked, this, &CampaignChoicePreviewViewController::getBack);
    top->addWidget(back);
    top->addSpacing(16);
    m_titleLabel = greyLabel(view);
    m_titleLabel->setObjectName(QStringLiteral("previewTitle"));
    top->addWidget(m_titleLabel, 1);
    // Pairs each glyph with the method its button calls. The object names in the next array are
    // matched by index, so both arrays must keep the same order and the loop's count of 4.
    const std::pair<const char*, void (CampaignChoicePreviewViewController::*)()> pages[] = {
        {"\u00AB", &CampaignChoicePreviewViewController::first},
        {"\u2039", &CampaignChoicePreviewViewController::previous},
        {"\u203A", &CampaignChoicePreviewViewController::next},
        {"\u00BB", &CampaignChoicePreviewViewController::last}};
    const char* names[] = {"previewFirst", "previewPrevious", "previewNext", "previewLast"};
    for (int page = 0; page < 4; ++page) {
        // The glyphs are narrow literals holding several bytes each, so they are decoded as UTF-8;
        // a Latin-1 conversion would show each byte as a character.
        auto* button = new QPushButton(QString::fromUtf8(pages[page].first), view);
        button->setObjectName(QLatin1String(names[page]));
        button->setStyleSheet(PageStyle);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, pages[page].second);
        top->addWidget(button);
    }
    top->addSpacing(16);
    auto* select = new QPushButton(Strings::text(QStringLiteral("UcNewCamp_Select")), view);
    select->setObjectName(QStringLiteral("previewSelect"));
    select->setStyleSheet(SelectStyle);
    select->setCursor(Qt::PointingHandCursor);
    connect(select, &QPushButton::clicked, this, &CampaignChoicePreviewViewController::deployCamp);
    top->addWidget(select);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    m_smallPreview = new QLabel(view);
    m_smallPreview->setObjectName(QStringLiteral("previewThumbnail"));
    m_smallPreview->setFixedSize(155, 230);
    m_smallPreview->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body->addWidget(m_smallPreview, 0, Qt::AlignTop);
    body->addSpacing(20);
    m_scrollView = new QScrollArea(view);
    m_scrollView->setObjectName(QStringLiteral("previewScroll"));
    m_scrollView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // Made without a parent: setWidget below gives it to the scroll area, which deletes it.
    m_bigPreview = new QLabel;
    m_bigPreview->setObjectName(QStringLiteral("previewCapture"));
    m_scrollView->setWidget(m_bigPreview);
    // The label keeps its own size and the area scrolls over it; this is why loadCamp has to
    // resize the label to each capture.
    m_scrollView->setWidgetResizable(false);
    body->addWidget(m_scrollView, 1);
    // Takes the same stretch as the scroll area, so whichever of the two is visible fills the
    // space.
    m_noMessLabel = greyLabel(view);
    m_noMessLabel->setObjectName(QStringLiteral("previewNoMessage"));
    m_noMessLabel->setAlignment(Qt::AlignCenter);
    m_noMessLabel->setText(Strings::text(QStringLiteral("UcNewCamp_CampaignWithoutMsg")));
    body->addWidget(m_noMessLabel, 1);
    layout->addLayout(body, 1);
    // Must come after all the widgets exist: loadCamp tests only the title label before it uses
    // the others.
    loadCamp(m_current);
    return view;
}

void CampaignChoicePreviewViewController::loadCamp(const std::shared_ptr<IndexObject>& entry)
{
    // Recorded before the test below, so a campaign set before the view exists is the one loadView
    // shows. A null entry is recorded too, and leaves the widgets as they were.
    m_current = entry;
    if (!m_titleLabel || !entry)
        return;
    // Both values are put in by one call, so a campaign name that itself contains "%1" is left as
    // typed.
    m_titleLabel->setText(QStringLiteral("%1 : %2").arg(
        Strings::text(QStringLiteral("UcOverviewCamp_CampaignOverview")), CampaignEntries::nameOf(entry)));
    const QString account = CampaignEntries::accountOf(m_index);
    const QString uid = CampaignEntries::uidOf(entry);
    const QPixmap capture(CampaignManager::capturePathForCampaign(uid, account, true));
    const QPixmap thumbnail(CampaignManager::thumbnailPathForCampaign(uid, account, true));
    // The capture alone decides whether there is a message to show. Without one the thumbnail is
    // not used either, and the old capture is cleared so that it does not stay in memory behind
    // the label.
    if (capture.isNull()) {
        m_smallPreview->setPixmap(CampaignPickerDelegate::blankPage());
        m_bigPreview->clear();
        m_scrollView->hide();
        m_noMessLabel->show();
        return;
    }
    // A missing thumbnail does not hide the capture. The picture is fitted whole into 155 by 230:
    // one of 310 by 310 becomes 155 by 155.
    m_smallPreview->setPixmap(
        thumbnail.isNull() ? CampaignPickerDelegate::blankPage()
                           : thumbnail.scaled(m_smallPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_bigPreview->setPixmap(capture);
    m_bigPreview->resize(capture.size());
    m_noMessLabel->hide();
    m_scrollView->show();
    // Each campaign is shown from the top of its message.
    m_scrollView->verticalScrollBar()->setValue(0);
}

bool CampaignChoicePreviewViewController::showsCapture() const
{
    // Asks for isHidden and not isVisible, so the answer also holds while the window itself is not
    // shown yet. Before the view is built it is false.
    return m_scrollView && !m_scrollView->isHidden();
}

void CampaignChoicePreviewViewController::step(qsizetype by)
{
    // Leaves before the remainder below, which would divide by zero on an empty list.
    if (m_camps.isEmpty())
        return;
    const qsizetype count = m_camps.size();
    // A campaign that is not in the list counts as the first. The comparison is by pointer, so
    // another object for the same campaign is not found.
    const qsizetype at = std::max<qsizetype>(0, m_camps.indexOf(m_current));
    // The remainder keeps the sign in C++, hence the added count. With 5 campaigns, stepping back
    // from 0 gives -1, then 4, the last; stepping on from 4 gives 5, then 0.
    loadCamp(m_camps.at(((at + by) % count + count) % count));
}

void CampaignChoicePreviewViewController::first()
{
    // QList::first and last need a list that is not empty.
    if (!m_camps.isEmpty())
        loadCamp(m_camps.first());
}

void CampaignChoicePreviewViewController::previous()
{
    step(-1);
}

void CampaignChoicePreviewViewController::next()
{
    step(1);
}

void CampaignChoicePreviewViewController::last()
{
    if (!m_camps.isEmpty())
        loadCamp(m_camps.last());
}

void CampaignChoicePreviewViewController::deployCamp()
{
    // The popin, the copying and the opening are the same as from the grid; this screen only
    // supplies the index and the campaign shown.
    if (navigator())
        CampaignChoiceViewController::offerCopy(*navigator(), m_index, m_current);
}

void CampaignChoicePreviewViewController::getBack()
{
    if (navigator())
        navigator()->pop();
}
