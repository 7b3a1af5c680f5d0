#include "MessageHeaderSymbols.h"

#include "core/Log.h"
#include "graphics/ImageColor.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/viewutils/ViewPlacement.h"
#include "ui/widgets/ButtonToolbar.h"
#include "ui/widgets/WindowClickCatcher.h"

#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <QXmlStreamReader>

QStringList headerSymbols()
{
    QFile file(QStringLiteral(":/symbols/HeaderSymboles.plist"));
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("Symbols table missing: %1", file.fileName());
        return {};
    }
    // <plist><array><dict><key>name</key><string>…</string></dict>…</array></plist>
    QStringList symbols;
    QXmlStreamReader xml(file.readAll());
    QString key;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
        } else if (xml.name() == QLatin1String("string")) {
            const QString value = xml.readElementText();
            if (key == QLatin1String("name"))
                symbols << value;
            key.clear();
        }
    }
    if (xml.hasError()) {
        QV_LOG_ERROR("Symbols table unreadable: %1", xml.errorString());
        return {};
    }
    return symbols;
}

// --- The list ------------------------------------------------------------------------

MessageHeaderSymbolsScrollView::MessageHeaderSymbolsScrollView(QWidget* parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setGridSize(QSize(40, 40));
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid rgb(175, 175, 175); }"));
    QFont symbolFont = font();
    symbolFont.setPointSize(16);
    setFont(symbolFont);
    for (const QString& symbol : headerSymbols()) {
        auto* item = new QListWidgetItem(symbol, this);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(36, 36));
    }
}

void MessageHeaderSymbolsScrollView::paintEvent(QPaintEvent* event)
{
    if (scrollMenuViewWillDraw)
        scrollMenuViewWillDraw();
    QListWidget::paintEvent(event);
}

// --- The button controller -----------------------------------------------------------

MessageHeaderSymbolsButtonViewController::MessageHeaderSymbolsButtonViewController(const QRect& frame)
{
    m_buttonMenuView = new ToolbarItemView;
    m_buttonMenuView->setGeometry(0, 0, frame.width(), frame.height());
    m_buttonMenu = new Button(m_buttonMenuView);
    m_buttonMenu->setButtonType(Button::ButtonType::PushOnPushOff);
    m_buttonMenu->setBordered(false);
    m_buttonMenu->setFocusPolicy(Qt::NoFocus);
    m_buttonMenu->setTarget(this, "openScrollMenu");
    m_buttonMenuView->setChild(m_buttonMenu);
}

MessageHeaderSymbolsButtonViewController::~MessageHeaderSymbolsButtonViewController()
{
    closeMenu();
    delete m_viewContainer;
    delete m_closeMenuButt;
}

void MessageHeaderSymbolsButtonViewController::setTitle(const QString& text, int style)
{
    m_buttonMenu->setAttributedTitle(FontManager::styledText(text, style));
}

void MessageHeaderSymbolsButtonViewController::setImageAtLeft(const QString& imageName)
{
    const QImage image = KitImages::imageNamed(imageName);
    m_buttonMenu->setImage(ImageColor::colorizedToGrey(image));
    m_buttonMenu->setAlternateImage(ImageColor::colorizedToOrange(image));
}

void MessageHeaderSymbolsButtonViewController::setEnable(bool enabled)
{
    m_buttonMenu->setEnabled(enabled);
    m_buttonMenuView->setEnabled(enabled);
    // A disabled button shows at 40 % opacity.
    m_buttonMenu->setAlphaValue(enabled ? 1.0 : 0.4);
}

void MessageHeaderSymbolsButtonViewController::setAutoresizingButton()
{
    const int width = int(ButtonToolbar::widthInToolbar(*m_buttonMenu)) + 8;
    if (QWidget* slot = m_buttonMenuView->parentWidget())
        slot->resize(width, slot->height());
    m_buttonMenuView->setGeometry(0, 0, width, m_buttonMenuView->height());
}

QPoint MessageHeaderSymbolsButtonViewController::buttonPoint() const
{
    return ViewOrigin::originFromWindow(m_buttonMenuView);
}

void MessageHeaderSymbolsButtonViewController::openScrollMenu()
{
    // The button has just switched: on opens, off (or already open) closes.
    if (!m_buttonMenu->state() || m_isOpen) {
        closeMenu();
        return;
    }
    QWidget* window = m_buttonMenuView->window();
    if (!window || window == m_buttonMenuView) {
        m_buttonMenu->setState(false);
        return;
    }
    m_isOpen = true;
    if (m_delegate)
        m_delegate->updateTokenViewFocus();

    // Closed by the application's menu rule: a press anywhere else, Escape, the page going.
    delete m_closeMenuButt;
    m_closeMenuButt = new WindowClickCatcher(window, m_buttonMenu);
    connect(m_closeMenuButt, &WindowClickCatcher::clicked, this, [this] { closeMenu(); });

    m_point = buttonPoint();
    const int x = m_point.x() + m_buttonMenuView->width() - m_buttonMenu->width();
    const int y = m_point.y() + m_buttonMenuView->height();
    if (!m_viewContainer)
        m_viewContainer = new QWidget(window);
    m_viewContainer->setParent(window);
    m_viewContainer->setGeometry(x, y, PanelWidth, PanelHeight);
    if (!m_list) {
        m_list = new MessageHeaderSymbolsScrollView(m_viewContainer);
        m_list->scrollMenuViewWillDraw = [this] { scrollMenuViewWillDraw(); };
        connect(m_list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { selectedSymbol(item->text()); });
    }
    m_list->setGeometry(m_viewContainer->rect());
    m_list->clearSelection();
    m_list->show();
    m_viewContainer->show();
    m_viewContainer->raise();
    if (m_window != window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_window->installEventFilter(this);
    }
}

void MessageHeaderSymbolsButtonViewController::closeMenu()
{
    if (m_closeMenuButt) {
        m_closeMenuButt->hide();
        m_closeMenuButt->deleteLater();
    }
    if (m_viewContainer)
        m_viewContainer->hide();
    if (m_buttonMenu)
        m_buttonMenu->setState(false);
    m_isOpen = false;
}

void MessageHeaderSymbolsButtonViewController::selectedSymbol(const QString& symbol)
{
    closeMenu();
    if (m_delegate)
        m_delegate->selectedSymbolItem(symbol);
}

void MessageHeaderSymbolsButtonViewController::didResize()
{
    if (m_closeWhenResizing)
        closeMenu();
}

void MessageHeaderSymbolsButtonViewController::scrollMenuViewWillDraw()
{
    // The header scrolled or moved under the open panel: close it.
    if (m_isOpen && buttonPoint() != m_point)
        closeMenu();
}

bool MessageHeaderSymbolsButtonViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_window)
        didResize();
    return QObject::eventFilter(watched, event);
}
