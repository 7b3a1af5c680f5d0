/*
 * Builds one gallery item from child widgets placed by hand and turns clicks into signals that
 * carry the item's index. Both buttons are children of the overlay, so showing or hiding that one
 * widget governs them. The pointer, the thumbnail download and the actions menu decide together
 * whether it shows; m_mouseIsInside and m_menuOpen are kept apart so that the buttons outlast the
 * pointer while the menu is open. The menu is built at its first opening from the keys chosen in
 * the constructor, and chooseAction checks the same keys before it emits.
 */
#include "TemplateItem.h"

#include "core/Strings.h"
#include "ui/kit/MenuCloseRule.h"
#include "ui/kit/TarvonelProgressView.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace {

struct MenuEntry
{
    int key;
    const char* title;
    bool savedOnly;
};

// The order here is the order of the menu and of actionKeys. Entries marked savedOnly are skipped
// for an online template, which leaves it keys 0 and 1.
constexpr MenuEntry kEntries[] = {
    {TemplateItem::CreateCampaign, "TemplateDataObject_CreateCampaign", false},
    {TemplateItem::Preview, "TemplateDataObject_Overview", false},
    {TemplateItem::Rename, "TemplateDataObject_Rename", true},
    {TemplateItem::Delete, "TemplateDataObject_Delete", true},
};

// The translucent grey over an item under the pointer.
class ItemOverlay : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(100, 100, 100, 153));
    }
};

QPushButton* overlayButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:#E8772E;border:0;border-radius:3px;"
                                         "padding:6px 12px;font-weight:bold;}"));
    // The constructor centres the buttons by their width and height, and no layout sets these, so
    // the size is settled here.
    button->adjustSize();
    return button;
}

} // namespace

