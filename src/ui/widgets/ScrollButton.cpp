/*
 * Links a two-state button to its list of keyed rows, with control going back and forth between
 * the two. A click flips the state, mouseDown opens or closes by it, and the list calls back
 * selectedItem and menuIsClosing, which pass the news to the delegate. The list holds the
 * selection, while the button keeps copies of the titles and icons by key to show a choice itself.
 * It also keeps an original title and image, from which hover and colour changes are made and
 * undone. Options must be set before the rows, as they travel to the list together.
 */
#include "ui/widgets/ScrollButton.h"

#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/ScrollButtonCell.h"
#include "ui/widgets/ScrollButtonItem.h"

#include <QEvent>
#include <QMetaObject>

namespace {

AttributedString titleInColour(const AttributedString& text, const QColor& color)
{
    // Works on a copy, so the caller's original keeps its own colours; an empty text has nothing
    // to colour and comes back unchanged.
    AttributedString copy = text;
    if (copy.length() > 0)
        copy.setForegroundColor(color);
    return copy;
}

} // namespace

ScrollButton::ScrollButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
    setCell(std::make_unique<ScrollButtonCell>());
    // Each click turns the state on or off; the state says whether to open or close.
    setButtonType(ButtonType::PushOnPushOff);
    initScrollMenu();
    connect(this, &QAbstractButton::clicked, this, &ScrollButton::mouseDown);
}

ScrollButton::~ScrollButton()
{
    // The list is a separate object that can still be alive after this body, so it must no longer
    // call back into a button being destroyed, nor may the window keep it as an event filter.
    watchWindow(false);
    m_scrollMenuView->setDelegate(nullptr);
}

void ScrollButton::initScrollMenu()
{
    m_isShortMode = false;
    m_isOpen = false;
    m_delegate = nullptr;
    m_mouseHoverTextColor = ColorSystem::orangeCorpColor();
    m_menuStyle.mouseHoverColor = QColor(225, 225, 225);
    m_menuStyle.backgroundColor = QColor(Qt::white);
    m_menuStyle.backgroundSelectionColor = ColorSystem::orangeCorpColor();
    m_menuItemTitleBottomOffset = 0;
    m_menuStyle.fontColor = ColorSystem::greyColor();
    m_menuStyle.fontSelectionColor = QColor(Qt::white);
    m_menuStyle.fontMouseHoverColor = ColorSystem::greyColor();
    m_offsetMenuX = 0;
    m_offsetMenuY = 0;
    m_allowCheck = false;
    m_checkNeedOneSelection = false;
    m_allowMultiSelection = false;
    m_autoresizing = true;
    m_dynamicTitle = false;
    m_closeAfterSelection = true;
    m_allowMouseHoverOnSelection = false;
    m_keepSelection = true;
    m_resizeHeightCellWithString = false;
    m_keepOriginalImageColor = false;
    m_menuImagePosition = 2;

    m_scrollMenuView = new MenuScrollView(this);
    m_scrollMenuView->setDelegate(this);
    m_keys.clear();
    m_titles.clear();
    m_icones.clear();
    m_rightTitles.clear();
    m_originPoint.reset();
}

ScrollButtonCell* ScrollButton::scrollButtonCell() const
{
    // Null when the button was given a cell of another class, hence the check at the callers.
    return dynamic_cast<ScrollButtonCell*>(cell());
}

QImage ScrollButton::selectedImage() const
{
    const QVariant key = selectedKey();
    return key.isValid() ? m_icones.value(key) : QImage();
}

void ScrollButton::setAttributedTitle(const AttributedString& title)
{
    PointingHandCursorButton::setAttributedTitle(title);
    // A null title clears the original; the next colour change or mouse entry then takes whatever
    // title is shown at that time.
    m_originalTitle = title.isNull() ? std::nullopt : std::optional<AttributedString>(title);
    refit();
}

void ScrollButton::setImage(const QImage& image)
{
    PointingHandCursorButton::setImage(image);
    m_originalImage = image.isNull() ? std::nullopt : std::optional<QImage>(image);
    refit();
}

