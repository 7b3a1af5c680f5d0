/*
 * Shows a caption, a drop-down list and two buttons, and lets a delegate learn which key was
 * picked. The constructor just stores the texts; loadView creates the widgets at provisional
 * places, and setUpAfterLoad fills the list and fits the buttons, so it needs loadView to have
 * run. Either button calls the delegate first and closes afterwards, so that selectedKey can be
 * read while the list is still there.
 */
#include "ui/screen/popins/ScrollButtonChoicePopinController.h"
#include "ui/widgets/ScrollButton.h"

#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/ChoicePopinGeometry.h"
#include "ui/screen/popins/ChoicePopinText.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QWidget>

namespace {

// The layout: caption, list, then the button strip.
constexpr int kLayoutWidth = 440;
// The list ends at y 102 (72 + 30) and the strip starts at 120 (180 - 60), which leaves 18 pixels
// between them.
constexpr int kLayoutHeight = 180;
constexpr int kStripHeight = 60;
// 15 above, 30 of button and 15 below fill the strip's height of 60.
constexpr int kButtonY = 15;
constexpr int kButtonHeight = 30;

// QString tells null from empty: a null text becomes an empty one, and any other text passes
// unchanged.
QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// The hash has no order of its own, so the sequence of the entries comes from orderKeys.
ScrollButtonChoicePopinController::ScrollButtonChoicePopinController(const QString& title, const QString& caption,
                                                                     const QString& yesLabel, const QString& noLabel,
                                                                     const QHash<QString, QString>& scrollTitles,
                                                                     const QStringList& orderKeys)
    : PopinContentController(orEmpty(title))
    , m_caption(orEmpty(caption))
    , m_ok(orEmpty(yesLabel))
    , m_cancel(orEmpty(noLabel))
    , m_titles(scrollTitles)
    , m_orderedKeys(orderKeys)
{
}

ScrollButtonChoicePopinController::~ScrollButtonChoicePopinController() = default;

QWidget* ScrollButtonChoicePopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ScrollButtonChoicePopinController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(kLayoutWidth, kLayoutHeight);

    m_captionTextField = new AttributedTextView(view);
    m_captionTextField->setGeometry(25, 22, kLayoutWidth - 50, 40);
    m_scrollButton = new ScrollButton(view);
    m_scrollButton->setObjectName(QStringLiteral("choiceList"));
    m_scrollButton->setFrame(QRectF(25, 72, kLayoutWidth - 50, 30));

    m_bottomView = new PopinButtonStrip(view);
    m_bottomView->setGeometry(0, kLayoutHeight - kStripHeight, kLayoutWidth, kStripHeight);
    m_cancelButton = PopinButtons::makeDismissButton(m_bottomView);
    m_cancelButton->setGeometry(kLayoutWidth - 230, kButtonY, 100, kButtonHeight);
    // The slots are named by strings, which the compiler does not check against ActionCancel and
    // ActionOk.
    m_cancelButton->setTarget(this, "ActionCancel");
    m_okButton = PopinButtons::makeConfirmButton(m_bottomView);
    m_okButton->setGeometry(kLayoutWidth - 120, kButtonY, 100, kButtonHeight);
    m_okButton->setTarget(this, "ActionOk");
    return view;
}

void ScrollButtonChoicePopinController::setUpAfterLoad()
{
    m_captionTextField->setAttributedString(FontManager::styledText(m_caption, 253));

    // One entry per ordered key that has a title, the first one selected.
    KeyedValues<AttributedString> titles;
    // Filled in step with titles, so both cover the same keys: for the order a, b, c with titles
    // for a and c, the list shows a then c, and a is selected.
    QVariantList keys;
    for (const QString& key : std::as_const(m_orderedKeys)) {
        const auto title = m_titles.constFind(key);
        if (title == m_titles.cend())
            continue;
        titles.insert(key, FontManager::styledText(*title, 240));
        keys.append(key);
    }
    m_scrollButton->setMenuTitles(titles, keys);
    m_scrollButton->setDynamicTitle(true);
    m_scrollButton->setCloseAfterSelection(true);
    // first() needs a non-empty list; without entries no selection is made.
    if (!keys.isEmpty())
        m_scrollButton->selectItemWithKey(keys.first());

    // Both titles are set before the places are computed, because the widths are measured from
    // them.
    m_okButton->setAttributedTitle(FontManager::styledText(m_ok, 2408));
    m_cancelButton->setAttributedTitle(FontManager::styledText(m_cancel, 2404));
    using namespace ChoicePopinGeometry;
    // Ok is placed first, since the place of cancel is computed from it. The vertical position and
    // height from loadView are kept.
    const ButtonPlace ok =
        listOkButton(m_bottomView->width(), ChoicePopinText::drawnWidth(m_okButton->attributedTitle()));
    const ButtonPlace cancel = listCancelButton(ok, ChoicePopinText::drawnWidth(m_cancelButton->attributedTitle()));
    m_okButton->setGeometry(ok.x, m_okButton->y(), ok.width, m_okButton->height());
    m_cancelButton->setGeometry(cancel.x, m_cancelButton->y(), cancel.width, m_cancelButton->height());
}

QString ScrollButtonChoicePopinController::selectedKey() const
{
    // The list does not exist before loadView has run; the answer is then an empty string, as it
    // is for an invalid key.
    if (!m_scrollButton)
        return {};
    const QVariant key = m_scrollButton->selectedKey();
    return key.isValid() ? key.toString() : QString();
}

void ScrollButtonChoicePopinController::ActionOk()
{
    // Holds the popin until the method ends, even if the delegate or close() drops the other
    // owners.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    if (const std::shared_ptr<ScrollButtonChoicePopinControllerDelegate> delegate = m_delegate.lock())
        delegate->choiceOk(this);
    close();
}

void ScrollButtonChoicePopinController::ActionCancel()
{
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    // A delegate that no longer exists is skipped, and the popin closes all the same.
    if (const std::shared_ptr<ScrollButtonChoicePopinControllerDelegate> delegate = m_delegate.lock())
        delegate->choiceCancel(this);
    close();
}
