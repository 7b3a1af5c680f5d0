#include "HomeViewController.h"

#include "account/Session.h"
#include "core/Strings.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QLabel>
#include <QVBoxLayout>

HomeViewController::HomeViewController(QObject* parent) : TarvonelViewController(parent)
{
}

void HomeViewController::registerAsHomeScreen()
{
    TarvonelWindowController::setHomeScreenFactory([] { return std::make_shared<HomeViewController>(); });
}

QString HomeViewController::title() const
{
    return Strings::text(QStringLiteral("UcHome_Breadcrumb"));
}

QWidget* HomeViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    m_accountLabel = new QLabel(view);
    m_accountLabel->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(28);
    m_accountLabel->setFont(font);
    QPalette palette = m_accountLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(70, 70, 70));
    m_accountLabel->setPalette(palette);
    layout->addStretch(1);
    layout->addWidget(m_accountLabel);
    layout->addStretch(2);
    return view;
}

void HomeViewController::viewDidAppear()
{
    TarvonelViewController::viewDidAppear();
    refreshData();
    if (TarvonelWindowController* window = TarvonelWindowController::sharedWindowController())
        window->refreshSubscriptionText();
}

void HomeViewController::refreshData()
{
    view();
    if (m_accountLabel)
        m_accountLabel->setText(accountText());
}

QString HomeViewController::accountText() const
{
    return Session::currentAccountDisplayname();
}
