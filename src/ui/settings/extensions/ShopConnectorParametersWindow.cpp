/*
 * Shows two pages in one body, the shop list and the add form, above a footer whose main button
 * serves both. Each page is built when first shown and then hidden and shown again, while m_page
 * records which one is current and decides what the shared button does. Edits go from the text
 * fields to the form, and the resulting check comes back to the field and to the main button. The
 * footer must exist before a page is shown, since showing one retitles and measures its buttons.
 */
#include "ShopConnectorParametersWindow.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/settings/SettingsControls.h"
#include "ui/widgets/ScrollButton.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <cmath>

namespace {

using Field = ShopConnectorForm::Field;

constexpr int Width = 640;
constexpr int BodyHeight = 330;
constexpr int StripHeight = 60;
constexpr int Inset = 30;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// The connector's name, as the window's texts name it.
QString connectorName()
{
    return text("UcCampRecipients_Prestashop");
}

} // namespace

ShopConnectorParametersWindow::ShopConnectorParametersWindow()
    : PopinContentController(text("UcPrestaShopPopin_Title").arg(connectorName()))
{
}

ShopConnectorParametersWindow::~ShopConnectorParametersWindow() = default;

// The order matters: the body is the parent of the pages, and both footer buttons must exist, the
// second with its title, before showShopView lays the footer out.
QWidget* ShopConnectorParametersWindow::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ShopConnectorParametersWindow"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(Width, BodyHeight + StripHeight);
    m_body = new QWidget(view);
    m_body->setObjectName(QStringLiteral("shopConnectorBody"));
    m_body->setGeometry(0, 0, Width, BodyHeight);

    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, BodyHeight, Width, StripHeight);
    m_cancelOrEnableButton = PopinButtons::makeConfirmButton(strip);
    m_cancelOrEnableButton->setObjectName(QStringLiteral("shopConnectorCancelOrEnable"));
    m_readMoreButton = PopinButtons::makeDismissButton(strip);
    m_readMoreButton->setObjectName(QStringLiteral("shopConnectorReadMore"));
    // Fixes just the height here; layoutFooter sets the widths from the titles.
    for (PointingHandCursorButton* button : {m_cancelOrEnableButton.data(), m_readMoreButton.data()})
        button->resize(button->width(), 30);
    connect(m_readMoreButton, &QAbstractButton::clicked, this,
            [] { LinkOpening::openWebPage(text("UcPrestaShopPopin_ActivationKeyInfoMoreLink")); });
    // Connected once for both pages: the handler looks at the current page, so changing the title
    // needs no new connection.
    connect(m_cancelOrEnableButton, &QAbstractButton::clicked, this, &ShopConnectorParametersWindow::cancelOrEnable);
    m_readMoreButton->setAttributedTitle(FontManager::styledText(text("UcPrestaShopPopin_ActivationKeyInfoMore"), 98));
    showShopView();
    return view;
}

// A new title can change the widest width, so both buttons are placed again. The key must be a
// Latin-1 text key, not a text already looked up.
void ShopConnectorParametersWindow::setCancelOrEnableTitle(const char* key)
{
    m_cancelOrEnableButton->setAttributedTitle(FontManager::styledText(text(key), 98));
    layoutFooter();
}

void ShopConnectorParametersWindow::layoutFooter()
{
    // Both buttons take the width of the wider one, the main one 20 points from the
    // right edge and the other 8 points left of it.
    const int widest = std::max({100, int(std::ceil(m_cancelOrEnableButton->attributedTitle().size().width())) + 30,
                                 int(std::ceil(m_readMoreButton->attributedTitle().size().width())) + 30});
    const int y = (StripHeight - 30) / 2;
    // With short titles the width stays at 100, which puts the main button at 640 - 20 - 100 = 520
    // and the other at 412. A title 121.3 wide gives 122 + 30 = 152 and moves them to 468 and 308.
    m_cancelOrEnableButton->setGeometry(Width - 20 - widest, y, widest, 30);
    m_readMoreButton->setGeometry(m_cancelOrEnableButton->x() - 8 - widest, y, widest, 30);
}

// Disables a control and fades it to match; a null control is ignored.
void ShopConnectorParametersWindow::enableObject(QWidget* control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    // The effect is kept and reused, as this runs at every edit of a field. An effect of another
    // kind fails the cast and is replaced; the widget owns the one it is given and deletes the
    // former.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(control->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(control);
        control->setGraphicsEffect(effect);
    }
    effect->setOpacity(enabled ? 1.0 : 0.4);
}

