// A form with the kit's fields in each state and an open choice list, grabbed to PNG so
// that a person can look at it. The list is a pop-up window of its own: the picture is
// the window with the pop-up painted where it stands on the screen.
#include "ui/kit/FontManager.h"
#include "ui/kit/LockScreenView.h"
#include "ui/kit/PartialFormatter.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/widgets/MenuPopupWindow.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/ScrollButtonItem.h"

#include "ScreenGrab.h"
#include "WidgetsTestSupport.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {

// Draws a small envelope outline to serve as a field's left icon and a menu row's picture. The
// half-point coordinates put the 1.2-point stroke on pixel centres: the frame runs from 0.5 to
// 15.5 across and from 0.5 to 11.5 down, inside the 16 by 12 image.
QImage envelope()
{
    QImage image(16, 12, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size and a format starts with undefined pixels, so it is cleared before
    // anything is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ColorSystem::lightGreyColor(), 1.2));
    painter.drawRect(QRectF(0.5, 0.5, 15, 11));
    painter.drawPolyline(QPolygonF({QPointF(0.5, 0.5), QPointF(8, 7), QPointF(15.5, 0.5)}));
    return image;
}

// The parent owns the label. The font is set in pixels, so the text keeps its size against the
// 14-point height whatever the screen's resolution.
QLabel* caption(const QString& text, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    label->setGeometry(x, y, 280, 14);
    return label;
}

// The window with its open pop-up painted over it.
QImage windowWithPopup(QWidget& window, QWidget* popup)
{
    // grab() renders the window and its child widgets. A pop-up is a top-level window, so it is
    // missing from this picture and has to be painted in afterwards.
    QImage picture = window.grab().toImage();
    if (popup && popup->isVisible()) {
        QPainter painter(&picture);
        // A top-level window's geometry is in screen coordinates, while the picture starts at the
        // window's own corner, hence the mapping.
        painter.drawPixmap(window.mapFromGlobal(popup->geometry().topLeft()), popup->grab());
    }
    return picture;
}

// grabScreen takes a widget, so the composed picture is shown in a label of exactly its size. The
// tests treat an empty result as a failure.
QString save(const QImage& picture, const QString& name)
{
    QLabel holder;
    holder.setPixmap(QPixmap::fromImage(picture));
    holder.resize(picture.size());
    return grabScreen(&holder, name);
}

} // namespace

class TestFormGallery : public QObject
{
    Q_OBJECT

private slots:
    void formWithFieldsAndAnOpenList();
    void multipleChoiceList();
};