void ScrollButton::showTitle(const AttributedString& title)
{
    // Goes to the base class on purpose: the override above would record a tinted title as the
    // original, and setDefaultColor could no longer bring the true one back.
    PointingHandCursorButton::setAttributedTitle(title);
}

void ScrollButton::showImage(const QImage& image)
{
    PointingHandCursorButton::setImage(image);
}

void ScrollButton::refit()
{
    if (m_autoresizing)
        autoresizingButton();
}

void ScrollButton::autoresizingButton()
{
    const QImage icon = image();
    // The icon counts in logical pixels: an image 32 pixels wide at ratio 2 counts 16. With a
    // title 60 wide the button becomes 16 + 10 + 60 + 18 = 104, or 10 + 60 + 18 = 88 without an
    // icon.
    const qreal iconPart = icon.isNull() ? 10 : icon.deviceIndependentSize().width() + 10;
    setFrameSize(QSizeF(iconPart + attributedTitle().size().width() + 18, height()));
}

void ScrollButton::setFrame(const QRectF& frame)
{
    if (m_lockFrame)
        setFrameOrigin(frame.topLeft());
    else
        PointingHandCursorButton::setFrame(frame);
}

void ScrollButton::setFrame(const QRectF& frame, bool lockFrame)
{
    // The frame given here is applied whole, size included, even when it locks; the lock acts on
    // later calls of the other overload.
    m_lockFrame = lockFrame;
    PointingHandCursorButton::setFrame(frame);
}

void ScrollButton::changeFontAndImageColorTo(const QColor& color)
{
    // Taken only when none is recorded, so that a second colour starts from the original and not
    // from the first tint.
    if (!m_originalTitle && !attributedTitle().isNull())
        m_originalTitle = attributedTitle();
    if (!m_originalImage && !image().isNull())
        m_originalImage = image();
    if (m_originalTitle)
        showTitle(titleInColour(*m_originalTitle, color));
    if (m_originalImage)
        showImage(ImageColor::colorizedWithColor(*m_originalImage, color));
    if (ScrollButtonCell* buttonCell = scrollButtonCell())
        buttonCell->setArrowColor(color);
}

void ScrollButton::setDefaultColor()
{
    if (m_originalImage)
        showImage(*m_originalImage);
    if (m_originalTitle)
        showTitle(*m_originalTitle);
    if (ScrollButtonCell* buttonCell = scrollButtonCell())
        buttonCell->setDefaultArrowColor();
}

QPoint ScrollButton::currentOrigin() const
{
    // Measured inside the window, so dragging the whole window changes nothing, while a scroll or
    // a layout change does. The offsets are part of it, and the sum loses its fraction: x 40 with
    // offset 2.5 gives 42.
    const QPoint inWindow = mapTo(window(), QPoint(0, 0));
    return QPoint(int(inWindow.x() + m_offsetMenuX), int(inWindow.y() + m_offsetMenuY));
}

void ScrollButton::actionOpenMenu()
{
    // Comes before the position is taken and the list opened, so the delegate can still change
    // rows or offsets.
    if (m_delegate)
        m_delegate->willOpen(this);
    m_originPoint = currentOrigin();
    m_scrollMenuView->openMenuArroundNSButton(this);
    // Needed when code opens the list without a click, which would otherwise leave the button off.
    setState(true);
    m_isOpen = true;
    watchWindow(true);
    if (m_delegate)
        m_delegate->didOpen(this);
}

void ScrollButton::close()
{
    // Only the list is asked to close; the button's own state is reset in menuIsClosing.
    m_scrollMenuView->close();
}

