/*
 * Shows one template at a time out of a fixed list, with its name, small thumbnail, large preview
 * and buttons to move through the list. The work centres on loadTemplate, which makes an index
 * current, shows the pictures the template already has and requests the others. Those come back
 * through PictureWatch to thumbnailArrived or previewArrived, which drop news of a template that
 * is no longer current. The widgets exist once loadView has run, so methods that may be reached
 * earlier test for them. didResize places them by hand, and layoutBigPreview sizes the scrolled
 * picture from the area set there.
 */
#include "TemplatePreviewViewController.h"

#include "campaigns/templates/Template.h"
#include "core/Strings.h"
#include "ui/kit/TarvonelProgressView.h"
#include "ui/screen/Navigator.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <array>

namespace {

constexpr int kMargin = 30;
constexpr int kThumbWidth = 175;
constexpr int kThumbHeight = 235;

// Empty or undecodable bytes give a null pixmap, which the callers take as no picture.
QPixmap pixmapOf(const QByteArray& encoded)
{
    QPixmap pixmap;
    if (!encoded.isEmpty())
        pixmap.loadFromData(encoded);
    return pixmap;
}

} // namespace

// Told by the templates whose pictures the screen asked for; it passes the news on to
// whoever was told before it (the gallery, which counts its thumbnail downloads).
class TemplatePreviewViewController::PictureWatch : public TemplatePreviewDelegate
{
public:
    explicit PictureWatch(TemplatePreviewViewController* screen)
        : m_screen(screen)
    {
    }
    void forget() { m_screen = nullptr; }
    // Takes the template's delegate place and remembers who held it. The caller passes the owning
    // pointer as self, because the template holds its delegate weakly and this object has no other
    // way to its owner.
    void watch(Template& entry, const std::shared_ptr<PictureWatch>& self)
    {
        const std::shared_ptr<TemplatePreviewDelegate> before = entry.previewDelegate.lock();
        // loadTemplate calls this twice for a template that lacks both pictures. The second time
        // the delegate is already this watch; recording it would lose the earlier one and make the
        // methods below call themselves without end.
        if (before != self)
            m_before[&entry] = before;
        entry.previewDelegate = self;
    }
    void didFinishLoadingThumbnail(Template& entry) override
    {
        // The earlier delegate hears first, whether or not the screen is still there. It is held
        // weakly, so one that is gone is skipped.
        if (const auto before = m_before.value(&entry).lock())
            before->didFinishLoadingThumbnail(entry);
        if (m_screen)
            m_screen->thumbnailArrived(entry);
    }
    void didFinishLoadingPreview(Template& entry) override
    {
        if (const auto before = m_before.value(&entry).lock())
            before->didFinishLoadingPreview(entry);
        if (m_screen)
            m_screen->previewArrived(entry);
    }

private:
    TemplatePreviewViewController* m_screen;
    // Keyed by address, which stays valid while the screen's m_templates holds the entries.
    QHash<const Template*, std::weak_ptr<TemplatePreviewDelegate>> m_before;
};

// The form without a campaign: the base gets null pointers and the navigator is not used.
// m_current is worked out from m_templates, since the parameter has been moved from, so
// m_templates must be declared before m_current in the class.
TemplatePreviewViewController::TemplatePreviewViewController(Navigator&, QList<std::shared_ptr<Template>> templates,
                                                             const std::shared_ptr<Template>& current, QObject* parent)
    : HTMLPartViewController(nullptr, nullptr, nullptr, true)
    , m_templates(std::move(templates))
    , m_current(int(m_templates.indexOf(current)))
    , m_watch(std::make_shared<PictureWatch>(this))
{
    setParent(parent);
    // indexOf gives -1 for a template outside the list, and the first one is shown instead. With
    // an empty list -1 stays and currentTemplate returns null.
    if (m_current < 0 && !m_templates.isEmpty())
        m_current = 0;
}

