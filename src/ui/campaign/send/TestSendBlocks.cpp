// The test-and-send page's test block (testers and the test button) and send block (now
// or later, the date and its time zone, the send button).
#include "TestSendText.h"
#include "TestSendViewController.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Functions.h"
#include "session/AccountSettings.h"
#include "session/CampaignTesters.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace TestSendText;

namespace {

// Builds the white titled card that both blocks sit in. The frame comes back without a parent, so
// the caller has to place it in a layout; body is an out parameter and receives the frame's own
// vertical layout, with the title already in it.
QFrame* blockFrame(const QString& name, const char* titleKey, QVBoxLayout*& body)
{
    // No parent is given here; the layout and the title below belong to the frame and are
    // destroyed with it.
    auto* block = new QFrame;
    block->setObjectName(name);
    // The rule selects by object name because QLabel is itself a QFrame: a plain QFrame selector
    // would draw a border around each label inside the card as well.
    block->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; border: 1px solid #d9d9d9; border-radius: 4px; }").arg(name));
    body = new QVBoxLayout(block);
    body->setContentsMargins(20, 14, 20, 16);
    body->setSpacing(10);
    auto* title = new QLabel(localized(titleKey), block);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #404040;"));
    body->addWidget(title);
    return block;
}

// Makes a named push button with a hand cursor. With main set it gets the orange style, whose
// separate disabled rule turns it grey; without that rule a disabled button would keep the orange
// background.
QPushButton* actionButton(const QString& name, const QString& text, QWidget* parent, bool main = false)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    if (main)
        button->setStyleSheet(QStringLiteral("QPushButton { background: #f08c00; color: white; font-weight: bold; "
                                             "border-radius: 4px; padding: 8px 18px; }"
                                             "QPushButton:disabled { background: #d5d5d5; }"));
    return button;
}

} // namespace

// --- Test block ---------------------------------------------------------------------------------

