/*
 * Runs the page on which a split test is set up: what is split, how large the groups are and how
 * the winner is chosen. loadView builds the controls from the model, and their choices go back to
 * it as the user makes them; saveData stores them at the end of a drag and on leaving. A drag
 * changes m_layout, from which the percent, the group counts, the page's validity and the labels
 * follow in that order. Each showing reads the recipient count again, refits the band and may
 * offer a popin whose answer arrives through the delegate methods.
 */
#include "SplitViewController.h"

#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "session/AccountSettings.h"
#include "ui/campaign/settings/SettingsPageControls.h"
#include "ui/kit/Button.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/viewutils/ViewDisableSubviews.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int kMargin = 40;
constexpr int kBandY = 206;
constexpr int kBandHeight = 120;
constexpr int kWinnerY = 420;
// Equal to the step between the winner buttons in buildWinner, so that each explanation stands
// under its button; the two must change together.
constexpr int kInfoShift = 220;
constexpr int kInfoY = 140;
constexpr int kInfoWidth = 420;
constexpr int kWinnerHeight = 200;

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// "1 recipient", "12 recipients".
QString recipientsText(qint64 count)
{
    // 0 takes the singular form as well as 1; the plural starts at 2.
    return Strings::text(count < 2 ? QStringLiteral("UcCampSplit_Recipients")
                                   : QStringLiteral("UcCampSplit_Recipients_plural"))
        .arg(InterfaceNumbers::count(count));
}

QLabel* zoneLabel(QWidget* zone, const QString& name, bool bold)
{
    auto* label = new QLabel(zone);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(94, 94, 94); background: transparent;"));
    return label;
}

// Carries freshly built widgets from zone() to the page's members. It owns nothing: the band is
// the parent of the view, and the view of its labels.
struct Zone
{
    QWidget* view;
    QLabel* title;
    QLabel* subtitle;
};

Zone zone(QWidget* band, const QString& name, const QString& colour, const char* title)
{
    auto* view = new QWidget(band);
    view->setObjectName(name);
    view->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the background and the rounded corners do not spread
    // to the labels inside.
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 3px; }").arg(name, colour));
    view->resize(100, kBandHeight);
    QLabel* titleLabel = zoneLabel(view, name + QStringLiteral("Title"), true);
    titleLabel->setText(text(title));
    titleLabel->setGeometry(0, 34, 100, 24);
    QLabel* subtitleLabel = zoneLabel(view, name + QStringLiteral("Subtitle"), false);
    // Two lines when the count and its word do not fit side by side ("1 000 000" over
    // "destinataires" in a narrow group).
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setGeometry(0, 64, 100, 36);
    return {view, titleLabel, subtitleLabel};
}

// The line a group's subtitle is fitted to: the whole text when it fits at the smallest
// size, else the longer of its count and its word, as it then wraps between them (the
// count's own separators do not break).
QString fittingLine(const QString& text, float width)
{
    // The last plain space separates the count from its word, so "1 000 000 destinataires" splits
    // into "1 000 000" and "destinataires".
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    // fittedFontSize answers one less than the first size that is too wide, so 7 means that the
    // text does not fit even at 8.
    if (space < 0 || SplitGeometry::fittedFontSize(text, width, 8, 11) >= 8)
        return text;
    // The two widths are only compared with each other, so the font's default size will do.
    const QFontMetricsF metrics(QFont(QStringLiteral("Arial")));
    const QString count = text.left(space);
    const QString word = text.mid(space + 1);
    return metrics.horizontalAdvance(count) >= metrics.horizontalAdvance(word) ? count : word;
}

void setFontSize(QLabel* label, int size)
{
    QFont font = label->font();
    // QFont rejects sizes of 0 and below, hence the floor of 1.
    font.setPointSizeF(std::max(1, size));
    label->setFont(font);
}

} // namespace

SplitViewController::SplitViewController(const std::shared_ptr<StoreManager>& store,
                                         const std::shared_ptr<CampaignManager>& campaign,
                                         Screen* campaignsViewController, bool isSendA)
    : CampaignRightViewController(store, campaign, campaignsViewController, isSendA)
    , m_model(std::make_unique<SplitTestModel>(campaign))
{
    initView();
}

SplitViewController::~SplitViewController()
{
    // The popin outlives the page on screen: it must not answer a page that is gone.
    if (m_needMoreRecipientsPopin && m_needMoreRecipientsPopin->isDisplayed())
        m_needMoreRecipientsPopin->close();
}

QString SplitViewController::sectionTitle() const
{
    return text("UcCampSplit_Title");
}