// Runs once, on the first showShopView, and needs m_body. The page stays a child of the body and
// is hidden, not destroyed, when the add page shows.
void ShopConnectorParametersWindow::buildShopView()
{
    m_shopView = new QWidget(m_body);
    m_shopView->setObjectName(QStringLiteral("shopConnectorShops"));
    m_shopView->setGeometry(m_body->width() - Width, 0, Width, BodyHeight);
    SettingsControls::label(m_shopView, QStringLiteral("shopAvailableTitle"),
                            QStringLiteral("UcPrestaShopPopin_ShopsAvailable"), 262)
        ->setGeometry(Inset, 24, 400, 24);
    m_addShopButton = new PointingHandCursorButton(m_shopView);
    m_addShopButton->setObjectName(QStringLiteral("shopConnectorAddShop"));
    m_addShopButton->setBordered(false);
    AttributedString title = FontManager::styledText(QStringLiteral("+ "), 259);
    title.append(FontManager::styledText(text("UcPrestaShopPopin_AddShop"), 257));
    m_addShopButton->setAttributedTitle(title);
    // The title is made of two styled pieces, so its width is measured after joining them. The
    // button then ends at 640 - 30 - 10 = 600 whatever the length of the text.
    const int titleWidth = int(std::ceil(title.size().width())) + 12;
    m_addShopButton->setGeometry(Width - Inset - titleWidth - 10, 24, titleWidth, 24);
    connect(m_addShopButton, &QAbstractButton::clicked, this, &ShopConnectorParametersWindow::showAddView);
    // The list of the connected shops; nothing fills it yet.
    auto* listArea = new QFrame(m_shopView);
    listArea->setObjectName(QStringLiteral("shopsAvailableList"));
    listArea->setFrameShape(QFrame::StyledPanel);
    // The area runs from 60 to 260, which leaves 10 points before the buttons at 270.
    listArea->setGeometry(Inset, 60, Width - 2 * Inset, 200);
    m_shopList = new ScrollButton(listArea);
    m_shopList->setObjectName(QStringLiteral("shopConnectorShopList"));
    m_shopList->setGeometry(0, 0, listArea->width(), 28);
    m_editButton = new PointingHandCursorButton(m_shopView);
    m_editButton->setObjectName(QStringLiteral("shopConnectorEdit"));
    m_editButton->setBordered(false);
    m_editButton->setAttributedTitle(FontManager::styledText(text("UcPrestaShopPopin_Edit"), 257));
    m_editButton->setGeometry(Inset, 270, 120, 24);
    m_deleteButton = new PointingHandCursorButton(m_shopView);
    m_deleteButton->setObjectName(QStringLiteral("shopConnectorDelete"));
    m_deleteButton->setBordered(false);
    m_deleteButton->setAttributedTitle(FontManager::styledText(text("UcPrestaShopPopin_Delete"), 257));
    m_deleteButton->setGeometry(Inset + 130, 270, 120, 24);
}

// Runs once, on the first showAddView, and fills m_fields, which that method then uses without
// testing the pointers.
void ShopConnectorParametersWindow::buildAddView()
{
    m_addView = new QWidget(m_body);
    m_addView->setObjectName(QStringLiteral("shopConnectorAdd"));
    m_addView->setGeometry(m_body->width() - Width, 0, Width, BodyHeight);
    m_backButton = new PointingHandCursorButton(m_addView);
    m_backButton->setObjectName(QStringLiteral("shopConnectorBack"));
    m_backButton->setBordered(false);
    const AttributedString back = FontManager::styledText(text("UcPrestaShopPopin_Back"), 132);
    m_backButton->setAttributedTitle(back);
    m_backButton->setGeometry(Inset - 6, 12, int(std::ceil(back.size().width())) + 12, 22);
    connect(m_backButton, &QAbstractButton::clicked, this, &ShopConnectorParametersWindow::showShopView);

    // Describes one line of the form, so that the three fields share the same layout and
    // connections. The placeholder and the information are full texts, while the title is a key
    // that the label call receives.
    struct Row
    {
        Field field;
        const char* titleKey;
        const char* name;
        QString placeholder;
        QString info;
    };
    const Row rows[] = {
        {Field::Name, "UcPrestaShopPopin_ShopDisplayName", "shopConnectorName", QStringLiteral("PrestaShop"), {}},
        {Field::Address, "UcPrestaShopPopin_URL", "shopConnectorAddress", text("UcPrestaShopPopin_URLExample"),
         text("UcPrestaShopPopin_URLInfo").arg(connectorName())},
        {Field::Key, "UcPrestaShopPopin_ActivationKey", "shopConnectorKey", text("UcPrestaShopPopin_KeyExample"),
         text("UcPrestaShopPopin_ActivationKeyInfo").arg(text("UcListContacts_Prestashop"))},
    };
    // The rows start at 44, 134 and 224. The last field takes 250 to 278, inside the body's 330
    // points; a fourth row would start at 314 and run past it.
    int y = 44;
    for (const Row& row : rows) {
        SettingsControls::label(m_addView, QString::fromLatin1(row.name) + QStringLiteral("Title"),
                                QLatin1String(row.titleKey), 262)
            ->setGeometry(Inset, y, 300, 22);
        if (!row.info.isEmpty()) {
            QLabel* info = SettingsControls::wrappedText(
                m_addView, QString::fromLatin1(row.name) + QStringLiteral("Text"), row.info, 230);
            // The information starts at 330 and is 280 wide, ending at the right inset, 610. The
            // field below covers 30 to 290, so the two columns do not touch.
            info->setGeometry(Inset + 300, y, Width - 2 * Inset - 300, 40);
        }
        auto* field = new TarvonelTextfield(QRectF(Inset, y + 26, Width - 2 * Inset - 320, 28), m_addView);
        field->setObjectName(QLatin1String(row.name));
        field->setPlaceholderText(row.placeholder);
        // Copied for the connections below, since the row itself is gone once this method returns.
        const Field which = row.field;
        // textEdited is sent for the user's typing and not for changes made by code. Clearing the
        // fields in showAddView therefore runs no check and brings up no mandatory-field error.
        connect(field, &QLineEdit::textEdited, this, [this, which] { textDidChange(which); });
        // Sent on Return and also when the field loses focus, which can happen while the pages are
        // being changed.
        connect(field, &QLineEdit::editingFinished, this, [this, which] { textDidEndEditing(which); });
        m_fields[which] = field;
        y += 90;
    }
}