// Lays the fields out in two columns, then types into one field, focuses another and opens the
// list. The picture comes last because it has to show all these states at once.
void TestFormGallery::formWithFieldsAndAnOpenList()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget form;
    form.setGeometry(screen.x() + 10, screen.y() + 10, 660, 520);
    form.setAutoFillBackground(true);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, QColor(244, 244, 244));
    form.setPalette(palette);

    const int left = 20;
    const int right = 340;
    int y = 16;
    // Each cell is a caption with its 28-point field 16 points lower. A cell started at 16 has its
    // field from 32 to 60, and the next row starts at 72, which leaves 12 points between them.
    const auto place = [&](CellTextField* field, const QString& name, int x, int top) {
        caption(name, &form, x, top);
        field->setGeometry(x, top + 16, 290, 28);
    };

    auto* normal = new TarvonelTextfield(&form);
    normal->setPlaceholderText(QStringLiteral("Company"));
    place(normal, QStringLiteral("normal, placeholder"), left, y);

    auto* withIcon = new TarvonelTextfield(&form);
    withIcon->setLeftIcon(envelope());
    withIcon->setText(QStringLiteral("jean.dupont@exemple.fr"));
    place(withIcon, QStringLiteral("left icon"), right, y);

    y += 56;
    auto* waiting = new TarvonelTextfield(&form);
    waiting->setText(QStringLiteral("jean.dupont@"));
    waiting->setIsError(true);
    waiting->setErrorMessage(QStringLiteral("Invalid address"));
    // This field and the next differ in nothing but this flag: false here, true there. The third
    // error field never sets it, so the three looks can be compared.
    waiting->setErrorCursorIfShouldWaitForFirstEdition(false);
    place(waiting, QStringLiteral("error, waiting for the first edit"), left, y);

    auto* error = new TarvonelTextfield(&form);
    error->setText(QStringLiteral("jean.dupont@"));
    error->setIsError(true);
    error->setErrorMessage(QStringLiteral("Invalid address"));
    error->setErrorCursorIfShouldWaitForFirstEdition(true);
    place(error, QStringLiteral("error, after the first edit"), right, y);

    y += 56;
    auto* frameOnly = new TarvonelTextfield(&form);
    frameOnly->setText(QStringLiteral("06 12"));
    frameOnly->setIsError(true);
    frameOnly->setErrorMessage(QStringLiteral("Too short"));
    place(frameOnly, QStringLiteral("error, frame only (no wait flag)"), left, y);

    auto* warning = new TarvonelTextfield(&form);
    warning->setText(QStringLiteral("news@gmial.com"));
    // The warning look comes from the message alone: setIsError is not called here.
    warning->setWarningMessage(QStringLiteral("Check the domain"));
    place(warning, QStringLiteral("warning"), right, y);

    y += 56;
    auto* disabled = new TarvonelTextfield(&form);
    disabled->setText(QStringLiteral("Tarvonel SARL"));
    disabled->setEnabled(false);
    place(disabled, QStringLiteral("disabled"), left, y);

    auto* password = new TarvonelSecureTextfield(&form);
    password->setText(QStringLiteral("secret"));
    password->setIsError(true);
    password->setErrorCursorIfShouldWaitForFirstEdition(true);
    password->setErrorMessage(QStringLiteral("Wrong password"));
    place(password, QStringLiteral("password, error"), right, y);

    y += 56;
    auto* zoom = new TarvonelTextfield(&form);
    PartialFormatter* digits = PartialFormatter::partialFormatterForIntegerValue(zoom);
    // Both limits are needed for the typing below: 256 has three digits and passes the length, so
    // it is the maximum value that refuses it.
    digits->setMaximumLength(3);
    digits->setMaximumValue(255);
    zoom->setValidator(digits);
    place(zoom, QStringLiteral("digits only, at most 255 (typed 2, 5, 6, x)"), left, y);

    auto* focused = new TarvonelSecureTextfield(&form);
    focused->setText(QStringLiteral("motdepasse"));
    place(focused, QStringLiteral("password, focused"), right, y);

    // y is now 240 + 64 = 304, so the button spans 320 to 346. Five rows of 28 points end at 486,
    // within the form's 520, and the list can open downward at its full height.
    y += 64;
    caption(QStringLiteral("choice list, open"), &form, left, y);
    auto* button = new ScrollButton(&form);
    button->setGeometry(left, y + 16, 160, 26);
    button->setDynamicTitle(true);
    button->setAllowMouseHoverOnSelection(true);
    ScrollButtonItem all(QStringLiteral("all"));
    all.setAttributedTitle(menuText(QStringLiteral("All contacts")));
    all.setRightAttributedTitle(menuText(QStringLiteral("12 480")));
    all.setNeedSeparator(true);
    ScrollButtonItem lists(QStringLiteral("lists"));
    lists.setAttributedTitle(menuText(QStringLiteral("Lists")));
    ScrollButtonItem clients(QStringLiteral("clients"));
    clients.setAttributedTitle(menuText(QStringLiteral("Clients 2024")));
    clients.setRightAttributedTitle(menuText(QStringLiteral("3 210")));
    ScrollButtonItem prospects(QStringLiteral("prospects"));
    prospects.setAttributedTitle(menuText(QStringLiteral("Prospects")));
    prospects.setPicto(envelope());
    // The braces copy the items, so the two sub-items have their titles and picture before this
    // call, and "lists" has its sub-items before it goes to the button.
    lists.setSubScrollButtonItems({clients, prospects});
    lists.setNeedSeparator(true);
    ScrollButtonItem archives(QStringLiteral("archives"));
    archives.setAttributedTitle(menuText(QStringLiteral("Archived lists")));
    button->setScrollButtonItems({all, lists, archives});
    // A sub-item is selected by its own key, like a top-level one. The rows have to exist first,
    // so this follows setScrollButtonItems.
    button->selectItemWithKey(QStringLiteral("clients"));

    auto* closed = new ScrollButton(&form);
    closed->setGeometry(right, y + 16, 160, 26);
    closed->setDynamicTitle(true);
    closed->setMenuTitles(numberedTitles(3, QStringLiteral("Last 7 days")));
    closed->selectFirstKey();
    caption(QStringLiteral("choice list, closed"), &form, right, y);

    form.show();
    // A widget has keyboard focus only in an active window, so waiting for exposure would not be
    // enough for the hasFocus check below.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(zoom, QStringLiteral("256x"));
    // "2" and "25" are accepted, "256" is over the maximum and "x" is no digit, so the text stays
    // at "25".
    QCOMPARE(zoom->text(), QStringLiteral("25"));
    // Focus moves after the typing, so that the picture shows the password field focused and not
    // the digits field.
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());

    button->actionOpenMenu();
    MenuScrollView* list = button->scrollMenuView();
    QVERIFY(list->isOpen());
    // The list hangs from the button's bottom left corner: (20, 304 + 16 + 26), which is (20,
    // 346).
    QCOMPARE(list->frameInWindow().topLeft(), QPoint(left, y + 16 + 26));
    // The pointer over "Prospects".
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    // Sub-items count as rows: all 0, lists 1, clients 2, prospects 3. sendEvent delivers at once
    // and leaves the event with its caller, so one on the stack will do and the row has reacted
    // before the grab.
    QCoreApplication::sendEvent(list->buttons()[3], &enter);

    QVERIFY(!save(windowWithPopup(form, list->popinWindow()), QStringLiteral("widgets_form_fields_and_open_list"))
                 .isEmpty());
    // The list closes only after the grab, since a hidden pop-up is left out of the picture.
    button->close();
}

