#include "HomeViewController.h"

#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/screen/Navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HomeViewController::HomeViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                       QObject* parent)
    : Screen(navigator, parent)
    , m_context(std::move(context))
{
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
    m_accountLabel->setObjectName(QStringLiteral("homeAccountName"));
    m_accountLabel->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(28);
    m_accountLabel->setFont(font);
    QPalette palette = m_accountLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(70, 70, 70));
    m_accountLabel->setPalette(palette);

    // The one thing that can be started from home until its shortcuts exist.
    m_newCampaign = new QPushButton(Strings::text(QStringLiteral("UcHome_NewCampaign")), view);
    m_newCampaign->setObjectName(QStringLiteral("homeNewCampaign"));
    m_newCampaign->setCursor(Qt::PointingHandCursor);
    m_newCampaign->setMinimumSize(220, 40);
    m_newCampaign->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2f9bd6; color: white; border: none; border-radius: 4px; font-size: 15px; }"
        "QPushButton:hover { background: #2588bf; }"));
    connect(m_newCampaign, &QPushButton::clicked, this, [this] {
        if (navigator())
            navigator()->open(Navigator::Destination::NewCampaign);
    });

    layout->addStretch(1);
    layout->addWidget(m_accountLabel);
    layout->addSpacing(24);
    layout->addWidget(m_newCampaign, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return view;
}

void HomeViewController::viewDidAppear()
{
    Screen::viewDidAppear();
    refreshData();
}

void HomeViewController::refreshData()
{
    view();
    if (m_accountLabel)
        m_accountLabel->setText(accountText());
    if (m_newCampaign)
        m_newCampaign->setVisible(navigator() && navigator()->canOpen(Navigator::Destination::NewCampaign));
}

QString HomeViewController::accountText() const
{
    return m_context ? m_context->accountDisplayName : QString();
}