// Gives null for a value outside the three fields, such as FieldCount, and also as long as the add
// page has not been built.
TarvonelTextfield* ShopConnectorParametersWindow::field(ShopConnectorForm::Field which) const
{
    return which >= 0 && which < ShopConnectorForm::FieldCount ? m_fields[which].data() : nullptr;
}

// Also the back button's action. On the first call the add page and its back button do not exist
// yet, hence the tests.
void ShopConnectorParametersWindow::showShopView()
{
    if (!m_shopView)
        buildShopView();
    // Set before the add page is hidden: a field losing focus then can still report the end of its
    // editing, and textDidEndEditing ignores it by this value. Otherwise the check could disable
    // the button that now cancels.
    m_page = Page::Shops;
    setCancelOrEnableTitle("UcPrestaShopPopin_Cancel");
    // The add page may have left the button disabled, and cancelling must be possible whatever the
    // form holds.
    enableObject(m_cancelOrEnableButton, true);
    if (m_backButton)
        enableObject(m_backButton, false);
    m_shopView->show();
    if (m_addView)
        m_addView->hide();
}

// Relies on the shop page having been built, which loadView does by showing it first.
void ShopConnectorParametersWindow::showAddView()
{
    if (!m_addView)
        buildAddView();
    m_page = Page::Add;
    setCancelOrEnableTitle("UcPrestaShopPopin_InitPrestaShop");
    // The form is about to be emptied, so nothing can be added until showCheck finds all three
    // fields valid.
    enableObject(m_cancelOrEnableButton, false);
    enableObject(m_backButton, true);
    m_shopView->hide();
    m_addView->show();
    // Each opening starts empty, no error shown until the user types.
    m_form.reset();
    // The form was reset on its own, so the controls have to be brought to the same state here: no
    // text, no error, no message and no waiting for a first edit.
    for (int which = 0; which < ShopConnectorForm::FieldCount; ++which) {
        m_fields[which]->clear();
        m_fields[which]->setIsError(false);
        m_fields[which]->setErrorMessage(QString());
        m_fields[which]->setErrorCursorIfShouldWaitForFirstEdition(std::nullopt);
    }
}

// Copies the form's check of one field to its control. The field is not tested for null, so
// callers must have done it, as both do.
void ShopConnectorParametersWindow::showCheck(ShopConnectorForm::Field which)
{
    TarvonelTextfield* shown = field(which);
    const ShopConnectorForm::Check& check = m_form.check(which);
    shown->setErrorCursorIfShouldWaitForFirstEdition(check.waitForFirstEdition);
    shown->setErrorMessage(check.messageKey.isEmpty() ? QString() : Strings::text(check.messageKey));
    shown->setIsError(check.isError);
    // Decided on the whole form, not on this field alone: a valid key leaves the button disabled
    // while the address is still empty.
    enableObject(m_cancelOrEnableButton, m_form.isAllFieldsValid());
}

void ShopConnectorParametersWindow::textDidChange(ShopConnectorForm::Field which)
{
    if (!field(which))
        return;
    m_form.textDidChange(which, field(which)->text());
    showCheck(which);
}

// For the address the form does nothing here, so its check from the last edit is shown again
// unchanged.
void ShopConnectorParametersWindow::textDidEndEditing(ShopConnectorForm::Field which)
{
    if (!field(which) || m_page != Page::Add)
        return;
    m_form.textDidEndEditing(which, field(which)->text());
    showCheck(which);
}

void ShopConnectorParametersWindow::cancelOrEnable()
{
    // On the add page the shop would be checked with the connector and kept: not yet.
    if (m_page == Page::Shops)
        close();
}