QWidget* SplitViewController::loadView()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SplitViewController"));
    page->resize(1000, 640);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);

    // Read again here, so the controls start from the metadata as it is now and not as it was when
    // the model was made.
    m_model->load();
    buildTest(page);
    buildSplit(page);
    buildWinner(page);
    // The order matters from here: configWinner fills controls that buildWinner made, the help
    // icons are placed from the finished titles, and layoutSections gives the band the width from
    // which setPourcentageSplit computes the zones.
    configWinner();
    configButtonHelp(page);
    layoutSections();
    setPourcentageSplit();

    // Loading ends as a drag does: the settings kept (the percent brought within its
    // range), the screen told.
    QV_LOG_VERBOSE("[SplitViewController] loaded");
    // For a campaign that is no longer a draft, save writes nothing and only the delegate is told.
    mouseFinishDrag();
    return page;
}

void SplitViewController::buildTest(QWidget* page)
{
    using namespace SettingsPageControls;
    m_testTitle = label(page, text("UcCampSplit_Test"), 30, true);
    m_testTitle->setObjectName(QStringLiteral("splitTestTitle"));
    m_testTitle->move(kMargin, 20);
    // The three arrays follow the values of Kind, as the index plus 1 is both the button's tag and
    // the kind it stands for: Sender 1, Subject 2, Message 3. Reordering one of them alone would
    // select the wrong button.
    const char* titles[] = {"UcCampSplitTestDecision_SplitOnSender", "UcCampSplitTestDecision_SplitOnObject",
                            "UcCampSplitTestDecision_SplitOnMessage"};
    const char* names[] = {"splitKindSender", "splitKindSubject", "splitKindMessage"};
    const char* actions[] = {"actionKindSender", "actionKindSubject", "actionKindMessage"};
    const qint64 selected = m_model->selectedKind();
    for (int index = 0; index < 3; ++index) {
        Button* button = radio(page, text(titles[index]));
        button->setObjectName(QLatin1String(names[index]));
        button->setTag(index + 1);
        button->move(kMargin + index * 220, m_testTitle->y() + m_testTitle->height() + 16);
        button->setTarget(this, actions[index]);
        button->setState(selected == index + 1);
        m_kindButtons[index] = button;
    }
}

void SplitViewController::buildSplit(QWidget* page)
{
    using namespace SettingsPageControls;
    m_splitTitle = label(page, text("UcCampSplit_Split"), 30, true);
    m_splitTitle->move(kMargin, 120);
    m_splitSubtitle = label(page, text("UcCampSplit_GroupsDefinition"), 31, true);
    m_splitSubtitle->move(kMargin, 150);

    m_contentSplitZone = new QWidget(page);
    m_contentSplitZone->setObjectName(QStringLiteral("contentSplitZone"));
    m_contentSplitZone->setGeometry(kMargin, kBandY, page->width() - 2 * kMargin, kBandHeight);
    const Zone a = zone(m_contentSplitZone, QStringLiteral("splitTestZoneA"), QStringLiteral("rgb(253, 233, 212)"),
                        "UcCampSplit_GroupA");
    const Zone b = zone(m_contentSplitZone, QStringLiteral("splitTestZoneB"), QStringLiteral("rgb(219, 233, 247)"),
                        "UcCampSplit_GroupB");
    const Zone rest = zone(m_contentSplitZone, QStringLiteral("splitTestZoneRes"), QStringLiteral("rgb(239, 239, 239)"),
                           "UcCampSplit_Rest");
    m_zoneA = a.view;
    m_titleA = a.title;
    m_subtitleA = a.subtitle;
    m_zoneB = b.view;
    m_titleB = b.title;
    m_subtitleB = b.subtitle;
    m_zoneRest = rest.view;
    m_titleRest = rest.title;
    m_subtitleRest = rest.subtitle;

    // Made after the three zones, so it stacks above them and gets the mouse where they overlap.
    m_scroller = new SplitScrollerView(m_contentSplitZone);
    m_scroller->resize(DividerWidth, kBandHeight);
    m_scroller->setDelegate(this);

    // A child of the page and not of the band, which is why layoutBand adds the band's own
    // position when it places this label.
    m_pourcentage = new QLabel(page);
    m_pourcentage->setObjectName(QStringLiteral("pourcentageSplitTextField"));
    m_pourcentage->setAlignment(Qt::AlignCenter);
    m_pourcentage->setStyleSheet(QStringLiteral("color: rgb(243, 146, 0); font: bold 14px Arial;"));
    m_pourcentage->resize(80, 22);

    m_warning = new QLabel(text("UcCampSplit_TooFewRecipients"), page);
    m_warning->setObjectName(QStringLiteral("tooFewRecipientsWarning"));
    m_warning->setStyleSheet(QStringLiteral("color: rgb(208, 2, 27); font: 13px Arial;"));
    // Starts at 206 + 120 + 30 = 356, just under the percent label, which runs from 330 to 352.
    m_warning->setGeometry(kMargin, kBandY + kBandHeight + 30, 700, 20);
}

