#include "ui/screen/popins/LinkNotOpenedPopinController.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitFonts.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

constexpr int kNoticeMargin = 25;
constexpr int kNoticeStripHeight = 60;
constexpr int kNoticeFieldHeight = 28;
constexpr int kNoticeCopyWidth = 100;
constexpr int kNoticeButtonHeight = 30;
constexpr int kNoticeOkWidth = 100;

} // namespace

LinkNotOpenedPopinController::LinkNotOpenedPopinController(const QString& caption, const QString& address, int width)
    : PopinContentController(Strings::text(QStringLiteral("HelpLinks_NotOpenedTitle")))
    , m_caption(caption)
    , m_address(address)
    , m_width(std::clamp(width, MinimumWidth, DefaultWidth))
{
}

QWidget* LinkNotOpenedPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("LinkNotOpenedPopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(m_width, 200);

    m_captionLabel = new QLabel(view);
    m_captionLabel->setObjectName(QStringLiteral("linkNotOpenedCaption"));
    m_captionLabel->setTextFormat(Qt::PlainText);
    m_captionLabel->setWordWrap(true);
    m_captionLabel->setFont(KitFonts::arial(13));
    m_captionLabel->setStyleSheet(QStringLiteral("color: #3d3d3d;"));

    // Read-only, not disabled: the address can be selected, by the mouse or the keyboard.
    m_addressField = new QLineEdit(view);
    m_addressField->setObjectName(QStringLiteral("linkNotOpenedAddress"));
    m_addressField->setReadOnly(true);
    m_addressField->setFont(KitFonts::arial(13));
    m_addressField->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #c8c8c8; border-radius: 2px; padding: 0 6px; color: #2f6fb0; "
                       "background: #f7f7f7; selection-background-color: #ff5500; selection-color: white; }"));

    m_copyButton = PopinButtons::makeAlternativeButton(view);
    m_copyButton->setObjectName(QStringLiteral("linkNotOpenedCopy"));
    m_copyButton->setTarget(this, "copyAddress");

    m_copiedLabel = new QLabel(view);
    m_copiedLabel->setObjectName(QStringLiteral("linkNotOpenedCopied"));
    m_copiedLabel->setFont(KitFonts::arial(12));
    m_copiedLabel->setStyleSheet(QStringLiteral("color: #6a6a6a;"));
    m_copiedLabel->hide();

    m_strip = new PopinButtonStrip(view);
    m_okButton = PopinButtons::makeConfirmButton(m_strip);
    m_okButton->setTarget(this, "ok");
    return view;
}

void LinkNotOpenedPopinController::setUpAfterLoad()
{
    m_captionLabel->setText(m_caption);
    m_addressField->setText(m_address);
    m_addressField->setCursorPosition(0);
    m_addressField->selectAll();
    m_copyButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("HelpLinks_CopyAddress")), 2408));
    m_copiedLabel->setText(Strings::text(QStringLiteral("HelpLinks_AddressCopied")));
    m_okButton->setAttributedTitle(FontManager::styledText(Strings::text(QStringLiteral("UcGeneral_OK")), 2408));

    QWidget* popin = view();
    const int column = m_width - 2 * kNoticeMargin;
    const int captionHeight = std::max(m_captionLabel->heightForWidth(column), m_captionLabel->sizeHint().height());
    int y = kNoticeMargin;
    m_captionLabel->setGeometry(kNoticeMargin, y, column, captionHeight);
    y += captionHeight + 12;
    // The copy button is as wide as its title needs, in both languages.
    const int copyWidth = std::max(kNoticeCopyWidth, int(m_copyButton->attributedTitle().size().width()) + 24);
    m_addressField->setGeometry(kNoticeMargin, y, column - copyWidth - 8, kNoticeFieldHeight);
    m_copyButton->setGeometry(m_width - kNoticeMargin - copyWidth, y - 1, copyWidth, kNoticeButtonHeight);
    y += kNoticeFieldHeight + 6;
    m_copiedLabel->setGeometry(kNoticeMargin, y, column, 18);
    y += 18 + 12;
    popin->resize(m_width, y + kNoticeStripHeight);
    m_strip->setGeometry(0, y, m_width, kNoticeStripHeight);
    m_okButton->setGeometry(m_width - kNoticeMargin - kNoticeOkWidth, (kNoticeStripHeight - kNoticeButtonHeight) / 2,
                            kNoticeOkWidth, kNoticeButtonHeight);
}

void LinkNotOpenedPopinController::copyAddress()
{
    QGuiApplication::clipboard()->setText(m_address);
    m_copiedLabel->show();
}

void LinkNotOpenedPopinController::ok()
{
    close();
}