void ScrollButton::watchWindow(bool watch)
{
    // The former filter goes first, so a button moved to another window does not go on listening
    // to the old one.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = watch ? window() : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

// The closing is queued because it ends in watchWindow(false), which removes this very filter
// while the window is still delivering the resize. The event itself is not consumed here.
bool ScrollButton::eventFilter(QObject* watched, QEvent* event)
{
    // A resize of the window closes the list, which would no longer fit where it is.
    if (event->type() == QEvent::Resize && watched == m_watchedWindow && m_isOpen)
        QMetaObject::invokeMethod(this, &ScrollButton::close, Qt::QueuedConnection);
    return PointingHandCursorButton::eventFilter(watched, event);
}

void ScrollButton::followButton()
{
    // The button moved while its list was open: the list would hang in the wrong place.
    if (m_originPoint && currentOrigin() != *m_originPoint)
        close();
}

void ScrollButton::paintEvent(QPaintEvent* event)
{
    // A move of a parent widget sends the button no move event, so the position is compared at
    // each paint. Closing must not happen in the middle of painting, hence the queue; followButton
    // compares again, since the list may have closed or the button come back meanwhile.
    if (m_originPoint && currentOrigin() != *m_originPoint)
        QMetaObject::invokeMethod(this, &ScrollButton::followButton, Qt::QueuedConnection);
    PointingHandCursorButton::paintEvent(event);
}

void ScrollButton::pushOptionsToMenu()
{
    // The button's option setters only store their value; this is where it reaches the list. An
    // option changed after the rows were given waits for the next setMenuTitles or
    // setScrollButtonItems.
    MenuScrollView* menu = m_scrollMenuView;
    menu->setAllowCheck(m_allowCheck);
    menu->setAllowMultiSelection(m_allowMultiSelection);
    menu->setCheckNeedOneSelection(m_checkNeedOneSelection);
    menu->setAllowMouseHoverOnSelection(m_allowMouseHoverOnSelection);
    menu->setKeepSelection(m_keepSelection);
    menu->setResizeHeightCellWithString(m_resizeHeightCellWithString);
    menu->setMenuStyle(m_menuStyle);
    menu->setImagePosition(m_menuImagePosition);
    menu->setKeepOriginalImageColor(m_keepOriginalImageColor);
    menu->setMenuItemTitleBottomOffset(m_menuItemTitleBottomOffset);
}

void ScrollButton::setMenuTitles(const KeyedValues<AttributedString>& titles)
{
    setMenuTitles(titles, {}, std::nullopt, {});
}

void ScrollButton::setMenuTitles(const KeyedValues<AttributedString>& titles, const KeyedValues<QImage>& pictos)
{
    setMenuTitles(titles, {}, std::nullopt, pictos);
}

void ScrollButton::setMenuTitles(const KeyedValues<AttributedString>& titles, const QVariantList& orderedKeys)
{
    setMenuTitles(titles, {}, orderedKeys, {});
}

void ScrollButton::setMenuTitles(const KeyedValues<AttributedString>& titles, const QVariantList& orderedKeys,
                                 const KeyedValues<QImage>& pictos)
{
    setMenuTitles(titles, {}, orderedKeys, pictos);
}

void ScrollButton::setMenuTitles(const KeyedValues<AttributedString>& titles,
                                 const KeyedValues<AttributedString>& rightTitles,
                                 const std::optional<QVariantList>& orderedKeys, const KeyedValues<QImage>& pictos)
{
    m_keys.clear();
    if (orderedKeys) {
        // The keys of the rows the list makes: those with a title.
        for (const QVariant& key : *orderedKeys) {
            // Ordered keys 3, 1, 9 with titles for 1 and 3 leave 3, 1. An ordered list that is
            // given but empty leaves no key at all, unlike one not given.
            if (titles.contains(key))
                m_keys.append(key);
        }
    } else if (!titles.isEmpty()) {
        m_keys = titles.keys();
    } else {
        // Icons supply the keys only when there are neither ordered keys nor titles.
        m_keys = pictos.keys();
    }
    m_titles = titles;
    m_icones = pictos;
    m_rightTitles = rightTitles;
    pushOptionsToMenu();
    m_scrollMenuView->setMenuTitles(titles, rightTitles, orderedKeys, pictos);
}

void ScrollButton::setMenuPictos(const KeyedValues<QImage>& pictos, const QVariantList& orderedKeys)
{
    KeyedValues<AttributedString> titles;
    // Every key needs a title, even a blank one, or setMenuTitles would drop it from the ordered
    // keys.
    for (const QVariant& key : orderedKeys)
        titles.insert(key, AttributedString(QString(QLatin1String(""))));
    setMenuTitles(titles, {}, orderedKeys, pictos);
}

void ScrollButton::setScrollButtonItems(const QList<ScrollButtonItem>& items)
{
    m_keys.clear();
    m_titles.clear();
    m_icones.clear();
    m_rightTitles.clear();
    const auto keep = [this](const ScrollButtonItem& item) {
        // An item without a key is not recorded here, though the list still receives it with the
        // others.
        if (!item.key().isValid())
            return;
        m_keys.append(item.key());
        if (!item.attributedTitle().isNull())
            m_titles.insert(item.key(), item.attributedTitle());
        if (!item.picto().isNull())
            m_icones.insert(item.key(), item.picto());
        if (!item.rightAttributedTitle().isNull())
            m_rightTitles.insert(item.key(), item.rightAttributedTitle());
    };
    for (const ScrollButtonItem& item : items) {
        // Sub-items are flattened right after their parent, one level deep, so their keys can be
        // looked up like any other.
        keep(item);
        for (const ScrollButtonItem& sub : item.subScrollButtonItems())
            keep(sub);
    }
    pushOptionsToMenu();
    m_scrollMenuView->setScrollButtonItems(items);
}

void ScrollButton::selectFirstKey()
{
    // Passes through the virtual selectItemWithKey, so a subclass's version applies and a dynamic
    // title follows.
    if (!m_keys.isEmpty())
        selectItemWithKey(m_keys.first());
}

void ScrollButton::unselectAll()
{
    m_scrollMenuView->unselectAll();
}

bool ScrollButton::couldSelectItemWithKey(const QVariant& key) const
{
    return MenuKeys::containsKey(m_keys, key);
}

void ScrollButton::showChoice(const QVariant& key)
{
    // Uses the recording setters, not showImage and showTitle: the choice becomes the new
    // original, the look that returns after a hover. A key without an icon leaves the present
    // image in place.
    if (const QImage* icon = m_icones.find(key))
        setImage(*icon);
    setAttributedTitle(m_titles.value(key, AttributedString(QString(QLatin1String("")))));
    if (const AttributedString* right = m_rightTitles.find(key); right && scrollButtonCell())
        scrollButtonCell()->setRightTitle(*right);
    refit();
}

void ScrollButton::selectItemWithKey(const QVariant& key)
{
    m_scrollMenuView->selectItemWithKeys(key.isValid() ? std::optional<QVariantList>(QVariantList{key}) : std::nullopt);
    if (!m_dynamicTitle)
        return;
    if (key.isValid()) {
        // The list may have chosen another row (the first one, when it needs one).
        showChoice(m_scrollMenuView->selectedKey());
        return;
    }
    // The null image also clears the recorded original, so the next hover does not bring back the
    // icon of the former choice.
    setImage(QImage());
    setAttributedTitle(AttributedString(QString(QLatin1String(""))));
    if (ScrollButtonCell* buttonCell = scrollButtonCell())
        buttonCell->setRightTitle(AttributedString(QString(QLatin1String(""))));
    refit();
}

void ScrollButton::selectItemWithKeys(const QVariantList& keys)
{
    // Changes the list alone, as do the two methods below: even with dynamicTitle the button's
    // title does not follow, as it does in selectItemWithKey.
    m_scrollMenuView->selectItemWithKeys(keys);
}

void ScrollButton::selectOnlyItemWithKey(const QVariant& key)
{
    m_scrollMenuView->selectItemWithKey(key);
}

void ScrollButton::unselectOnlyItemWithKey(const QVariant& key)
{
    m_scrollMenuView->unselectItemWithKey(key);
}

QString ScrollButton::selectedValue() const
{
    const QVariant key = selectedKey();
    const AttributedString* title = key.isValid() ? m_titles.find(key) : nullptr;
    return title ? title->string() : QString();
}

QVariant ScrollButton::selectedKey() const
{
    return m_scrollMenuView->selectedKey();
}

QVariantList ScrollButton::selectedKeys() const
{
    return m_scrollMenuView->selectedKeys();
}

QVariantList ScrollButton::unselectedKeys() const
{
    const QVariantList selected = selectedKeys();
    QVariantList keys;
    // Goes by the titled keys, in their order: titles for 1, 2, 3 with 2 selected give 1, 3. A key
    // that has only an icon is not in the answer.
    for (const QVariant& key : m_titles.keys()) {
        if (!MenuKeys::containsKey(selected, key))
            keys.append(key);
    }
    return keys;
}

void ScrollButton::setEnabledKey(bool enabled, const QVariant& key)
{
    m_scrollMenuView->setEnabledKey(enabled, key);
}

void ScrollButton::setEnabledAllKeys(bool enabled)
{
    m_scrollMenuView->setEnabledAllKeys(enabled);
}

QList<AttributedString> ScrollButton::allTitles() const
{
    return m_titles.values();
}

void ScrollButton::menuIsClosing()
{
    // Forgotten first, so a followButton still in the queue finds nothing to compare and does not
    // close again.
    m_originPoint.reset();
    // The list can close without a click on the button; left on, the state would be turned off by
    // the next click, which would then close instead of open.
    setState(false);
    m_isOpen = false;
    watchWindow(false);
    if (m_delegate)
        m_delegate->didClose(this);
}

void ScrollButton::selectedItem()
{
    // The key is read back from the list, which has already made the selection.
    if (m_dynamicTitle)
        showChoice(m_scrollMenuView->selectedKey());
    // Closing first, so that the delegate hears didClose before selectedItem. A menu goes
    // with its choice, check lists too: it would stay over what the choice opens (another
    // page, a popin) or look opened again.
    if (m_closeAfterSelection || (m_dynamicTitle && !m_allowMultiSelection))
        close();
    if (m_delegate)
        m_delegate->selectedItem(this);
}

void ScrollButton::mouseDown()
{
    // Borderless buttons are the ones tinted on hover, so the plain look is put back before the
    // list opens. In short mode the title is left as it is.
    if (!isBordered()) {
        if (m_originalImage)
            showImage(*m_originalImage);
        if (m_originalTitle && !m_isShortMode)
            showTitle(*m_originalTitle);
        refit();
    }
    if (ScrollButtonCell* buttonCell = scrollButtonCell())
        buttonCell->setDidMouseHover(false);
    // Qt emits clicked after the toggle, so this is already the new state: on means the click asks
    // to open.
    if (state())
        actionOpenMenu();
    else
        close();
}

void ScrollButton::enterEvent(QEnterEvent* event)
{
    PointingHandCursorButton::enterEvent(event);
    ScrollButtonCell* buttonCell = scrollButtonCell();
    if (!buttonCell)
        return;
    buttonCell->setDidMouseHover(true);
    if (!buttonCell->mouseHoverON())
        return;
    // Recorded before any tint is shown, and for disabled or bordered buttons too.
    if (!m_originalTitle && !attributedTitle().isNull())
        m_originalTitle = attributedTitle();
    if (isEnabled() && !isBordered()) {
        if (!m_originalImage && !image().isNull())
            m_originalImage = image();
        // Tinted from the original each time, so entering repeatedly does not pile one colour on
        // another.
        if (m_originalImage)
            showImage(ImageColor::colorizedToOrange(*m_originalImage));
        if (m_originalTitle)
            showTitle(titleInColour(*m_originalTitle, m_mouseHoverTextColor));
        refit();
    } else if (!isBordered()) {
        // A disabled button gets its plain look on entry, which also removes a tint left from
        // before it was disabled.
        if (m_originalImage)
            showImage(*m_originalImage);
        if (m_originalTitle)
            showTitle(*m_originalTitle);
        refit();
    }
}

void ScrollButton::leaveEvent(QEvent* event)
{
    PointingHandCursorButton::leaveEvent(event);
    ScrollButtonCell* buttonCell = scrollButtonCell();
    if (!buttonCell)
        return;
    buttonCell->setDidMouseHover(false);
    // Same conditions as the tint in enterEvent: a bordered button was not tinted there and has
    // nothing to undo.
    if (buttonCell->mouseHoverON() && isEnabled() && !isBordered()) {
        if (m_originalImage)
            showImage(*m_originalImage);
        if (m_originalTitle)
            showTitle(*m_originalTitle);
        refit();
    }
}