void SplitViewController::buildWinner(QWidget* page)
{
    using namespace SettingsPageControls;
    m_winnerContainer = new QWidget(page);
    m_winnerContainer->setObjectName(QStringLiteral("winnerViewContainer"));
    m_winnerContainer->setGeometry(kMargin, kWinnerY, 900, kWinnerHeight);
    m_winnerTitle = label(m_winnerContainer, text("UcCampSplit_InfoWinnerTitle"), 30, true);
    m_winnerTitle->move(0, 0);
    m_winnerSubtitle = label(m_winnerContainer, text("UcCampSplit_MethodBestObject"), 230);
    m_winnerSubtitle->move(0, 30);

    // Open rate, click rate, manual: this is not the order of the Trigger values, which are 1, 2
    // and 0. selectWinner and winnerButton rely on the same order of buttons, and placeWinnerInfo
    // on the same columns.
    const char* titles[] = {"UcCampSplit_BestOpenRate", "UcCampSplit_BestClicRate", "UcCampSplit_Manual"};
    const char* names[] = {"winnerOpenRateButtonCell", "winnerClicRateButtonCell", "winnerManualButtonCell"};
    const char* actions[] = {"actionWinnerOpenRate", "actionWinnerClickRate", "actionWinnerManual"};
    for (int index = 0; index < 3; ++index) {
        Button* button = radio(m_winnerContainer, text(titles[index]));
        button->setObjectName(QLatin1String(names[index]));
        button->move(index * 220, 62);
        button->setTarget(this, actions[index]);
        m_winnerButtons[index] = button;
    }

    m_delayField = new SplitStepperTextField(m_winnerContainer);
    m_delayField->setGeometry(0, 102, 44, 26);
    m_stepper = new SplitStepper(m_winnerContainer);
    m_stepper->setGeometry(46, 102, 16, 26);
    // The bounds come before configWinner sets the stored delay, which the stepper clamps to them.
    m_stepper->setBounds(SplitTestModel::MinimumDelay, SplitTestModel::MaximumDelay);
    m_delayField->setStepper(m_stepper);
    m_delayField->setDelegateSplit(this);
    // setText does not emit textEdited, so after a click on an arrow the unit's singular or plural
    // has to be refreshed here.
    connect(m_stepper, &SplitStepper::stepped, this, [this] {
        m_delayField->setText(QString::number(m_stepper->value()));
        updateSplitDelayKind();
    });
    connect(m_delayField, &QLineEdit::editingFinished, this, [this] {
        // The field's whole value, once the user is done with it.
        m_stepper->setValue(m_delayField->text().toInt());
        m_delayField->setText(QString::number(m_stepper->value()));
    });

    m_unitMenu = new QComboBox(m_winnerContainer);
    m_unitMenu->setObjectName(QStringLiteral("winnerScrollButton"));
    m_unitMenu->setGeometry(70, 102, 120, 26);
    // activated is emitted for the user's choice and not for setCurrentIndex, so filling the menu
    // in configWinner does not overwrite the stored unit.
    connect(m_unitMenu, &QComboBox::activated, this, [this] { selectedUnit(); });
    m_afterSendTest = new QLabel(text("UcCampSplit_AfterSendTest"), m_winnerContainer);
    m_afterSendTest->setObjectName(QStringLiteral("winnerSendDateInfoTextField"));
    m_afterSendTest->setStyleSheet(QStringLiteral("color: rgb(94, 94, 94); font: 13px Arial;"));
    // Sized now because placeAfterUnitMenu centres the label by its height.
    m_afterSendTest->adjustSize();

    m_winnerInfo = new QLabel(m_winnerContainer);
    m_winnerInfo->setObjectName(QStringLiteral("winnerInfoTextField"));
    m_winnerInfo->setWordWrap(true);
    m_winnerInfo->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120); font: italic 12px Arial;"));
    m_winnerInfoManual = new QLabel(text("UcCampSplit_ManualInfo"), m_winnerContainer);
    m_winnerInfoManual->setObjectName(QStringLiteral("winnerInfoManuelTextField"));
    m_winnerInfoManual->setWordWrap(true);
    m_winnerInfoManual->setStyleSheet(m_winnerInfo->styleSheet());
    m_winnerInfoManual->hide();
}

