/*
 * Makes the labels, bodies and buttons of the shop popins and reads their texts and account. The
 * functions keep no state between calls. Labels and buttons belong to the parent they are given,
 * while body() returns a view without a parent, which its caller must hand to an owner.
 */
#include "ShopViews.h"

#include "account/Account.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QLabel>

namespace ShopViews {

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

Account accountOf(const AccountContext* context)
{
    if (!context || !context->storeManager)
        return {};
    const Store store = context->storeManager->store();
    // A missing context, store manager, license or account gives an empty Account, so callers can
    // read its fields without a null check.
    return store.license && store.license->account ? *store.license->account : Account();
}

QLabel* label(QWidget* parent, const QString& name, int pixelSize, bool bold, const QColor& color)
{
    auto* made = new QLabel(parent);
    made->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    made->setFont(font);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, color);
    made->setPalette(palette);
    made->setWordWrap(true);
    return made;
}

QWidget* body(const QString& name, int width, int height)
{
    auto* view = new QWidget;
    view->setObjectName(name);
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // white set below would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(width, height);
    return view;
}

PointingHandCursorButton* button(QWidget* parent, const QString& name, const char* key, int style, bool confirm)
{
    PointingHandCursorButton* made =
        confirm ? PopinButtons::makeConfirmButton(parent) : PopinButtons::makeDismissButton(parent);
    made->setObjectName(name);
    made->setAttributedTitle(FontManager::styledText(text(key), style));
    return made;
}

} // namespace ShopViews