// The campaign's form, which hands the store, campaign and parent screen to the base. The starting
// index follows the same rule as in the other constructor.
TemplatePreviewViewController::TemplatePreviewViewController(const std::shared_ptr<StoreManager>& store,
                                                             const std::shared_ptr<CampaignManager>& campaign,
                                                             Screen* campaignsViewController, bool isSendA,
                                                             QList<std::shared_ptr<Template>> templates,
                                                             const std::shared_ptr<Template>& current)
    : HTMLPartViewController(store, campaign, campaignsViewController, isSendA)
    , m_inCampaign(true)
    , m_templates(std::move(templates))
    , m_current(int(m_templates.indexOf(current)))
    , m_watch(std::make_shared<PictureWatch>(this))
{
    if (m_current < 0 && !m_templates.isEmpty())
        m_current = 0;
}

// May be called before or after the view is built: an existing button is updated now, otherwise
// loadView does it. An empty function hides the button.
void TemplatePreviewViewController::setSelectAction(Choice choice)
{
    m_select = std::move(choice);
    updateActionButtons();
}

void TemplatePreviewViewController::setBackAction(std::function<void()> back)
{
    m_back = std::move(back);
    updateActionButtons();
}

void TemplatePreviewViewController::updateActionButtons()
{
    if (m_selectButt)
        m_selectButt->setVisible(bool(m_select));
    if (m_backButt)
        m_backButt->setVisible(bool(m_back));
}

void TemplatePreviewViewController::deployTemplate()
{
    // The local pointer keeps the template alive during the callback, even if that ends this
    // screen.
    if (const std::shared_ptr<Template> shown = currentTemplate(); shown && m_select)
        m_select(shown);
}

TemplatePreviewViewController::~TemplatePreviewViewController()
{
    // A template busy telling the watch may hold it past this point, and it must not reach the
    // destroyed screen.
    m_watch->forget();
}

QString TemplatePreviewViewController::title() const
{
    return Strings::text(QStringLiteral("UcCampOverviewStructure_Title"));
}

int TemplatePreviewViewController::breadcrumbSectionKey() const
{
    return Navigator::Templates;
}

std::shared_ptr<Template> TemplatePreviewViewController::currentTemplate() const
{
    return m_current >= 0 && m_current < m_templates.size() ? m_templates.at(m_current) : nullptr;
}

