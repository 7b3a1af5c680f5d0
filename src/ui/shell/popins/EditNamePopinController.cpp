/*
 * Asks for one name and reports the answer to a weakly held delegate. The setters work both before
 * and after the view is loaded: they store the value, and also push it into the widget if there is
 * one. Each change of the text or of the forbidden names goes through updateYes, which enables the
 * button by the same test that actionYes repeats before it accepts.
 */
#include "EditNamePopinController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

EditNamePopinController::EditNamePopinController(const QString& title, const QString& value)
    : PopinContentController(title)
    , m_value(value)
{
}

EditNamePopinController::~EditNamePopinController() = default;

void EditNamePopinController::setCaption(const QString& caption)
{
    m_caption = caption;
    if (m_captionLabel)
        m_captionLabel->setText(caption);
}

void EditNamePopinController::setYes(const QString& yes)
{
    m_yes = yes;
    if (m_yesButton)
        m_yesButton->setText(yes);
}

void EditNamePopinController::setNo(const QString& no)
{
    m_no = no;
    if (m_noButton)
        m_noButton->setText(no);
}

void EditNamePopinController::setForbiddenNames(const QStringList& names)
{
    m_forbiddenNames.clear();
    for (const QString& name : names)
        m_forbiddenNames.append(name.toLower());
    // Names already typed may have become forbidden, so the button's state is worked out again;
    // before the view is loaded this does nothing.
    updateYes();
}

QString EditNamePopinController::value() const
{
    // Once the field exists it holds the current name. Typing is not written back to m_value,
    // which keeps the last name set by code.
    return m_field ? m_field->text() : m_value;
}

void EditNamePopinController::setValue(const QString& value)
{
    m_value = value;
    if (m_field)
        m_field->setText(value);
    updateYes();
}

bool EditNamePopinController::isYesEnabled() const
{
    const QString name = value();
    // With "Rome" forbidden, the list holds "rome", so "ROME" is refused as well.
    return !name.isEmpty() && !m_forbiddenNames.contains(name.toLower());
}

void EditNamePopinController::updateYes()
{
    if (m_yesButton)
        m_yesButton->setEnabled(isYesEnabled());
}

void EditNamePopinController::actionYes()
{
    // The return key in the field also leads here, whatever the state of the button, so the test
    // is needed again.
    if (!isYesEnabled())
        return;
    // Holds the popin alive until close() has run, even if the delegate drops the last other
    // reference to it in its answer.
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->choseYes(this);
    close();
}

void EditNamePopinController::actionNo()
{
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->choseNo(this);
    close();
}

QWidget* EditNamePopinController::loadView()
{
    auto* view = new QWidget;
    view->setAutoFillBackground(true);
    {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        view->setPalette(palette);
    }
    view->resize(420, 150);
    m_captionLabel = new QLabel(m_caption, view);
    m_captionLabel->setGeometry(20, 16, 380, 22);
    m_field = new QLineEdit(m_value, view);
    m_field->setGeometry(20, 44, 380, 28);
    m_noButton = new QPushButton(m_no, view);
    m_noButton->setGeometry(200, 100, 95, 30);
    m_yesButton = new QPushButton(m_yes, view);
    m_yesButton->setGeometry(305, 100, 95, 30);
    m_yesButton->setDefault(true);
    // The view is the context of these connections, so they end when it is destroyed.
    QObject::connect(m_field, &QLineEdit::textChanged, view, [this] { updateYes(); });
    QObject::connect(m_field, &QLineEdit::returnPressed, view, [this] { actionYes(); });
    QObject::connect(m_yesButton, &QPushButton::clicked, view, [this] { actionYes(); });
    QObject::connect(m_noButton, &QPushButton::clicked, view, [this] { actionNo(); });
    updateYes();
    return view;
}