QWidget* TestSendViewController::buildTestBlock()
{
    // blockFrame sets this pointer through its reference parameter, so it is usable from the next
    // statement on.
    QVBoxLayout* body = nullptr;
    QFrame* block = blockFrame(QStringLiteral("sendTestBlock"), "UcCampSend_TestTitle", body);

    auto* addRow = new QHBoxLayout;
    m_addField = new TarvonelTextfield(block);
    m_addField->setObjectName(QStringLiteral("testAddContactField"));
    m_addField->setPlaceholderText(localized("UcCampSend_AddTesterPlaceholder"));
    m_addField->setMinimumHeight(28);
    m_addButton = actionButton(QStringLiteral("testAddContactButton"), localized("UcCampSend_AddTester"), block);
    // Disabled until controlTextDidChange finds text in the field that the testers' lists would
    // accept.
    m_addButton->setEnabled(false);
    addRow->addWidget(m_addField, 1);
    addRow->addWidget(m_addButton);
    body->addLayout(addRow);

    auto* tables = new QGridLayout;
    auto* potentialTitle = new QLabel(localized("UcCampSend_PotentialTesters"), block);
    auto* realTitle = new QLabel(localized("UcCampSend_RealTesters"), block);
    m_potentialTable = new QListWidget(block);
    m_potentialTable->setObjectName(QStringLiteral("testPotentialTable"));
    m_potentialTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_realTable = new QListWidget(block);
    m_realTable->setObjectName(QStringLiteral("testRealTable"));
    m_realTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QListWidget* table : {m_potentialTable.data(), m_realTable.data()})
        table->setMinimumHeight(120);
    // The arrows sit in the middle grid column, between the two tables; the stretches above and
    // below keep them centred vertically.
    auto* arrows = new QVBoxLayout;
    m_leftToRightButton = actionButton(QStringLiteral("testLeftToRight"), QStringLiteral("→"), block);
    m_rightToLeftButton = actionButton(QStringLiteral("testRightToLeft"), QStringLiteral("←"), block);
    m_deleteButton = actionButton(QStringLiteral("testDeleteContact"), localized("UcCampSend_DeleteTester"), block);
    arrows->addStretch(1);
    arrows->addWidget(m_leftToRightButton);
    arrows->addWidget(m_rightToLeftButton);
    arrows->addWidget(m_deleteButton);
    arrows->addStretch(1);
    tables->addWidget(potentialTitle, 0, 0);
    tables->addWidget(realTitle, 0, 2);
    tables->addWidget(m_potentialTable, 1, 0);
    tables->addLayout(arrows, 1, 1);
    tables->addWidget(m_realTable, 1, 2);
    body->addLayout(tables);

    auto* bottom = new QHBoxLayout;
    // The caption and the number share one container so that updateTestCounter can hide both with
    // a single call.
    m_testCountView = new QWidget(block);
    auto* countLayout = new QHBoxLayout(m_testCountView);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->addWidget(new QLabel(localized("UcCampSend_TestCount"), m_testCountView));
    m_testCountLabel = new QLabel(QStringLiteral("0"), m_testCountView);
    m_testCountLabel->setObjectName(QStringLiteral("testCountLabel"));
    countLayout->addWidget(m_testCountLabel);
    // Created without text: refreshButtons chooses the label from the number of campaign testers.
    m_testButton = actionButton(QStringLiteral("sendTestCampaignButton"), QString(), block, true);
    bottom->addWidget(m_testCountView);
    bottom->addStretch(1);
    bottom->addWidget(m_testButton);
    body->addLayout(bottom);

    // Return reaches addContact even while the add button is disabled, which is why addContact
    // repeats the checks on the text and on the busy flag.
    connect(m_addField, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
    connect(m_addField, &QLineEdit::returnPressed, this, [this] { addContact(); });
    connect(m_addButton, &QPushButton::clicked, this, [this] { addContact(); });
    connect(m_leftToRightButton, &QPushButton::clicked, this, [this] { leftToRight(); });
    connect(m_rightToLeftButton, &QPushButton::clicked, this, [this] { rightToLeft(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteMail(); });
    connect(m_testButton, &QPushButton::clicked, this, [this] { sendTestCampaign(); });
    // A selection in one table clears the other's: one table at a time is acted on.
    connect(m_potentialTable, &QListWidget::itemSelectionChanged, this, [this] {
        // The emptiness test stops a ping-pong. Clearing the other table's selection fires that
        // table's own handler, which then finds nothing selected and leaves this table alone;
        // without the test it would wipe the selection just made.
        if (!m_potentialTable->selectedItems().isEmpty())
            m_realTable->clearSelection();
        refreshButtons();
    });
    connect(m_realTable, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_realTable->selectedItems().isEmpty())
            m_potentialTable->clearSelection();
        refreshButtons();
    });
    return block;
}

