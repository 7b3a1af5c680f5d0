#include "ChoiceAddMoreContactPopinController.h"

#include "core/Log.h"
#include "core/Strings.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kViewWidth = 460;
constexpr int kViewHeight = 150;

struct KindTexts
{
    QString title;
    QString message;
};

KindTexts textsOf(int kind)
{
    switch (kind) {
    case ChoiceAddMoreContactPopinController::Blacklist:
        return {Strings::text(QStringLiteral("UcBlacklistImportReplaceOrFill_Title")),
                Strings::text(QStringLiteral("UcBlacklistImportReplaceOrFill_Message"))};
    case ChoiceAddMoreContactPopinController::Recipients:
        return {Strings::text(QStringLiteral("UcCampImportReplaceOrFill_Title")),
                Strings::text(QStringLiteral("UcCampImportReplaceOrFill_Message"))};
    case ChoiceAddMoreContactPopinController::ListContacts:
        return {Strings::text(QStringLiteral("UcListContactsImportReplaceOrFill_Title")),
                Strings::text(QStringLiteral("UcListContactsImportReplaceOrFill_Message"))};
    default:
        QV_LOG_ERROR("UNKWON KIND FOR POPIN %1", QStringLiteral("ChoiceAddMoreContactPopinController"));
        return {};
    }
}

} // namespace

ChoiceAddMoreContactPopinController::ChoiceAddMoreContactPopinController(int kind, Answers answers)
    : PopinContentController(textsOf(kind).title)
    , m_contentString(textsOf(kind).message)
    , m_answers(std::move(answers))
{
}

ChoiceAddMoreContactPopinController::~ChoiceAddMoreContactPopinController() = default;

QWidget* ChoiceAddMoreContactPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ChoiceAddMoreContactPopin"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kViewWidth, kViewHeight);

    m_contentTextField = new QLabel(m_contentString, view);
    m_contentTextField->setObjectName(QStringLiteral("addMoreMessage"));
    m_contentTextField->setWordWrap(true);
    m_contentTextField->setGeometry(20, 16, kViewWidth - 40, 64);
    m_cancelButton = new QPushButton(Strings::text(QStringLiteral("UcListContactsImportReplaceOrFill_Cancel")), view);
    m_cancelButton->setObjectName(QStringLiteral("addMoreCancel"));
    m_replaceButton = new QPushButton(Strings::text(QStringLiteral("UcListContactsImportReplaceOrFill_Replace")), view);
    m_replaceButton->setObjectName(QStringLiteral("addMoreReplace"));
    m_completeButton =
        new QPushButton(Strings::text(QStringLiteral("UcListContactsImportReplaceOrFill_Complete")), view);
    m_completeButton->setObjectName(QStringLiteral("addMoreComplete"));
    m_completeButton->setDefault(true);
    const int completeWidth =
        QFontMetrics(m_completeButton->font()).horizontalAdvance(m_completeButton->text()) + 15 + 12;
    m_completeButton->setGeometry(kViewWidth - 20 - completeWidth, kViewHeight - 50, completeWidth, 30);
    m_replaceButton->setGeometry(0, kViewHeight - 50, 0, 30);
    m_cancelButton->setGeometry(0, kViewHeight - 50, 0, 30);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { actionCancel(); });
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { actionReplace(); });
    connect(m_completeButton, &QPushButton::clicked, this, [this] { actionComplete(); });
    configButtons();
    return view;
}

void ChoiceAddMoreContactPopinController::setUpAfterLoad()
{
    configButtons();
}

void ChoiceAddMoreContactPopinController::configButtons()
{
    // Right to left from the complete button: replace, then cancel, 10 points apart,
    // each as wide as its title plus 15 points (and the button's own margins).
    QPushButton* right = m_completeButton;
    for (QPushButton* button : {m_replaceButton, m_cancelButton}) {
        const int width = int(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 15) + 12;
        button->setGeometry(right->x() - width - 10, button->y(), width, button->height());
        right = button;
    }
}

void ChoiceAddMoreContactPopinController::answer(const Answer& chosen)
{
    if (m_answered)
        return;
    m_answered = true;
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (chosen)
        chosen(this);
}

void ChoiceAddMoreContactPopinController::actionCancel()
{
    answer(m_answers.cancel);
    close();
}

void ChoiceAddMoreContactPopinController::actionReplace()
{
    answer(m_answers.replace);
    close();
}

void ChoiceAddMoreContactPopinController::actionComplete()
{
    answer(m_answers.complete);
    close();
}

void ChoiceAddMoreContactPopinController::didClose()
{
    answer(m_answers.cancel);
}
