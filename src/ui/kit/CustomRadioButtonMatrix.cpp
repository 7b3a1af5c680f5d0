/*
 * Lays out pairs of picture label and radio button in a row and keeps the choice exclusive itself.
 * A clicked radio has already changed its own state when the slot runs; the slot then either
 * undoes a switch-off or turns the other radios off, informs the delegate and stores the tag.
 * Radios are told apart by tag alone, so the identifiers have to differ.
 */
#include "ui/kit/CustomRadioButtonMatrix.h"

#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {

constexpr qreal kDefaultIntercellSpace = 48;
constexpr qreal kDefaultImageButtonSpace = 12;

} // namespace

CustomRadioButtonMatrix::CustomRadioButtonMatrix(QWidget* parent)
    : CustomColoredView(parent)
{
}

void CustomRadioButtonMatrix::addButtonsWithImages(const QStringList& images, const QList<AttributedString>& titles,
                                                   const QList<qint64>& ids)
{
    // Only the first batch resets the choice; a batch added to existing radios leaves it alone.
    if (m_buttons.isEmpty())
        m_selectedButtonId = 0;
    const QImage first = images.isEmpty() ? QImage() : KitImages::imageNamed(images.first());
    // A first picture 24 high gives a row of 32, 4 above and 4 below it.
    const qreal rowHeight = first.isNull() ? 10 : first.deviceIndependentSize().height() + 8;
    // Stops at the shortest list: three titles, three ids and two images make two pairs.
    const qsizetype count = std::min({titles.size(), ids.size(), images.size()});
    if (count == 0) {
        resize(16, int(rowHeight));
        return;
    }
    // An optional tells "not set" from 0, so a space explicitly set to 0 is kept and not replaced
    // by the default.
    const qreal g1 = m_interImageButtonSpace.value_or(kDefaultImageButtonSpace);
    const qreal g2 = m_intercellSpace.value_or(kDefaultIntercellSpace);
    qreal x = 8;
    for (qsizetype i = 0; i < count; ++i) {
        const QImage picture = KitImages::imageNamed(images[i]);
        auto* imageView = new QLabel(this);
        imageView->setPixmap(QPixmap::fromImage(picture));
        imageView->resize(picture.deviceIndependentSize().toSize());

        auto* radio = new PointingHandCursorButton(this);
        radio->setCell(std::make_unique<RadioButtonCell>());
        radio->resize(10, int(rowHeight));
        radio->setTag(ids[i]);
        radio->setAttributedTitle(titles[i]);
        radio->setAlternateTitle(titles[i].string());
        radio->setImage(KitImages::imageNamed(QStringLiteral("radioChecked")));
        radio->setAlternateImage(KitImages::imageNamed(QStringLiteral("radio")));
        radio->setValueForUndefinedKey(QStringLiteral("keepLeft"), QStringLiteral("autoresizing"));
        radio->setButtonType(Button::ButtonType::PushOnPushOff);
        radio->setBordered(false);
        // The cast relies on the RadioButtonCell installed a few lines above; another cell type
        // there would make it invalid.
        static_cast<RadioButtonCell*>(radio->cell())->setDownOffset(1);
        // The slot is given as a string, so the compiler does not notice when buttonPressed is
        // renamed.
        radio->setTarget(this, "buttonPressed");
        m_buttons.append(radio);

        imageView->move(int(x), int(rowHeight / 2 - imageView->height() / 2.0));
        // QRect::right() is one less than x plus width, hence the + 1: a picture 24 wide at 8 ends
        // at 31, and with the default space the radio starts at 44.
        radio->move(int(imageView->geometry().right() + 1 + g1), int(rowHeight / 2 - radio->height() / 2.0));
        x += imageView->width() + radio->width() + g2;
        imageView->show();
        radio->show();
    }
    resize(int(x + 8), int(rowHeight));
}

void CustomRadioButtonMatrix::buttonPressed(Button* sender)
{
    auto* pressed = qobject_cast<PointingHandCursorButton*>(sender);
    if (!pressed)
        return;
    // The click switched off the radio that was on. It is turned on again, and as the choice has
    // not changed, the delegate hears nothing.
    if (!pressed->state()) {
        pressed->setState(true);
        return;
    }
    for (PointingHandCursorButton* button : std::as_const(m_buttons)) {
        if (button->tag() != pressed->tag())
            button->setState(false);
    }
    // The delegate is called before the new tag is stored, so during the callback selectedButton()
    // still gives the previous choice; the new one is the tag of the button passed in.
    if (m_delegate)
        m_delegate->buttonMatrixPressed(pressed);
    m_selectedButtonId = pressed->tag();
}

// Sets all radios directly without going through buttonPressed. A tag that no radio has turns them
// all off and leaves the stored id as it was.
void CustomRadioButtonMatrix::selectButtonWithTag(qint64 tag)
{
    for (PointingHandCursorButton* button : std::as_const(m_buttons)) {
        const bool on = button->tag() == tag;
        button->setState(on);
        if (on)
            m_selectedButtonId = tag;
    }
}

void CustomRadioButtonMatrix::setIntercellSpace(qreal space)
{
    m_intercellSpace = space;
    qreal x = 8;
    // Children come in creation order, label then radio for each pair, and the positions depend on
    // that order. Only x changes; the vertical centring stays.
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view)
            continue;
        if (qobject_cast<QLabel*>(view)) {
            view->move(int(x), view->y());
            x += view->width() + 12;
        } else if (qobject_cast<QAbstractButton*>(view)) {
            view->move(int(x), view->y());
            x += view->width() + space;
        }
    }
}