void SplitViewController::configWinner()
{
    const QString stored = QString::number(m_model->storedDelay());
    m_delayField->setText(stored);
    // The field shows the delay as stored while the stepper clamps it. With none stored, the text
    // reads 0 but the stepper holds 1, and it is the stepper's value that saveData writes.
    m_stepper->setValue(int(m_model->storedDelay()));
    m_unitMenu->clear();
    // The entries start without text: updateSplitDelayKind names them from their data, in the
    // singular or the plural.
    m_unitMenu->addItem(QString(), qint64(SplitTestModel::Days));
    m_unitMenu->addItem(QString(), qint64(SplitTestModel::Hours));
    updateSplitDelayKind();
    const int index = m_unitMenu->findData(m_model->delayKind());
    // Minutes have no entry: the menu shows none and the value stays.
    m_unitMenu->setCurrentIndex(index);
    selectWinner(m_model->trigger());
    placeAfterUnitMenu();
}

void SplitViewController::configButtonHelp(QWidget* page)
{
    m_helpView = new HelpView(page);
    m_helpView->hide();
    // Each icon stands 12 points after the end of its section's text.
    const auto place = [this](QPointer<HelpButtonView>& help, StyledLabel* text, const QString& name) {
        // The icon shares its text's parent, so the text's coordinates apply directly and the
        // winner's icon belongs to the winner section.
        help = new HelpButtonView(text->parentWidget());
        help->setObjectName(name);
        help->resize(16, 16);
        // Centred on the text, then 2 points lower: a text at 20 and 24 high puts the 16-point
        // icon at 20 + 12 - 8 + 2 = 26.
        help->move(text->x() + text->width() + 12, text->y() + text->height() / 2 - help->height() / 2 + 2);
        help->setDelegate(this);
    };
    place(m_testHelp, m_testTitle, QStringLiteral("splitTestHelp"));
    place(m_groupsHelp, m_splitSubtitle, QStringLiteral("splitGroupsHelp"));
    place(m_winnerHelp, m_winnerSubtitle, QStringLiteral("splitWinnerHelp"));
}

void SplitViewController::actionHelpFormat(HelpButtonView* sender)
{
    if (!m_helpView || !sender)
        return;
    // One help view serves the three icons, so whatever it shows is closed before it is built
    // again.
    m_helpView->closeHelpView();
    const char* title = nullptr;
    const char* content = nullptr;
    if (sender == m_testHelp) {
        title = "UcCampSplit_InfoTestTitle";
        content = "UcCampSplit_InfoTest";
    } else if (sender == m_groupsHelp) {
        title = "UcCampSplit_InfoGroupsTitle";
        content = "UcCampSplit_InfoGroups";
    } else if (sender == m_winnerHelp) {
        title = "UcCampSplit_InfoWinnerTitle";
        content = "UcCampSplit_InfoWinner";
    } else {
        return;
    }
    // Over the page's window, the arrow at the icon's lower left corner.
    QWidget* host = view()->window();
    const QPointF point(sender->mapTo(host, QPoint(0, sender->height())));
    m_helpView->buildHelpView(text(content), text(title), QString(), QString(), false, point, false, host);
}

void SplitViewController::placeAfterUnitMenu()
{
    // With the menu at 70 and 120 wide, the label starts at 198; a label 16 high stands 5 points
    // below the menu's top.
    m_afterSendTest->move(m_unitMenu->x() + m_unitMenu->width() + 8,
                          m_unitMenu->y() + (m_unitMenu->height() - m_afterSendTest->height()) / 2);
}

