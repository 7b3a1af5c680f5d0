/*
 * Builds the panel for a social links module and carries values between its widgets and one
 * SocialLinksModel. Going in, editElement asks the model to read an element; the model answers
 * later with its loaded signal, and reload then fills the three choice groups and the rows. Going
 * out, clicks and typing call the model's setters directly. The two directions do not feed each
 * other, since the widgets are filled with calls that do not raise the signals listened to here. A
 * row number is the only key shared by a cell and the model, so both must list the networks in the
 * same order.
 */
#include "ModuleSocialEditionViewController.h"

#include "BuilderPanelRegistry.h"
#include "SocialIcons.h"
#include "SocialLinksModel.h"
#include "core/Strings.h"
#include "html/SocialNetwork.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

SocialCell::SocialCell(int row, SocialLinksModel* model, QWidget* parent)
    : QWidget(parent)
    , m_row(row)
    , m_model(model)
{
    setObjectName(QStringLiteral("SocialCell%1").arg(row));
    // The fixed height goes with the fixed positions in resizeEvent: the 34 pixel icon and field
    // start at 7 and end at 41, inside the 49 of the row.
    setFixedHeight(kHeight);
    m_trigger = new QCheckBox(this);
    m_trigger->setObjectName(QStringLiteral("snTrigger"));
    m_trigger->setCursor(Qt::PointingHandCursor);
    m_icon = new QToolButton(this);
    m_icon->setObjectName(QStringLiteral("snIcon"));
    m_icon->setAutoRaise(true);
    m_icon->setIconSize(QSize(30, 30));
    m_icon->setCursor(Qt::PointingHandCursor);
    m_urlField = new QLineEdit(this);
    m_urlField->setObjectName(QStringLiteral("urlField"));
    // These signals come from the user alone: clicked is not raised by setChecked, nor textEdited
    // by setText. That lets setWithSocialNetwork fill the row without writing back to the model.
    connect(m_trigger, &QCheckBox::clicked, this, [this] { triggerChanged(); });
    connect(m_icon, &QToolButton::clicked, this, [this] { switcher(); });
    connect(m_urlField, &QLineEdit::textEdited, this, &SocialCell::controlTextDidChange);
    // Return only gives up the focus; a valid address has already gone to the model while it was
    // typed.
    connect(m_urlField, &QLineEdit::returnPressed, m_urlField, &QLineEdit::clearFocus);
}

void SocialCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_trigger->setGeometry(10, 16, 18, 17);
    m_icon->setGeometry(30, 7, 34, 34);
    // The field starts at 70 and leaves 10 free on the right: a row 300 wide gives 300 - 80 = 220.
    // Below a width of 120 it stays at 40 and runs into that margin.
    m_urlField->setGeometry(70, 7, std::max(40, event->size().width() - 80), 34);
}

void SocialCell::setWithSocialNetwork(const SocialNetwork& network)
{
    m_trigger->setChecked(network.checked);
    m_icon->setIcon(QPixmap::fromImage(SocialIcons::rowIcon(network.code)));
    m_icon->setToolTip(network.name);
    m_urlField->setToolTip(network.placeholder);
    // An unchecked network shows an empty field even if it holds an address; its name then appears
    // as the placeholder.
    m_urlField->setText(network.checked ? network.urlValue : QString());
    m_urlField->setPlaceholderText(network.name);
    m_urlField->setEnabled(network.checked);
    // Filling the row replaces whatever was typed, so an earlier red border no longer applies.
    showRejected(false);
}

void SocialCell::triggerChanged()
{
    if (!m_model)
        return;
    // The model updates its own list at once and queues the work on the page, so the next line can
    // already read the new state back. That refill is what enables or empties the address field.
    m_model->setChecked(m_row, m_trigger->isChecked());
    // value() yields a default network when the row is outside the list, where indexing would be
    // out of bounds.
    setWithSocialNetwork(m_model->socialNetworks().value(m_row));
}

void SocialCell::switcher()
{
    // setChecked does not raise clicked, so the model has to be told by the explicit call that
    // follows.
    m_trigger->setChecked(!m_trigger->isChecked());
    triggerChanged();
}

void SocialCell::controlTextDidChange(const QString& text)
{
    // setAddress returns false for an address it refuses and keeps the former one; the border then
    // shows the refusal while the typed text stays in place.
    if (m_model)
        showRejected(!m_model->setAddress(m_row, text));
}

void SocialCell::showRejected(bool rejected)
{
    m_rejected = rejected;
    m_urlField->setStyleSheet(rejected ? QStringLiteral("QLineEdit { border: 1px solid #D0021B; }") : QString());
}