// Returns the selected row numbers in ascending order. They serve as positions in the testers'
// lists, which holds because fillTesterTables adds the items in list order and nothing here sorts
// the tables.
QList<int> TestSendViewController::selectedRows(QListWidget* table) const
{
    QList<int> rows;
    for (int row = 0; row < table->count(); ++row) {
        if (table->item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

// Reloads both lists through the same gate as the changes. If a change is already running the
// reload is dropped, and the lists that change brings back are shown instead.
void TestSendViewController::refreshTables()
{
    runTesters(m_testers->reload());
}

// Runs one piece of tester work through BuilderRowWrites, then shows the lists it produced.
// Returns false, without calling then, when other work is running or work is empty; true means the
// work was handed over, not that it was written. The result arrives through then.
bool TestSendViewController::runTesters(CampaignTesters::Work work, std::function<void(bool written)> then)
{
    // One change at a time: the rows of the next are those of the lists it shows.
    if (m_testersBusy || !work)
        return false;
    const auto campaign = this->campaign();
    // Stays empty when there is no campaign or it has no send A.
    const QString sendID = campaign && campaign->sendA() ? campaign->sendA()->ID().toString() : QString();
    // Set before the work is handed over and followed by refreshButtons, so the move, delete and
    // test buttons are disabled for the whole wait.
    m_testersBusy = true;
    refreshButtons();
    // Shared by the two closures: the work fills it and the completion reads it. Shared ownership
    // keeps it alive even if the page is destroyed in between.
    auto outcome = std::make_shared<CampaignTesters::Outcome>();
    // Turns null when the page is destroyed, so the completion can tell that there is nothing left
    // to update.
    const QPointer<TestSendViewController> page(this);
    BuilderRowWrites::write(
        campaign, sendID,
        [work = std::move(work), outcome](CampaignManager&) {
            *outcome = work();
            return outcome->written;
        },
        [page, outcome, then = std::move(then)](bool written) {
            if (!page)
                return;
            // The order matters. The flag falls first because fillTesterTables recomputes the
            // buttons from it; the tables are filled before then runs, because addContact looks up
            // its new row in them.
            page->m_testersBusy = false;
            // The lists are taken over whether or not the write succeeded, so the tables follow
            // what the work reported.
            page->m_testers->setLists(std::move(outcome->lists));
            page->fillTesterTables();
            if (then)
                then(written);
        });
    return true;
}

// Rebuilds both tables from the lists. Clearing them loses the selections, so the buttons are
// recomputed, and the typed text is checked again because whether it can be added depends on the
// lists.
void TestSendViewController::fillTesterTables()
{
    m_potentialTable->clear();
    m_potentialTable->addItems(m_testers->potentials());
    m_realTable->clear();
    m_realTable->addItems(m_testers->reals());
    refreshButtons();
    controlTextDidChange();
}

// Derives the state of the move, delete and test buttons from the selections, the number of
// campaign testers and the busy flag. It must run after a change to any of these.
void TestSendViewController::refreshButtons()
{
    const bool left = !m_testersBusy && !selectedRows(m_potentialTable).isEmpty();
    const bool right = !m_testersBusy && !selectedRows(m_realTable).isEmpty();
    m_leftToRightButton->setEnabled(left);
    m_deleteButton->setEnabled(left);
    m_rightToLeftButton->setEnabled(right);
    // Counts all rows of the right table, selected or not. None gives the empty label, 1 the
    // singular one, and 3 the plural one with 3 as its argument.
    const auto count = quint64(m_realTable->count());
    if (count == 0)
        m_testButton->setText(localized("UcCampSend_SendTest_empty"));
    else if (count == 1)
        m_testButton->setText(localized("UcCampSend_SendTest"));
    else
        m_testButton->setText(localized("UcCampSend_SendTest_plural").arg(count));
    m_testButton->setEnabled(count > 0 && !m_testersBusy);
}

// Enables the add button for acceptable text and takes an earlier error away. Unacceptable text
// raises no error here, so the user isn't scolded while still typing; addContact raises it on
// submission.
void TestSendViewController::controlTextDidChange()
{
    const bool valid = m_testers->canAdd(m_addField->text());
    if (valid)
        m_addField->setIsError(false);
    m_addButton->setEnabled(valid && !m_testersBusy);
}

// The message for failed moves and deletions. A failed addition is reported at the field instead,
// where the address is still typed.
void TestSendViewController::showTestersNotSaved()
{
    showError(localized("UcCampSend_TestersNotSaved_Content"), QStringLiteral("UcCampSend_Send_Error_Close"),
              QStringLiteral("UcCampSend_TestersNotSaved_Title"));
}

// Adds the typed address to the left table. A refused address is marked at once without starting
// any work; an accepted one goes through runTesters, and the field is emptied once the write has
// succeeded.
void TestSendViewController::addContact()
{
    const QString text = m_addField->text();
    if (text.isEmpty() || m_testersBusy)
        return;
    if (!m_testers->canAdd(text)) {
        // An address either table already holds, or one that is not valid.
        m_addField->setIsError(true);
        m_addField->setErrorMessage(localized("UcCampSend_TesterRefused"));
        return;
    }
    const QPointer<TestSendViewController> page(this);
    runTesters(m_testers->addContact(text), [page, text](bool written) {
        if (!page)
            return;
        if (!written) {
            // The address stays typed, to try again.
            page->m_addField->setIsError(true);
            page->m_addField->setErrorMessage(localized("UcCampSend_TesterNotSaved"));
            return;
        }
        // The new tester is selected, ready to be moved to the campaign.
        const QList<QListWidgetItem*> added = page->m_potentialTable->findItems(text, Qt::MatchFixedString);
        // MatchFixedString ignores case, so the row is found even if it is listed with different
        // capitals. Selecting it fires the selection handler, which enables the arrow to the
        // right.
        if (!added.isEmpty())
            added.first()->setSelected(true);
        // Clearing the text fires controlTextDidChange; the two lines after it then fix the state
        // of an empty field whatever that check decided.
        page->m_addField->clear();
        page->m_addField->setIsError(false);
        page->m_addButton->setEnabled(false);
    });
}

// The common path for moves and deletions: it runs the work and shows an error if it was not
// written. While other work is running the request is dropped without a message.
void TestSendViewController::changeTesters(CampaignTesters::Work work)
{
    const QPointer<TestSendViewController> page(this);
    runTesters(std::move(work), [page](bool written) {
        if (page && !written)
            page->showTestersNotSaved();
    });
}

void TestSendViewController::leftToRight()
{
    // Read at the moment of the click, while the rows still match the lists the work is built
    // from.
    const QList<int> rows = selectedRows(m_potentialTable);
    if (!rows.isEmpty())
        changeTesters(m_testers->moveToCampaign(rows));
}

void TestSendViewController::rightToLeft()
{
    const QList<int> rows = selectedRows(m_realTable);
    if (!rows.isEmpty())
        changeTesters(m_testers->removeFromCampaign(rows));
}

// Works on the left table, like the delete button's enabled state; a selection among the campaign
// testers has no effect here.
void TestSendViewController::deleteMail()
{
    const QList<int> rows = selectedRows(m_potentialTable);
    if (!rows.isEmpty())
        changeTesters(m_testers->deleteContacts(rows));
}

// Shows how many tests the metadata records. A missing campaign or missing metadata counts as 0,
// which hides the counter.
void TestSendViewController::updateTestCounter()
{
    const auto campaign = this->campaign();
    const qint64 count = campaign && campaign->metadata() ? campaign->metadata()->TestCount() : 0;
    m_testCountView->setVisible(count > 0);
    m_testCountLabel->setText(count > 0 ? QString::number(count) : QStringLiteral("0"));
}

// --- Send block ---------------------------------------------------------------------------------

QWidget* TestSendViewController::buildSendBlock()
{
    QVBoxLayout* body = nullptr;
    QFrame* block = blockFrame(QStringLiteral("sendSendBlock"), "UcCampSend_SendTitle", body);

    // The group makes the two choices exclusive, and the block owns it.
    auto* group = new QButtonGroup(block);
    m_sendNow = new QRadioButton(
        QStringLiteral("%1 %2").arg(localized("UcCampHeader_Send1"), localized("UcCampHeader_SendNow")), block);
    m_sendNow->setObjectName(QStringLiteral("sendDateNow"));
    m_sendLater = new QRadioButton(
        QStringLiteral("%1 %2").arg(localized("UcCampHeader_Send1"), localized("UcCampHeader_SendLater")), block);
    m_sendLater->setObjectName(QStringLiteral("sendDateLater"));
    for (QRadioButton* radio : {m_sendNow.data(), m_sendLater.data()}) {
        radio->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #404040;"));
        group->addButton(radio);
        body->addWidget(radio);
    }

    // Whether this view is hidden is also the page's record of "send now" against "send later":
    // the picker's handler and setRequestedSendDate both test it. isHidden gives the view's own
    // state, so the answer is right even while the page itself is off screen.
    m_scheduledView = new QWidget(block);
    m_scheduledView->setObjectName(QStringLiteral("sendScheduledView"));
    auto* scheduled = new QGridLayout(m_scheduledView);
    scheduled->setContentsMargins(24, 0, 0, 0);
    m_datePicker = new QDateTimeEdit(m_scheduledView);
    m_datePicker->setObjectName(QStringLiteral("sendDatePicker"));
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setDisplayFormat(Functions::dateTimePattern());
    m_timeZoneButton = new QComboBox(m_scheduledView);
    m_timeZoneButton->setObjectName(QStringLiteral("sendTimeZoneButton"));
    m_timeZoneButton->setMaxVisibleItems(20);
    m_timeZoneButton->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_timeZoneButton->setMinimumContentsLength(28);
    m_dateError = new QLabel(localized("UcCampSend_DateInPast"), m_scheduledView);
    m_dateError->setObjectName(QStringLiteral("sendDateError"));
    m_dateError->setStyleSheet(QStringLiteral("color: #d0021b;"));
    scheduled->addWidget(m_datePicker, 0, 0);
    scheduled->addWidget(m_timeZoneButton, 0, 1);
    scheduled->addWidget(m_dateError, 1, 0, 1, 2);
    // An empty third column takes the spare width, so the picker and the zone list stay together
    // on the left.
    scheduled->setColumnStretch(2, 1);
    body->addWidget(m_scheduledView);

    auto* bottom = new QHBoxLayout;
    m_sendMessage = new QLabel(localized("UcCampSend_Ready"), block);
    m_sendMessage->setObjectName(QStringLiteral("sendMessage"));
    m_sendMessage->setWordWrap(true);
    m_sendButton =
        actionButton(QStringLiteral("campaignSenderButt"), localized("UcCampSend_SendCampaign"), block, true);
    // Stays disabled until updateSendButtonState has found every condition for sending met.
    m_sendButton->setEnabled(false);
    bottom->addWidget(m_sendMessage, 1);
    bottom->addWidget(m_sendButton);
    body->addLayout(bottom);
    body->addWidget(buildRoutedSendsView(block));

    // clicked reports clicks and not setChecked, so the handlers can check their own radio button
    // without being called again.
    connect(m_sendNow, &QRadioButton::clicked, this, [this] { didChoseImmediateSend(); });
    connect(m_sendLater, &QRadioButton::clicked, this, [this] { didChoseLaterSend(); });
    connect(m_datePicker, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& shown) {
        // With "send now" chosen, a change in the picker must not put a date back on the campaign.
        if (m_scheduledView->isHidden())
            return;
        // The picker shows the date in the chosen zone.
        const QDateTime date(shown.date(), shown.time(), m_timezone);
        // Both sides are compared as instants in UTC, so a picker value that denotes the date
        // already held causes no second update.
        if (date.toUTC() != m_requestedSendDate.toUTC())
            setRequestedSendDate(date.toUTC());
    });
    // activated answers the user's choice and not setCurrentIndex, so filling the menu or
    // selecting an entry from code doesn't come back here.
    connect(m_timeZoneButton, &QComboBox::activated, this, [this](int index) { selectTimeZone(index); });
    connect(m_sendButton, &QPushButton::clicked, this, [this] { sendCampaign(); });
    return block;
}

// Fills the zone list. Combo indexes are used directly as positions in m_zones, so the two have to
// be refilled together and in the same order.
void TestSendViewController::buildTimeZoneMenu()
{
    m_zones = SendSchedule::zoneEntries();
    m_timeZoneButton->clear();
    for (const auto& zone : std::as_const(m_zones))
        m_timeZoneButton->addItem(zone.key);
    // A negative index means that no entry matches, and the combo's selection is then left as it
    // is.
    const qsizetype selected = SendSchedule::indexOfZone(m_zones, m_timezone, m_requestedSendDate);
    if (selected >= 0)
        m_timeZoneButton->setCurrentIndex(int(selected));
}

// Gives the title of the chosen zone, while the combo shows its key. Empty when the combo doesn't
// exist yet or nothing is selected.
QString TestSendViewController::timeZoneTitle() const
{
    const int index = m_timeZoneButton ? m_timeZoneButton->currentIndex() : -1;
    return index >= 0 && index < m_zones.size() ? m_zones[index].title : QString();
}

// Switches to immediate sending by storing an invalid date in the metadata, which the rest of the
// page reads as "now". m_requestedSendDate is left untouched, so going back to a later send finds
// the previous date again.
void TestSendViewController::didChoseImmediateSend()
{
    m_scheduledView->hide();
    if (const auto campaign = this->campaign(); campaign && campaign->metadata())
        campaign->metadata()->setRequestedSendDate(QDateTime());
    m_sendNow->setChecked(true);
    updateSendDateValue();
}

void TestSendViewController::didChoseLaterSend()
{
    // Shown first, because setRequestedSendDate stores the date in the metadata only while this
    // view isn't hidden.
    m_scheduledView->show();
    m_sendLater->setChecked(true);
    setRequestedSendDate(m_requestedSendDate);
}

// The one place that changes m_requestedSendDate in this block. It keeps the date in UTC, shows it
// in the chosen zone, stores it on the campaign when a later send is chosen, and refreshes what
// depends on it.
void TestSendViewController::setRequestedSendDate(const QDateTime& date)
{
    m_requestedSendDate = date.toUTC();
    {
        // Without the blocker, filling the picker would fire dateTimeChanged as if the user had
        // edited the date.
        const QSignalBlocker blocker(m_datePicker);
        const QDateTime shown = m_requestedSendDate.toTimeZone(m_timezone);
        // The picker gets the zone's clock digits without the zone. For 12:00 UTC and a zone at
        // +02:00 it shows 14:00; its handler reads 14:00 back in that zone and arrives at 12:00
        // UTC again.
        m_datePicker->setDateTime(QDateTime(shown.date(), shown.time()));
    }
    const auto campaign = this->campaign();
    if (campaign && campaign->metadata() && !m_scheduledView->isHidden())
        campaign->metadata()->setRequestedSendDate(m_requestedSendDate);
    updateSendDateValue();
}

// Changes the zone and keeps the clock time. 09:00 at +01:00 is 08:00 UTC; after a change to
// -05:00 it is still 09:00 on the clock, but 14:00 UTC. An index outside the list or an invalid
// zone changes nothing.
void TestSendViewController::selectTimeZone(int index)
{
    if (index < 0 || index >= m_zones.size())
        return;
    const QTimeZone zone(m_zones[index].zoneId);
    if (!zone.isValid())
        return;
    m_timeZoneButton->setCurrentIndex(index);
    // The same wall-clock time in the new zone.
    const QDateTime moved = SendSchedule::keepWallClock(m_requestedSendDate, m_timezone, zone);
    // Replaced after the conversion above, which needs the old zone, and before
    // setRequestedSendDate, which shows the date in the new one.
    m_timezone = zone;
    // Remembered for the user's other campaigns.
    AccountSettings::rememberSendZoneOffset(store(), SendSchedule::offsetTicks(zone, moved));
    setRequestedSendDate(moved);
}

// Refreshes what depends on the send date: the past-date error, the "envoi" row of the information
// panel and the send button. It reads the date from the metadata, not from the picker, so "send
// now" shows as immediate whatever the picker holds.
void TestSendViewController::updateSendDateValue()
{
    const auto campaign = this->campaign();
    const auto metadata = campaign ? campaign->metadata() : nullptr;
    const QDateTime requested = metadata ? metadata->RequestedSendDate() : QDateTime();
    // An invalid date is passed as no date at all. A negative result means that the requested
    // moment has gone by.
    const qint64 seconds = SendCosts::secondsBeforeSend(requested.isValid() ? std::optional(requested) : std::nullopt,
                                                        QDateTime::currentDateTimeUtc());
    m_dateError->setVisible(seconds < 0);
    // The label belongs to the information panel; value() returns null when that row hasn't been
    // built, and the text is then skipped.
    if (QLabel* value = m_infoValues.value(QStringLiteral("envoi"))) {
        value->setText(requested.isValid() ? Functions::fancyDateWithDateWithTimeZone(requested, m_timezone)
                                           : localized("UcCampSend_Immediate"));
    }
    updateSendButtonState();
}
