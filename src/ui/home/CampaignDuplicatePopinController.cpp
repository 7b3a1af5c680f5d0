/*
 * Builds the popin's fixed-size view and turns the first OK into one call of the callback given at
 * construction. The choice sits in m_allParameters until loadView has made the two radio buttons,
 * and in the buttons from then on. okPressed reads the choice, locks the controls and hands the
 * popin itself to the callback, without closing it; cancelPressed closes it directly.
 */
#include "CampaignDuplicatePopinController.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

namespace {

// The strip takes the bottom 60 pixels, from y = 140, so the disclaimer and the radio buttons have
// to fit above that.
constexpr int Width = 460;
constexpr int Height = 200;
constexpr int StripHeight = 60;

void styleLabel(QLabel* label, const QString& key, int style)
{
    // A label takes plain text and one font, so only the font at the first character is carried
    // over; without one the label keeps its own.
    const AttributedString text = FontManager::styledText(Strings::text(key), style);
    label->setText(text.string());
    if (const std::optional<QFont> font = text.attributesAt(0).font)
        label->setFont(*font);
}

void styleRadio(QRadioButton* radio, const QString& key)
{
    const AttributedString text = FontManager::styledText(Strings::text(key), 108);
    radio->setText(text.string());
    if (const std::optional<QFont> font = text.attributesAt(0).font)
        radio->setFont(*font);
}

void titleButton(PointingHandCursorButton* button, const QString& key, int style)
{
    button->setAttributedTitle(FontManager::styledText(Strings::text(key), style));
}

} // namespace

CampaignDuplicatePopinController::CampaignDuplicatePopinController(const QString& title, QString campaignID,
                                                                   Chosen chosen)
    : PopinContentController(title)
    , m_campaignID(std::move(campaignID))
    , m_chosen(std::move(chosen))
{
}

bool CampaignDuplicatePopinController::isAllParametersChosen() const
{
    // m_everything is null until loadView has run, hence the stored flag. A click on a radio
    // button does not write that flag, so the buttons are asked first.
    return m_everything ? m_everything->isChecked() : m_allParameters;
}

void CampaignDuplicatePopinController::setAllParametersChosen(bool all)
{
    // Stored even without a view: loadView sets the radio buttons from it.
    m_allParameters = all;
    if (m_everything) {
        m_everything->setChecked(all);
        // Both calls are needed: an exclusive group ignores unchecking its checked button. With
        // all = false, the line above changes nothing while m_everything is checked; checking
        // m_contentsOnly is what unchecks it.
        m_contentsOnly->setChecked(!all);
    }
}

QWidget* CampaignDuplicatePopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CampaignDuplicatePopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(Width, Height);

    m_disclaimer = new QLabel(view);
    m_disclaimer->setObjectName(QStringLiteral("duplicateDisclaimer"));
    m_disclaimer->setWordWrap(true);
    styleLabel(m_disclaimer, QStringLiteral("UcNewCampFromCamp_Message"), 108);
    m_disclaimer->setGeometry(25, 14, Width - 50, 44);

    m_everything = new QRadioButton(view);
    m_everything->setObjectName(QStringLiteral("duplicateEverything"));
    styleRadio(m_everything, QStringLiteral("UcNewCampFromCamp_AllParameters"));
    m_everything->move(40, 66);
    m_everything->adjustSize();
    m_contentsOnly = new QRadioButton(view);
    m_contentsOnly->setObjectName(QStringLiteral("duplicateContentsOnly"));
    styleRadio(m_contentsOnly, QStringLiteral("UcNewCampFromCamp_JustContent"));
    m_contentsOnly->move(40, 96);
    m_contentsOnly->adjustSize();
    auto* group = new QButtonGroup(view);
    group->addButton(m_everything);
    group->addButton(m_contentsOnly);
    m_everything->setChecked(m_allParameters);
    m_contentsOnly->setChecked(!m_allParameters);

    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, Height - StripHeight, Width, StripHeight);
    m_cancelButt = PopinButtons::makeDismissButton(strip);
    titleButton(m_cancelButt, QStringLiteral("UcNewCampFromCamp_BtnCancel"), 98);
    // Relative to the strip: cancel spans x 210 to 320 and OK 330 to 440, leaving 10 between them
    // and 20 at the right edge.
    m_cancelButt->setGeometry(Width - 250, 15, 110, 30);
    m_okButt = PopinButtons::makeConfirmButton(strip);
    titleButton(m_okButt, QStringLiteral("UcNewCampFromCamp_BtnValidate"), 97);
    m_okButt->setGeometry(Width - 130, 15, 110, 30);
    connect(m_cancelButt, &QAbstractButton::clicked, this, &CampaignDuplicatePopinController::cancelPressed);
    connect(m_okButt, &QAbstractButton::clicked, this, &CampaignDuplicatePopinController::okPressed);
    return view;
}

void CampaignDuplicatePopinController::okPressed()
{
    // m_answered is never reset, so one popin answers once at most.
    if (m_answered)
        return;
    m_answered = true;
    const bool all = isAllParametersChosen();
    // A second press cannot copy twice: every control is off until the caller closes.
    activateProgressIndicator(true);
    for (QWidget* control : std::initializer_list<QWidget*>{m_okButt, m_cancelButt, m_everything, m_contentsOnly})
        if (control)
            control->setEnabled(false);
    setLockButtons(true);
    // Last, since the callback may close the popin; an empty callback would throw if called.
    if (m_chosen)
        m_chosen(this, all);
}

void CampaignDuplicatePopinController::cancelPressed()
{
    // The callback is not called on this path.
    close();
}