TemplateItem::TemplateItem(int index, const QString& name, bool saved, bool inCampaign, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
    , m_inCampaign(inCampaign)
{
    setObjectName(QStringLiteral("templateItem%1").arg(index));
    resize(kWidth, kHeight);
    m_imgView = new QLabel(this);
    m_imgView->setObjectName(QStringLiteral("templateImage%1").arg(index));
    m_imgView->setGeometry(0, 0, kWidth, kImageHeight);
    m_imgView->setAlignment(Qt::AlignCenter);
    m_imgView->setStyleSheet(QStringLiteral("background:#FFFFFF;border:1px solid #D3D3D3;border-radius:2px;"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("templateName%1").arg(index));
    // The name starts 6 pixels under the frame, at 241, and has 265 - 235 - 6 = 24 pixels of
    // height.
    m_label->setGeometry(0, kImageHeight + 6, kWidth, kHeight - kImageHeight - 6);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setStyleSheet(QStringLiteral("color:#3A3A3A;"));
    m_label->setText(m_label->fontMetrics().elidedText(name, Qt::ElideRight, kWidth));
    m_label->setToolTip(name);

    m_loader = new TarvonelProgressView(this);
    m_loader->setObjectName(QStringLiteral("templateLoader%1").arg(index));
    m_loader->setUnstated(true);
    m_loader->setGeometry((kWidth - 32) / 2, (kImageHeight - 32) / 2, 32, 32);
    m_loader->hide();
    // Created after the spinner and so stacked above it; setLoading raises the spinner again when
    // a download starts.
    m_overlay = new ItemOverlay(this);
    m_overlay->setObjectName(QStringLiteral("templateOverlay%1").arg(index));
    m_overlay->setGeometry(0, 0, kWidth, kImageHeight);
    m_selectButt = overlayButton(Strings::text(QStringLiteral("UcCampOverviewModelHtml_SelectButton")),
                                 QStringLiteral("templateSelect%1").arg(index), m_overlay);
    if (inCampaign) {
        m_secondButt = overlayButton(Strings::text(QStringLiteral("UcCampOverviewStructure_Title")),
                                     QStringLiteral("templatePreview%1").arg(index), m_overlay);
        connect(m_secondButt, &QPushButton::clicked, this, [this] { emit previewAsked(m_index); });
    } else {
        for (const MenuEntry& entry : kEntries) {
            if (saved || !entry.savedOnly)
                m_actionKeys.append(entry.key);
        }
        m_secondButt =
            overlayButton(Strings::text(QStringLiteral("UcTemplatesHtmlModels_Actes")) + QStringLiteral(" ▾"),
                          QStringLiteral("templateActions%1").arg(index), m_overlay);
        m_secondButt->setStyleSheet(QStringLiteral("QPushButton{color:#3A3A3A;background:#FFFFFF;border:0;"
                                                   "border-radius:3px;padding:6px 12px;}"));
        connect(m_secondButt, &QPushButton::clicked, this, [this] { openMenu(); });
    }
    connect(m_selectButt, &QPushButton::clicked, this, [this] { emit selectAsked(m_index); });
    // The pair stands 6 pixels to either side of the middle, 117: a select button 30 high spans 81
    // to 111 and the second one starts at 123.
    m_selectButt->move((kWidth - m_selectButt->width()) / 2, kImageHeight / 2 - m_selectButt->height() - 6);
    m_secondButt->move((kWidth - m_secondButt->width()) / 2, kImageHeight / 2 + 6);
    m_overlay->hide();
}

TemplateItem::~TemplateItem()
{
    // The menu closing on its way out must not reach the item being destroyed.
    if (m_menu) {
        m_menu->disconnect(this);
        // Deleted while the item is still whole; left as a child, the menu would go in QWidget's
        // destructor, after this class's members.
        delete m_menu;
    }
}

void TemplateItem::setImage(const QByteArray& encoded)
{
    QPixmap pixmap;
    // Bytes that do not decode also remove a picture shown before, and hasImage then returns
    // false.
    if (encoded.isEmpty() || !pixmap.loadFromData(encoded)) {
        m_imgView->clear();
        return;
    }
    // Two pixels less each way leave room for the 1 pixel border: a picture of 800 by 1000 becomes
    // 173 by 216.
    m_imgView->setPixmap(
        pixmap.scaled(QSize(kWidth - 2, kImageHeight - 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TemplateItem::hasImage() const
{
    return !m_imgView->pixmap().isNull();
}

void TemplateItem::setLoading(bool loading)
{
    m_loading = loading;
    m_loader->setVisible(loading);
    if (loading) {
        m_loader->raise();
        m_loader->startAnimation();
    } else {
        m_loader->stopAnimation();
    }
    // In a campaign the buttons stay usable during the download. The end of a download does not
    // bring a hidden overlay back; the pointer has to enter again or press.
    if (loading && !m_inCampaign)
        m_overlay->hide();
}

void TemplateItem::setPreviewOffered(bool offered)
{
    // In the standalone gallery the second button opens the actions menu, so it is left as it is.
    if (!m_inCampaign || !m_secondButt)
        return;
    m_secondButt->setVisible(offered);
    // Alone, a select button 30 high goes to 102, the middle of the image; with the preview button
    // back it returns to 81.
    const int top =
        offered ? kImageHeight / 2 - m_selectButt->height() - 6 : (kImageHeight - m_selectButt->height()) / 2;
    m_selectButt->move((kWidth - m_selectButt->width()) / 2, top);
}

void TemplateItem::setSelectOffered(bool offered)
{
    // The counterpart of setPreviewOffered: this one shows or hides the select button and places
    // the second, the other does the reverse.
    m_selectButt->setVisible(offered);
    if (offered)
        m_secondButt->move((kWidth - m_secondButt->width()) / 2, kImageHeight / 2 + 6);
    else
        m_secondButt->move((kWidth - m_secondButt->width()) / 2, (kImageHeight - m_secondButt->height()) / 2);
}

void TemplateItem::chooseAction(int key)
{
    // The keys are checked here and not just in the menu, so Rename on an online template, or any
    // key in a campaign, emits nothing.
    if (m_actionKeys.contains(key)) {
        switch (key) {
        case CreateCampaign:
            emit campaignAsked(m_index);
            break;
        case Preview:
            emit previewAsked(m_index);
            break;
        case Rename:
            emit renameAsked(m_index);
            break;
        case Delete:
            emit deleteAsked(m_index);
            break;
        default:
            break;
        }
    }
}

void TemplateItem::openMenu()
{
    // Built once and reused, as m_actionKeys does not change after the constructor.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("templateMenu%1").arg(m_index));
        for (const MenuEntry& entry : kEntries) {
            if (!m_actionKeys.contains(entry.key))
                continue;
            QAction* action = m_menu->addAction(Strings::text(QString::fromLatin1(entry.title)));
            action->setObjectName(QStringLiteral("templateAction%1_%2").arg(m_index).arg(entry.key));
            connect(action, &QAction::triggered, this, [this, key = entry.key] {
                // Hidden first, so that menuClosed has settled the overlay before a receiver of
                // the request runs. An action triggered from code would not close the menu by
                // itself.
                m_menu->hide();
                chooseAction(key);
            });
        }
        connect(m_menu, &QMenu::aboutToHide, this, [this] { menuClosed(); });
        MenuCloseRule::follow(m_menu, m_secondButt);
    }
    // Set before the popup, which may take the pointer from the item: pointerLeft must then leave
    // the overlay up.
    m_menuOpen = true;
    m_menu->popup(m_secondButt->mapToGlobal(QPoint(0, m_secondButt->height())));
}

void TemplateItem::pointerEntered()
{
    // While the thumbnail downloads, the standalone item offers nothing.
    if (m_loading && !m_inCampaign)
        return;
    m_mouseIsInside = true;
    m_overlay->show();
    // In a campaign the spinner may be showing, and the buttons have to come above it.
    m_overlay->raise();
}

void TemplateItem::pointerLeft()
{
    // The open menu hangs from a button on the overlay, so the overlay stays; menuClosed later
    // reads the flag set below and hides it.
    if (!m_menuOpen)
        m_overlay->hide();
    m_mouseIsInside = false;
}

void TemplateItem::menuClosed()
{
    m_menuOpen = false;
    m_overlay->setVisible(m_mouseIsInside);
}

void TemplateItem::enterEvent(QEnterEvent*)
{
    pointerEntered();
}

void TemplateItem::leaveEvent(QEvent*)
{
    pointerLeft();
}

void TemplateItem::mousePressEvent(QMouseEvent*)
{
    // No enter event comes for a pointer that was already over the item when its download ended,
    // so a press shows the buttons then.
    pointerEntered();
}