// Each method's explanation stands under its button, as wide as the section lets it:
// narrower where the section ends sooner, moved left only when too narrow a column would
// be left, never cut by the section's edge; as high as its lines.
void SplitViewController::placeWinnerInfo()
{
    constexpr int narrowest = 260;
    const int room = m_winnerContainer->width();
    int bottom = kWinnerHeight;
    const auto place = [&](QLabel* info, int column) {
        int x = column * kInfoShift;
        // In a section 900 wide, the third column starts at 440 and gets the full 420. In one 600
        // wide only 160 would remain, under the 260 allowed, so the text takes 420 and starts at
        // 180.
        int width = std::min(kInfoWidth, room - x);
        if (width < narrowest) {
            width = std::min(kInfoWidth, room);
            x = std::max(0, room - width);
        }
        info->setGeometry(x, kInfoY, width, info->heightForWidth(width));
        // Hidden text does not count, so the section returns to its 200 points when a taller
        // explanation goes. isHidden is asked because isVisible stays false until the page itself
        // is shown. QRect's bottom is the last row inside, hence the + 1.
        if (!info->isHidden())
            bottom = std::max(bottom, info->geometry().bottom() + 1);
    };
    // One label serves the open rate and the click rate and moves between their columns; the
    // manual method has its own label in the third.
    place(m_winnerInfo, m_model->trigger() == SplitTestModel::BestClickRate ? 1 : 0);
    place(m_winnerInfoManual, 2);
    m_winnerContainer->resize(m_winnerContainer->width(), bottom);
}

void SplitViewController::updateSplitDelayKind()
{
    // Taken from the stepper and not from the field's text. A value of 3 names the days entry with
    // "SplitDelayKindEnum_Days_plural", a value of 1 with "SplitDelayKindEnum_Days".
    const bool plural = m_stepper->value() >= 2;
    for (int index = 0; index < m_unitMenu->count(); ++index) {
        const bool days = m_unitMenu->itemData(index).toLongLong() == SplitTestModel::Days;
        const QString key = QStringLiteral("SplitDelayKindEnum_%1%2")
                                .arg(days ? QStringLiteral("Days") : QStringLiteral("Hours"),
                                     plural ? QStringLiteral("_plural") : QString());
        m_unitMenu->setItemText(index, Strings::text(key));
    }
    placeAfterUnitMenu();
}

void SplitViewController::selectedUnit()
{
    // Without a current entry the data is invalid and converts to 0, which is Hours.
    const qint64 key = m_unitMenu->currentData().toLongLong();
    m_model->setDelayKind(key == SplitTestModel::Minutes || key == SplitTestModel::Days ? key : SplitTestModel::Hours);
    placeAfterUnitMenu();
}

void SplitViewController::selectWinner(qint64 trigger)
{
    const qint64 triggers[] = {SplitTestModel::BestOpenRate, SplitTestModel::BestClickRate, SplitTestModel::Manual};
    // Every button is set, not just the chosen one, so that the previous choice is cleared.
    for (int index = 0; index < 3; ++index)
        m_winnerButtons[index]->setState(triggers[index] == trigger);
    // Stored before the explanation is refreshed, as updateWinnerInfo reads the trigger back from
    // the model.
    m_model->setTrigger(trigger);
    updateWinnerInfo();
}

void SplitViewController::updateWinnerInfo()
{
    const qint64 trigger = m_model->trigger();
    m_winnerInfo->setText(text(trigger == SplitTestModel::BestClickRate ? "UcCampSplit_BestOpenClickInfo"
                                                                        : "UcCampSplit_BestOpenRateInfo"));
    // Exactly one of the two explanations is left unhidden, and this must be settled before
    // placeWinnerInfo, which measures the section by the unhidden one.
    m_winnerInfo->setHidden(trigger == SplitTestModel::Manual);
    m_winnerInfoManual->setVisible(trigger == SplitTestModel::Manual);
    placeWinnerInfo();
}

QWidget* SplitViewController::testTitle() const
{
    return m_testTitle;
}

QWidget* SplitViewController::splitSubtitle() const
{
    return m_splitSubtitle;
}

QWidget* SplitViewController::winnerSubtitle() const
{
    return m_winnerSubtitle;
}

Button* SplitViewController::kindButton(qint64 kind) const
{
    // Kinds 1 to 3 map to indexes 0 to 2; NoSplit and unknown values have no button and give null.
    return kind >= 1 && kind <= 3 ? m_kindButtons[kind - 1].data() : nullptr;
}

Button* SplitViewController::winnerButton(qint64 trigger) const
{
    switch (trigger) {
    case SplitTestModel::BestOpenRate:
        return m_winnerButtons[0];
    case SplitTestModel::BestClickRate:
        return m_winnerButtons[1];
    case SplitTestModel::Manual:
        return m_winnerButtons[2];
    default:
        return nullptr;
    }
}

void SplitViewController::actionKindSender()
{
    buttonMatrixPressed(SplitTestModel::Sender);
}

void SplitViewController::actionKindSubject()
{
    buttonMatrixPressed(SplitTestModel::Subject);
}

void SplitViewController::actionKindMessage()
{
    buttonMatrixPressed(SplitTestModel::Message);
}

