/*
 * Asks what to do with the contacts set aside and reports one answer. The message is put together
 * from the counts given to the constructor, and the three buttons lead to answer(). A popin closed
 * without a button reports Review from didClose(); m_hasAnswered, which both paths check and set,
 * keeps the callback to a single call.
 */
#include "SetAsideQuestionPopinController.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

constexpr int kViewWidth = 520;
constexpr int kViewHeight = 190;

QString text(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}

// "<n> <what>" with the singular key for 1.
QString counted(qsizetype n, const char* one, const char* many)
{
    // The singular text is used as it stands, while in the plural one arg() fills the
    // lowest-numbered place with the number. messageFor() adds the reasons with another arg(), so
    // its plural text needs a second, higher place for them.
    return n == 1 ? text(one) : text(many).arg(InterfaceNumbers::count(n));
}

} // namespace

SetAsideQuestionPopinController::SetAsideQuestionPopinController(const Counts& counts,
                                                                 std::function<void(Answer)> answered)
    : PopinContentController(text("UcListContactsSetAside_Title"))
    , m_counts(counts)
    , m_answered(std::move(answered))
{
}

SetAsideQuestionPopinController::~SetAsideQuestionPopinController() = default;

QString SetAsideQuestionPopinController::messageFor(const Counts& counts)
{
    // Only reasons with a count are named. Duplicates 1 and syntax 4, with the rest at 0, give two
    // parts joined by a comma: the first from the One key, the second from the Many key with 4.
    QStringList reasons;
    if (counts.duplicates > 0)
        reasons.append(counted(counts.duplicates, "UcListContactsSetAside_DuplicatesOne",
                               "UcListContactsSetAside_DuplicatesMany"));
    if (counts.syntax > 0)
        reasons.append(counted(counts.syntax, "UcListContactsSetAside_SyntaxOne", "UcListContactsSetAside_SyntaxMany"));
    if (counts.domains > 0)
        reasons.append(
            counted(counts.domains, "UcListContactsSetAside_DomainsOne", "UcListContactsSetAside_DomainsMany"));
    if (counts.other > 0)
        reasons.append(counted(counts.other, "UcListContactsSetAside_OtherOne", "UcListContactsSetAside_OtherMany"));
    QString message = counted(counts.total(), "UcListContactsSetAside_MessageOne", "UcListContactsSetAside_MessageMany")
                          .arg(reasons.join(QStringLiteral(", ")));
    if (counts.included == 0)
        message += u' ' + text("UcListContactsSetAside_WouldBeEmpty");
    return message;
}

QWidget* SetAsideQuestionPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SetAsideQuestionPopin"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kViewWidth, kViewHeight);

    m_message = new QLabel(messageFor(m_counts), view);
    m_message->setObjectName(QStringLiteral("setAsideMessage"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label is 114 high and ends at 130, which leaves 10 above the buttons at 140.
    m_message->setGeometry(20, 16, kViewWidth - 40, kViewHeight - 76);
    m_reviewButton = new QPushButton(text("UcListContactsSetAside_Review"), view);
    m_reviewButton->setObjectName(QStringLiteral("setAsideReview"));
    m_leaveOutButton = new QPushButton(text("UcListContactsSetAside_LeaveOut"), view);
    m_leaveOutButton->setObjectName(QStringLiteral("setAsideLeaveOut"));
    m_keepButton = new QPushButton(text("UcListContactsSetAside_Keep"), view);
    m_keepButton->setObjectName(QStringLiteral("setAsideKeep"));
    m_keepButton->setDefault(true);
    // Right to left: keep, leave out, review, 10 points apart.
    int right = kViewWidth - 20;
    for (QPushButton* button : {m_keepButton, m_leaveOutButton, m_reviewButton}) {
        // The first button ends at 500. With a text 73 wide it takes 100 and starts at 400, so the
        // next one ends at 390.
        const int width = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 27;
        button->setGeometry(right - width, kViewHeight - 50, width, 30);
        right -= width + 10;
    }
    connect(m_reviewButton, &QPushButton::clicked, this, [this] { answer(Answer::Review); });
    connect(m_leaveOutButton, &QPushButton::clicked, this, [this] { answer(Answer::LeaveOut); });
    connect(m_keepButton, &QPushButton::clicked, this, [this] { answer(Answer::Keep); });
    return view;
}

// The popin has to be owned by a shared_ptr, as shared_from_this() throws otherwise. The callback
// runs after close(), so it finds the popin already told to close.
void SetAsideQuestionPopinController::answer(Answer chosen)
{
    if (m_hasAnswered)
        return;
    // Set before close(): if closing leads to didClose(), that returns at once instead of
    // reporting Review ahead of the chosen answer.
    m_hasAnswered = true;
    // Closing may let go of this popin: it stays until the answer is told.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    close();
    if (m_answered)
        m_answered(chosen);
}

void SetAsideQuestionPopinController::didClose()
{
    if (m_hasAnswered)
        return;
    m_hasAnswered = true;
    if (m_answered)
        m_answered(Answer::Review);
}