// Shows check boxes with several choices and one locked row. Six rows of 28 points need 168, and
// the button's bottom at 46 leaves 254 in the window, so no scroll bar appears.
void TestFormGallery::multipleChoiceList()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(screen.x() + 10, screen.y() + 10, 360, 300);
    auto* button = new ScrollButton(&window);
    button->setGeometry(20, 20, 200, 26);
    button->setAllowCheck(true);
    button->setAllowMultiSelection(true);
    button->setCheckNeedOneSelection(true);
    button->setAttributedTitle(menuText(QStringLiteral("Columns")));
    // Each title is its own key, so the selection calls below name rows by the text they show.
    KeyedValues<AttributedString> titles;
    for (const QString& name : {QStringLiteral("E-mail"), QStringLiteral("First name"), QStringLiteral("Last name"),
                                QStringLiteral("Company"), QStringLiteral("Country"), QStringLiteral("Date added")})
        titles.insert(name, menuText(name));
    button->setMenuTitles(titles);
    button->selectItemWithKeys({QStringLiteral("E-mail")});
    button->selectOnlyItemWithKey(QStringLiteral("Company"));
    // The lock lasts until a row is clicked, as a click unlocks the rows. The list is therefore
    // opened by a call and no row is clicked before the grab.
    button->setEnabledKey(false, QStringLiteral("E-mail"));
    window.show();
    // Exposure is enough here, as nothing in this test depends on keyboard focus.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->actionOpenMenu();
    QVERIFY(!save(windowWithPopup(window, button->scrollMenuView()->popinWindow()),
                  QStringLiteral("widgets_multiple_choice_list"))
                 .isEmpty());
    button->close();
}

QTEST_MAIN(TestFormGallery)
#include "tst_FormGallery.moc"