QWidget* TemplatePreviewViewController::loadView()
{
    auto* view = new QWidget;
    // A plain child widget does not fill its background by itself; without this the palette colour
    // set below might not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xED, 0xED));
    view->setPalette(palette);
    m_titleLabel = new QLabel(view);
    m_titleLabel->setObjectName(QStringLiteral("templatePreviewTitle"));
    m_titleLabel->setStyleSheet(QStringLiteral("color:#808080;font-size:16px;font-style:italic;"));
    m_smallPreview = new QLabel(view);
    m_smallPreview->setObjectName(QStringLiteral("templateSmallPreview"));
    m_smallPreview->setAlignment(Qt::AlignCenter);
    m_smallPreview->setStyleSheet(QStringLiteral("background:#FFFFFF;border:1px solid #D3D3D3;"));
    // This is also the order from left to right, as didResize places the buttons as they were
    // appended.
    const std::array<std::pair<const char*, Step>, 4> steps{
        {{"|<", Step::First}, {"<", Step::Previous}, {">", Step::Next}, {">|", Step::Last}}};
    for (const auto& [caption, step] : steps) {
        auto* button = new QPushButton(QString::fromLatin1(caption), view);
        button->setObjectName(QStringLiteral("templateStep%1").arg(int(step)));
        button->setCursor(Qt::PointingHandCursor);
        // The init capture copies the structured binding, which C++17 does not let a lambda
        // capture by its name. The copy hides the method step, hence the explicit this.
        connect(button, &QPushButton::clicked, this, [this, step = step] { this->step(step); });
        m_stepButtons.append(button);
    }
    m_selectButt = new QPushButton(Strings::text(QStringLiteral("UcCampOverviewModelHtml_SelectButton")), view);
    m_selectButt->setObjectName(QStringLiteral("templatePreviewSelect"));
    m_selectButt->setCursor(Qt::PointingHandCursor);
    m_selectButt->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:#E8772E;border:0;"
                                               "border-radius:3px;padding:6px 18px;font-size:13px;}"));
    connect(m_selectButt, &QPushButton::clicked, this, &TemplatePreviewViewController::deployTemplate);
    m_backButt = new QPushButton(Strings::text(QStringLiteral("UcCampOverviewModelHtml_BackToGallery")), view);
    m_backButt->setObjectName(QStringLiteral("templatePreviewBack"));
    m_backButt->setCursor(Qt::PointingHandCursor);
    connect(m_backButt, &QPushButton::clicked, this, [this] {
        if (m_back)
            m_back();
    });
    // Applies the actions that were given before the buttons existed.
    updateActionButtons();
    m_background = new QWidget(view);
    m_background->setObjectName(QStringLiteral("templatePreviewBackground"));
    m_scrollView = new QScrollArea(m_background);
    m_scrollView->setObjectName(QStringLiteral("templatePreviewScroll"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // The scroll area must leave the label's size alone, as layoutBigPreview sets it from the
    // picture.
    m_scrollView->setWidgetResizable(false);
    m_bigPreview = new QLabel;
    m_bigPreview->setObjectName(QStringLiteral("templateBigPreview"));
    m_bigPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label was made without a parent; setWidget makes the scroll area its owner.
    m_scrollView->setWidget(m_bigPreview);
    // A sibling of the scroll area, so it stays in the middle instead of moving with the picture.
    m_spinner = new TarvonelProgressView(m_background);
    m_spinner->setObjectName(QStringLiteral("templatePreviewSpinner"));
    m_spinner->setUnstated(true);
    m_spinner->resize(32, 32);
    m_spinner->hide();
    return view;
}

void TemplatePreviewViewController::viewDidAppear()
{
    HTMLPartViewController::viewDidAppear();
    // Sizes come first, because loadTemplate lays out the big preview against the scroll area. As
    // this runs whenever the view appears, pictures still lacking are asked for again.
    didResize();
    loadTemplate(m_current);
}

void TemplatePreviewViewController::didResize()
{
    QWidget* view = this->view();
    if (!view || !m_titleLabel)
        return;
    m_titleLabel->setGeometry(kMargin, 18, std::max(0, view->width() - 2 * kMargin), 30);
    int x = kMargin;
    for (QPushButton* button : std::as_const(m_stepButtons)) {
        // The left edges are 30, 76, 122 and 168, so the row ends at 208, close to the thumbnail's
        // right edge at 205.
        button->setGeometry(x, 60, 40, 28);
        x += 46;
    }
    m_smallPreview->setGeometry(kMargin, 110, kThumbWidth, kThumbHeight);
    // Under the thumbnail: the select button, then the way back.
    int below = 110 + kThumbHeight + 15;
    // The first button stands at 110 + 235 + 15 = 360; if it is 30 high, the second stands at 400.
    // A hidden select button keeps its place, so the back button does not move.
    for (QPushButton* button : {m_selectButt.data(), m_backButt.data()}) {
        const int height = std::max(30, button->sizeHint().height());
        button->setGeometry(kMargin, below, kThumbWidth, height);
        below += height + 10;
    }
    const int left = kMargin + kThumbWidth + 25;
    // The preview takes the rest of the view from x 230, with 30 pixels free at the right and 20
    // at the bottom: a view of 1000 by 800 gives it 740 by 720. A smaller view stops at 0 instead
    // of a negative size.
    m_background->setGeometry(left, 60, std::max(0, view->width() - left - kMargin), std::max(0, view->height() - 80));
    m_scrollView->setGeometry(m_background->rect());
    m_spinner->move(m_background->width() / 2 - 16, m_background->height() / 2 - 16);
    // Comes after the scroll area's new geometry, from which it takes its measures.
    layoutBigPreview();
}

void TemplatePreviewViewController::loadTemplate(int index)
{
    if (index < 0 || index >= m_templates.size() || !m_titleLabel)
        return;
    // Set before the pictures are handled, since thumbnailArrived and previewArrived compare their
    // template with the current one.
    m_current = index;
    Template& shown = *m_templates.at(index);
    m_titleLabel->setText(
        QStringLiteral("%1 : %2").arg(Strings::text(QStringLiteral("UcCampOverviewModelHtml_Text")), shown.name));
    const QByteArray thumbnail = shown.templateThumbnail();
    if (!thumbnail.isEmpty()) {
        thumbnailArrived(shown);
    } else {
        // The thumbnail of the template left behind must not stay beside the new name.
        m_smallPreview->clear();
        // The watch is in place before the request, so that a download ending at once is heard.
        m_watch->watch(shown, m_watch);
        shown.loadWebThumbnail();
    }
    const QByteArray preview = shown.templatePreview();
    if (!preview.isEmpty()) {
        // The spinner may still turn for the template shown before, whose end will be ignored.
        m_spinner->stopAnimation();
        m_spinner->hide();
        showBigPreview(preview);
    } else {
        showBigPreview(QByteArray());
        m_spinner->show();
        // Brought above the scroll area, which shares its parent and would otherwise cover it if
        // stacked higher.
        m_spinner->raise();
        m_spinner->startAnimation();
        m_watch->watch(shown, m_watch);
        shown.loadWebPreview();
    }
}

void TemplatePreviewViewController::thumbnailArrived(Template& entry)
{
    if (currentTemplate().get() != &entry || !m_smallPreview)
        return;
    const QPixmap pixmap = pixmapOf(entry.templateThumbnail());
    if (pixmap.isNull())
        m_smallPreview->clear();
    else
        m_smallPreview->setPixmap(
            pixmap.scaled(QSize(kThumbWidth - 2, kThumbHeight - 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TemplatePreviewViewController::previewArrived(Template& entry)
{
    // A download begun before a step to another template ends here too; it must change neither the
    // picture nor the spinner of the one now shown.
    if (currentTemplate().get() != &entry || !m_bigPreview)
        return;
    showBigPreview(entry.templatePreview());
    // Stopped whether or not the preview decoded, so a failed download leaves an empty area
    // without a spinner.
    m_spinner->stopAnimation();
    m_spinner->hide();
}

void TemplatePreviewViewController::showBigPreview(const QByteArray& encoded)
{
    // Shown at its full size, unlike the thumbnail; what does not fit is scrolled.
    const QPixmap pixmap = pixmapOf(encoded);
    if (pixmap.isNull())
        m_bigPreview->clear();
    else
        m_bigPreview->setPixmap(pixmap);
    layoutBigPreview();
    // The top of the picture shows first.
    m_scrollView->verticalScrollBar()->setValue(0);
}

void TemplatePreviewViewController::layoutBigPreview()
{
    if (!m_bigPreview || !m_scrollView)
        return;
    // At least as tall as the visible area: a shorter picture stands at its top. A taller
    // one brings the vertical scroll bar, whose width the picture's area leaves to it:
    // as wide as the area that was visible before, it would add a sideways scroll bar
    // with nothing to scroll.
    const QSize image = m_bigPreview->pixmap().isNull() ? QSize() : m_bigPreview->pixmap().size();
    const QSize area = m_scrollView->size();
    // Without a picture the size is -1 by -1, so this is false and the label takes the whole area.
    const bool tall = image.height() > area.height();
    const int bar = tall ? m_scrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollView) : 0;
    // In an area of 740 by 720 with a bar of 15, a picture of 600 by 1500 gives a label of 725 by
    // 1500, and one of 600 by 400 gives 740 by 720. A picture wider than the area keeps its width
    // and scrolls sideways.
    m_bigPreview->resize(std::max(image.width(), area.width() - bar), std::max(image.height(), area.height()));
}

void TemplatePreviewViewController::step(Step step)
{
    // loadTemplate drops an index outside the list, so a press with no templates does nothing.
    loadTemplate(StructuresGalleryModel::stepped(m_current, int(m_templates.size()), step));
}