ModuleSocialEditionViewController::ModuleSocialEditionViewController(const BuilderPanelContext& context,
                                                                     QWidget* parent)
    : BuilderEditionPanel(parent)
    , m_model(new SocialLinksModel(context.webView, this))
{
    setObjectName(QStringLiteral("ModuleSocialEditionViewController"));
    // The model needs the campaign and send before a change is made, as they decide whether rows
    // and icon files are written beside the page.
    m_model->setCampaign(context.campaign, context.send);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(Strings::text(QStringLiteral("VmTemplatesBlocksmithSocial_Title")).toUpper(), this);
    title->setObjectName(QStringLiteral("socialTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    // The first cell of each group gets id 0 and starts checked, so the order of these lists
    // matters to the handlers connected below.
    m_sizeMatrix = matrix(QStringLiteral("VmTemplatesBlocksmithSocial_Size"),
                          {{QStringLiteral("BigSize"), QStringLiteral("VmTemplatesBlocksmithSocial_Big")},
                           {QStringLiteral("SmallSize"), QStringLiteral("VmTemplatesBlocksmithSocial_Small")}},
                          layout);
    m_colorMatrix = matrix(QStringLiteral("VmTemplatesBlocksmithSocial_Style"),
                           {{QStringLiteral("Color"), QStringLiteral("VmTemplatesBlocksmithSocial_Color")},
                            {QStringLiteral("BlackWhite"), QStringLiteral("VmTemplatesBlocksmithSocial_BlackWhite")}},
                           layout);
    m_alignMatrix = matrix(QStringLiteral("VmTemplatesBlocksmithSocial_Alignment"),
                           {{QStringLiteral("AlignLeft"), QStringLiteral("VmTemplatesBlocksmithSocial_Left")},
                            {QStringLiteral("AlignCenter"), QStringLiteral("VmTemplatesBlocksmithSocial_Center")},
                            {QStringLiteral("AlignRight"), QStringLiteral("VmTemplatesBlocksmithSocial_Right")}},
                           layout);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("socialTable"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget(scroll);
    rows->setAutoFillBackground(true);
    QPalette palette = rows->palette();
    palette.setColor(QPalette::Window, QColor(245, 245, 245));
    rows->setPalette(palette);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    const QList<SocialNetwork> networks = SocialNetwork::allNetworks();
    // The rows are created once, in the order of allNetworks(), which is also the order the model
    // uses when it reads a module. Later loads refill these cells and never reorder them.
    for (int row = 0; row < networks.size(); ++row) {
        auto* cell = new SocialCell(row, m_model, rows);
        cell->setWithSocialNetwork(networks[row]);
        rowsLayout->addWidget(cell);
        m_cells.append(cell);
    }
    rowsLayout->addStretch();
    scroll->setWidget(rows);
    layout->addWidget(scroll, 1);

    auto* cancel = new QPushButton(Strings::text(QStringLiteral("VmTemplatesBlocksmithSocial_Back")), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel = cancel;
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(cancel, &QPushButton::clicked, this, &BuilderEditionPanel::editionCancelled);

    // Id 0 is the first cell of the group: a click on "BigSize" gives setBig(true), one on
    // "SmallSize" has id 1 and gives setBig(false). idClicked is not raised by setChecked, so
    // reload does not trigger a write.
    connect(m_sizeMatrix, &QButtonGroup::idClicked, this, [this](int id) { m_model->setBig(id == 0); });
    connect(m_colorMatrix, &QButtonGroup::idClicked, this, [this](int id) { m_model->setColored(id == 0); });
    // The id is cast straight to Align, so the enumerators must keep the order of the cells: left
    // 0, center 1, right 2.
    connect(m_alignMatrix, &QButtonGroup::idClicked, this,
            [this](int id) { m_model->setAlign(static_cast<SocialLinksModel::Align>(id)); });
    connect(m_model, &SocialLinksModel::loaded, this, &ModuleSocialEditionViewController::reload);
}

// Lays out one titled line of exclusive radio buttons and returns their group. Each pair holds the
// button's object name, which choice() looks up, and the key of its label. The list must not be
// empty, since button 0 is checked at the end.
QButtonGroup* ModuleSocialEditionViewController::matrix(const QString& titleKey,
                                                        const QList<std::pair<QString, QString>>& cells,
                                                        QVBoxLayout* layout)
{
    auto* group = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    auto* title = new QLabel(Strings::text(titleKey), this);
    title->setMinimumWidth(120);
    row->addWidget(title);
    for (int i = 0; i < cells.size(); ++i) {
        auto* button = new QRadioButton(Strings::text(cells[i].second), this);
        button->setObjectName(cells[i].first);
        group->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);
    group->button(0)->setChecked(true);
    return group;
}

// Searches all three groups, so an identifier has to be unique across them; an unknown one gives
// null.
QAbstractButton* ModuleSocialEditionViewController::choice(const QString& identifier) const
{
    for (QButtonGroup* group : {m_sizeMatrix, m_colorMatrix, m_alignMatrix}) {
        for (QAbstractButton* button : group->buttons()) {
            if (button->objectName() == identifier)
                return button;
        }
    }
    return nullptr;
}

void ModuleSocialEditionViewController::selectCellWithIdentifier(const QString& identifier)
{
    if (QAbstractButton* button = choice(identifier))
        button->setChecked(true);
}

// Returns before the element is read: the widgets change when the model's loaded signal reaches
// reload.
void ModuleSocialEditionViewController::editElement(const QString& elementId, bool insideContent, bool theme)
{
    (void)insideContent, (void)theme;
    m_model->setSocialNetWorksWithNode(elementId);
}

// Filling a new module does not raise loaded, so the rows take its links only when editElement
// reads them.
void ModuleSocialEditionViewController::initializeNewModule(const QString& moduleId)
{
    m_model->initializeNewModuleWithNode(moduleId);
}

void ModuleSocialEditionViewController::reload()
{
    selectCellWithIdentifier(m_model->isBig() ? QStringLiteral("BigSize") : QStringLiteral("SmallSize"));
    selectCellWithIdentifier(m_model->isColored() ? QStringLiteral("Color") : QStringLiteral("BlackWhite"));
    selectCellWithIdentifier(m_model->align() == SocialLinksModel::AlignCenter  ? QStringLiteral("AlignCenter")
                             : m_model->align() == SocialLinksModel::AlignRight ? QStringLiteral("AlignRight")
                                                                                : QStringLiteral("AlignLeft"));
    const QList<SocialNetwork>& networks = m_model->socialNetworks();
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (int row = 0; row < m_cells.size() && row < networks.size(); ++row)
        m_cells[row]->setWithSocialNetwork(networks[row]);
}