void SplitViewController::buttonMatrixPressed(qint64 kind)
{
    for (int index = 0; index < 3; ++index)
        m_kindButtons[index]->setState(index + 1 == kind);
    // Past the draft state the metadata and both sends keep the kind they have.
    if (!m_model->writable())
        return;
    m_model->setKind(kind);
    // The menu rebuilt for the new kind never brings up the warning.
    m_muteSheet = true;
    if (delegate())
        delegate()->refreshMenu();
    m_muteSheet = false;
}

void SplitViewController::actionWinnerOpenRate()
{
    selectWinner(SplitTestModel::BestOpenRate);
}

void SplitViewController::actionWinnerClickRate()
{
    selectWinner(SplitTestModel::BestClickRate);
}

void SplitViewController::actionWinnerManual()
{
    selectWinner(SplitTestModel::Manual);
}

float SplitViewController::bandWidth() const
{
    return m_contentSplitZone ? float(m_contentSplitZone->width()) : 0.0f;
}

void SplitViewController::layoutBand(const SplitGeometry::Layout& layout)
{
    // Kept unrounded, because the percent is computed later from this divider position and not
    // from the widget's whole-point one.
    m_layout = layout;
    const auto place = [](QWidget* widget, float x, float width) {
        // Both edges are rounded and the width is their difference, so neighbours that share an
        // edge meet exactly. A zone from 10.4 and 20.4 wide covers 10 to 31; rounding its width
        // alone would end it at 30 and leave a gap before a neighbour at 30.8.
        widget->setGeometry(qRound(x), 0, std::max(0, qRound(x + width) - qRound(x)), widget->height());
    };
    place(m_zoneA, 0, layout.widthAB);
    place(m_zoneB, layout.bX, layout.widthAB);
    place(m_scroller, layout.dividerX, DividerWidth);
    place(m_zoneRest, layout.restX, layout.restWidth);
    // Centred under the divider, 4 points below the band.
    m_pourcentage->move(m_contentSplitZone->x() + m_scroller->x() + DividerWidth / 2 - m_pourcentage->width() / 2,
                        m_contentSplitZone->y() + m_contentSplitZone->height() + 4);
}

void SplitViewController::setPourcentageSplit()
{
    const float width = SplitGeometry::widthForPercent(m_model->percent(), bandWidth(), DividerWidth);
    layoutBand(SplitGeometry::layoutForWidth(width, bandWidth(), DividerWidth));
    // Writes the counts last computed. While the view loads none has been computed yet, so the
    // subtitles read 0 until viewDidAppear counts the groups.
    updateSizeGroupSplitTokenField();
}

void SplitViewController::resizeScrollViewWithABWidth(int width)
{
    layoutBand(SplitGeometry::layoutForWidth(float(width), bandWidth(), DividerWidth));
    refreshGroups();
}

void SplitViewController::refreshGroups()
{
    for (QWidget* zone : {m_zoneA.data(), m_zoneB.data(), m_zoneRest.data()}) {
        // Direct children only, which are the title and the subtitle. Each takes its zone's full
        // width, so its x becomes 0 and its alignment centres the text, while the y and height
        // given by zone() stay.
        for (QLabel* label : zone->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            label->resize(zone->width(), label->height());
            label->move(zone->width() / 2 - label->width() / 2, label->y());
        }
    }
}

void SplitViewController::updateSizeGroupSplitTokenField()
{
    using SplitGeometry::fittedFontSize;
    // The subtitles are written from the groups' counts, never read back from their text.
    m_subtitleA->setText(recipientsText(m_groups.group));
    m_subtitleB->setText(recipientsText(m_groups.group));
    m_subtitleRest->setText(recipientsText(m_groups.rest));
    // A and B have the same count and the same laid-out width, so the size fitted to A serves
    // both. The 20 points leave a margin of 10 on each side.
    const float subtitleWidth = float(m_subtitleA->width() - 20);
    // A and B may wrap onto a second line and so stop at 8, or 7 when even that is too wide. The
    // rest's subtitle is fitted as a whole line and may shrink further.
    const int subtitleSize = fittedFontSize(fittingLine(m_subtitleA->text(), subtitleWidth), subtitleWidth, 8, 11);
    setFontSize(m_subtitleA, subtitleSize);
    setFontSize(m_subtitleB, subtitleSize);
    const int titleSize = fittedFontSize(m_titleA->text(), float(m_titleA->width() - 12), 4, 15);
    setFontSize(m_titleA, titleSize);
    setFontSize(m_titleB, titleSize);
    setFontSize(m_titleRest, fittedFontSize(m_titleRest->text(), float(m_titleRest->width() - 12), 4, 15));
    setFontSize(m_subtitleRest, fittedFontSize(m_subtitleRest->text(), float(m_subtitleRest->width() - 20), 4, 11));
}

void SplitViewController::mouseMoveToPoint(const QPoint& point, const QPoint& origin)
{
    const int dx = point.x() - origin.x();
    // The step starts from the width cut to whole points, so 155.6 counts as 155. A step that
    // would take the divider out of its range gives no width and leaves the band and the percent
    // as they were.
    const std::optional<int> width = SplitGeometry::draggedWidth(int(m_layout.widthAB), dx, bandWidth(), DividerWidth);
    if (!width)
        return;
    // The band comes first, as the percent is then read from the divider's new position.
    resizeScrollViewWithABWidth(*width);
    updatePourcentageSplitTextField();
}

void SplitViewController::mouseFinishDrag()
{
    // Saving sets the metadata before it returns, so the delegate already finds the new settings
    // there; the result of the file write comes later.
    saveData();
    if (delegate())
        delegate()->didChangeValidation();
}

void SplitViewController::updatePourcentageSplitTextField()
{
    // One position gives three figures: at 33.4 the label shows 34, the model stores 33, and the
    // groups are counted from 33.4 itself.
    const float percent = SplitGeometry::percentForDivider(m_layout.dividerX, bandWidth(), DividerWidth);
    m_pourcentage->setText(InterfaceNumbers::percentOf(double(SplitGeometry::shownPercent(percent))));
    m_model->setPercent(SplitGeometry::storedPercent(percent));
    updateSplitNumberDestinataireForPourcentage(percent);
}

QString SplitViewController::pourcentageText() const
{
    return m_pourcentage ? m_pourcentage->text() : QString();
}

void SplitViewController::updateSplitNumberDestinataireForPourcentage(float percent)
{
    m_groups = m_model->groupsFor(percent);
    // The label and the page's validity follow the same test: a group of 0 recipients shows the
    // warning and makes the page invalid.
    m_warning->setVisible(!m_groups.valid());
    m_valid = m_groups.valid();
    setIsValid(m_valid);
    updateSizeGroupSplitTokenField();
}

void SplitViewController::layoutSections()
{
    const int width = m_contentSplitZone->parentWidget()->width();
    // The section stops growing at a page width of 1020: from x = 40, a page of 1000 gives 927 and
    // one of 1400 gives 947. The band has no such limit and takes 1320 of those 1400.
    const int sectionWidth = std::min(width, 1020) - m_winnerContainer->x() - 33;
    m_winnerContainer->resize(std::max(0, sectionWidth), m_winnerContainer->height());
    // After the resize, as the explanations are fitted to the container's new width.
    placeWinnerInfo();
    m_contentSplitZone->resize(std::max(0, width - 2 * m_contentSplitZone->x()), m_contentSplitZone->height());
}

void SplitViewController::didResize()
{
    if (!m_followsResizes || !isViewLoaded())
        return;
    layoutSections();
    // The band's width has just changed, so the zones are computed again from the stored percent,
    // this time in whole points.
    const int width = SplitGeometry::wholeWidthForPercent(m_model->percent(), bandWidth(), DividerWidth);
    // The divider's left edge follows both groups and the gap: a width of 90 puts it at 186. If
    // its centre would fall outside the accepted range, the zones stay where they are.
    if (!SplitGeometry::acceptsDivider(float(2 * width + SplitGeometry::Gap), bandWidth(), DividerWidth))
        return;
    // The percent is not computed back from this truncated width, so repeated resizes do not make
    // the user's choice drift.
    resizeScrollViewWithABWidth(width);
    updateSizeGroupSplitTokenField();
}

bool SplitViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed: the event goes on to the base class in either case.
    if (watched == view() && event->type() == QEvent::Resize)
        didResize();
    return CampaignRightViewController::eventFilter(watched, event);
}

void SplitViewController::viewDidAppear()
{
    CampaignRightViewController::viewDidAppear();
    QWidget* page = view();
    m_delayField->setBorderSize(0.8);
    // Window resizes are followed on every showing, not only the first.
    m_followsResizes = true;
    // Qt does not register the same filter twice, so a second showing does not double the calls to
    // didResize.
    page->installEventFilter(this);
    // The recipients may have changed since the last showing, and both the group counts and the
    // warning below depend on this number.
    m_model->readRecipientCount();
    layoutSections();
    setPourcentageSplit();
    // The labels take their zones' widths before their fonts are fitted to them.
    refreshGroups();
    // Counts the groups with the fresh number of recipients, sets the page's validity and fits the
    // fonts to the labels' new widths. It also writes the percent read from the divider back to
    // the model.
    updatePourcentageSplitTextField();
    offerWarning();
    if (!m_model->writable()) {
        ViewDisableSubviews::disableSubviews(page, true);
        // Each control is disabled in its own right and not merely through its parent, so enabling
        // the winner section again for its help icon does not bring its other controls back.
        for (QWidget* control : page->findChildren<QWidget*>())
            control->setEnabled(false);
        // The help changes nothing: it still explains a page that can no longer change.
        for (QWidget* help : {m_testHelp.data(), m_groupsHelp.data(), m_winnerHelp.data()}) {
            // A widget stays disabled while one of its ancestors is, so the climb enables
            // everything between the icon and the page.
            for (QWidget* up = help; up && up != page; up = up->parentWidget())
                up->setEnabled(true);
        }
        m_helpView->setEnabled(true);
    }
}

void SplitViewController::viewWillDisappear()
{
    CampaignRightViewController::viewWillDisappear();
    m_followsResizes = false;
    if (isViewLoaded())
        view()->removeEventFilter(this);
    // The trigger, the delay and the unit are not saved when they change, so leaving the page is
    // what stores them if no drag ended since.
    if (m_model->writable())
        saveData();
}

void SplitViewController::saveData()
{
    // The write may end after the page is destroyed; the guarded pointer then reads null and the
    // failure is not shown.
    const QPointer<SplitViewController> self(this);
    m_model->save(m_stepper ? m_stepper->value() : SplitTestModel::MinimumDelay,
                  [self](bool written, const QString& file) {
                      if (self && !written)
                          self->tellSaveFailed(file);
                  });
}

void SplitViewController::tellSaveFailed(const QString& file)
{
    // One failure popin at a time: further failed writes while it is displayed add nothing.
    if (!isViewLoaded() || (m_saveFailedPopin && m_saveFailedPopin->isDisplayed()))
        return;
    // The page goes: the person is told over the campaign; the choices stay in the
    // campaign as made, and each leave of the page writes them again.
    QWidget* page = view();
    QWidget* host = page->parentWidget() ? page->parentWidget() : page;
    // Serves as all three of the popin's callbacks, so whatever the answer, it just closes.
    const auto closing = [](ChoicePopinController* popin) {
        if (popin)
            popin->close();
    };
    m_saveFailedPopin = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcCampSplit_Title")),
        StorageFailure::failureText(QStringLiteral("UcCampSplit_SaveFailed"), {}, file),
        Strings::text(QStringLiteral("UcGeneral_OK")), QString(), QVariant(), false, host, closing, closing, closing);
}

void SplitViewController::offerWarning()
{
    // Three conditions can hold the warning back: a menu refresh in progress, a campaign that is
    // not a draft or has more than 300 recipients, and the account's own setting. A draft of 300
    // is warned, one of 301 is not.
    if (m_muteSheet || !m_model->offersWarning() || AccountSettings::splitWarningMuted(store()))
        return;
    // A page shown again while its popin is still up does not stack a second one.
    if (m_needMoreRecipientsPopin && m_needMoreRecipientsPopin->isDisplayed())
        return;
    QWidget* page = view();
    QWidget* host = page->parentWidget() ? page->parentWidget() : page;
    m_needMoreRecipientsPopin = SplitNeedMoreRecipientsPopinController::displayWithDelegate(this, host);
}

void SplitViewController::choseConfirmSplit(SplitNeedMoreRecipientsPopinController* popin)
{
    // Only the popin last displayed may answer; one left from an earlier showing is ignored.
    if (popin != m_needMoreRecipientsPopin.get())
        return;
    if (popin->doNotAskAgain())
        AccountSettings::muteSplitWarningLater(store());
    confirmSplit();
}

void SplitViewController::choseCancelSplit(SplitNeedMoreRecipientsPopinController* popin)
{
    if (popin != m_needMoreRecipientsPopin.get())
        return;
    // The wish not to be asked again is kept whichever answer comes with it, so dropping the split
    // mutes later warnings too.
    if (popin->doNotAskAgain())
        AccountSettings::muteSplitWarningLater(store());
    // In a draft, the kind goes back to NoSplit in the metadata and both sends before removeSplit
    // runs.
    if (m_model->writable())
        m_model->dropSplit();
    removeSplit();
}
