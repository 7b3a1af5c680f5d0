// The shop connector's parameters window: its two pages, the live checks of the add
// page, and the read-more address.
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/Strings.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/extensions/ShopConnectorParametersWindow.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

using Field = ShopConnectorForm::Field;

// Tests the shop connector's form on its own and through its window. A table of typed texts goes
// straight to a ShopConnectorForm, while the window tests send key presses and clicks to the
// widgets and read back the shown page, the field errors and the enable button. init and cleanup
// give each test function its own temporary home and remove the link opener afterwards. The window
// is shown before anything is checked, because a widget counts as visible only when its parents
// are shown too.
class tst_ShopConnectorWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;

    static std::shared_ptr<ShopConnectorParametersWindow> open()
    {
        auto window = PopinContentController::create<ShopConnectorParametersWindow>();
        window->view()->show();
        return window;
    }
    // Replaces the field's content by key presses, so the window's live checks run as they do for
    // a person typing. With an empty text only the clearing happens, which is how the tests empty
    // a field again.
    static void type(ShopConnectorParametersWindow& window, Field field, const QString& text)
    {
        TarvonelTextfield* edited = window.field(field);
        edited->selectAll();
        QTest::keyClick(edited, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edited, text);
    }
    // One button serves both pages: it is enabled on the shops page, and on the add page only once
    // the three fields are valid.
    static bool enableOn(const ShopConnectorParametersWindow& window)
    {
        return window.cancelOrEnableButton()->isEnabled();
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup()
    {
        // The read-more test installs an opener that captures a local list by reference. Qt Test
        // runs cleanup even after a failed check, so that opener never outlives the list.
        LinkOpening::setOpener({});
        m_home.reset();
    }

    void theFieldsAreCheckedAsTyped_data()
    {
        // The field travels as an int and is cast back in the test, so the enum needs no metatype.
        // The message column holds a string key, and an empty one means the text is accepted.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << int(Field::Name) << QStringLiteral("Atelier") << QString();
        QTest::newRow("name emptied") << int(Field::Name) << QString() << QStringLiteral("UcPrestaShopPopin_Mandatory");
        QTest::newRow("address") << int(Field::Address) << QStringLiteral("https://shop.example/prestashop/")
                                 << QString();
        QTest::newRow("address without scheme") << int(Field::Address) << QStringLiteral("shop.example")
                                                << QStringLiteral("VmPrestaShopPopin_ValidUrlSyntax");
        // An address can be well formed and still be refused: the ftp and mailto rows get the same
        // message as the one without a scheme.
        QTest::newRow("ftp address") << int(Field::Address) << QStringLiteral("ftp://shop.example")
                                     << QStringLiteral("VmPrestaShopPopin_ValidUrlSyntax");
        QTest::newRow("mail address") << int(Field::Address) << QStringLiteral("mailto:shop@example.com")
                                      << QStringLiteral("VmPrestaShopPopin_ValidUrlSyntax");
        QTest::newRow("address emptied") << int(Field::Address) << QString()
                                         << QStringLiteral("UcPrestaShopPopin_Mandatory");
        // The accepted key has 24 characters. The refused ones have 5, and 19 with a blank among
        // them.
        QTest::newRow("key") << int(Field::Key) << QStringLiteral("K7QF2M9XW4PLR8TZ3NCV6BHD") << QString();
        QTest::newRow("key too short") << int(Field::Key) << QStringLiteral("K7QF2")
                                       << QStringLiteral("UcPrestaShopPopin_KeyFormat");
        QTest::newRow("key with blanks") << int(Field::Key) << QStringLiteral("K7QF2M9X W4PLR8TZ3N")
                                         << QStringLiteral("UcPrestaShopPopin_KeyFormat");
        QTest::newRow("key emptied") << int(Field::Key) << QString() << QStringLiteral("UcPrestaShopPopin_Mandatory");
    }

    void theFieldsAreCheckedAsTyped()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        ShopConnectorForm form;
        // A first "x" makes the row's text a second edit, so the empty rows stand for a field that
        // was filled and then emptied, not for one never touched.
        form.textDidChange(Field(field), QStringLiteral("x"));
        form.textDidChange(Field(field), text);
        QCOMPARE(form.check(Field(field)).isError, !message.isEmpty());
        QCOMPARE(form.check(Field(field)).messageKey, message);
        // An emptied field is in error but also marked as waiting for its first edition; a wrong
        // text is not. For the key, "" gives true and "K7QF2" gives false, though both are errors.
        QCOMPARE(form.check(Field(field)).waitForFirstEdition, std::optional<bool>(text.isEmpty()));
    }

    void theAddPageOpensEmptyAndEnablesOnlyWhenAllIsValid()
    {
        const auto window = open();
        QCOMPARE(window->shownPage(), ShopConnectorParametersWindow::Page::Shops);
        QVERIFY(enableOn(*window));
        QTest::mouseClick(window->addShopButton(), Qt::LeftButton);
        QCOMPARE(window->shownPage(), ShopConnectorParametersWindow::Page::Add);
        QVERIFY(!enableOn(*window));
        QVERIFY(window->addView()->isVisible());
        QVERIFY(!window->shopView()->isVisible());

        type(*window, Field::Name, QStringLiteral("Atelier"));
        // The error shows while typing, before the field is left and while the key is still empty.
        type(*window, Field::Address, QStringLiteral("shop.example"));
        QVERIFY(window->field(Field::Address)->isError());
        QCOMPARE(window->field(Field::Address)->errorMessage(),
                 Strings::text(QStringLiteral("VmPrestaShopPopin_ValidUrlSyntax")));
        // Leaving the address does not check it again; leaving the name does.
        window->textDidEndEditing(Field::Address);
        QVERIFY(window->field(Field::Address)->isError());
        type(*window, Field::Address, QStringLiteral("https://shop.example/prestashop/"));
        // Name and address are valid by now, but the key is still empty, so two fields out of
        // three are not enough.
        QVERIFY(!enableOn(*window));
        type(*window, Field::Key, QStringLiteral("K7QF2M9XW4PLR8TZ3NCV6BHD"));
        QVERIFY(enableOn(*window));
        type(*window, Field::Name, QString());
        QVERIFY(window->field(Field::Name)->isError());
        QCOMPARE(window->field(Field::Name)->errorMessage(),
                 Strings::text(QStringLiteral("UcPrestaShopPopin_Mandatory")));
        QVERIFY(!enableOn(*window));
        type(*window, Field::Name, QStringLiteral("Atelier"));
        QVERIFY(enableOn(*window));
        // The enable button stores nothing yet: the page stays.
        QTest::mouseClick(window->cancelOrEnableButton(), Qt::LeftButton);
        QCOMPARE(window->shownPage(), ShopConnectorParametersWindow::Page::Add);
        // Taken while the fields are still filled, since opening the page again empties them.
        const QImage addPage = window->view()->grab().toImage();

        // Back, then the add page again: empty, no error until typed.
        QTest::mouseClick(window->backButton(), Qt::LeftButton);
        QCOMPARE(window->shownPage(), ShopConnectorParametersWindow::Page::Shops);
        QVERIFY(enableOn(*window));
        const QImage shopsPage = window->view()->grab().toImage();
        window->showAddView();
        // Walks the fields by number, which relies on the Field values running from 0 to
        // FieldCount - 1.
        for (int field = 0; field < ShopConnectorForm::FieldCount; ++field) {
            QVERIFY(window->field(Field(field))->text().isEmpty());
            QVERIFY(!window->field(Field(field))->isError());
        }
        // The button follows the validity of the fields, not the errors on display: no field shows
        // an error here, yet it stays disabled.
        QVERIFY(!enableOn(*window));

        // Both pages side by side in one picture.
        QWidget pages;
        // The 20 extra pixels are the gap between the pages: with pages 500 wide the picture is
        // 1020 wide and the second page starts at 520.
        pages.resize(shopsPage.width() * 2 + 20, shopsPage.height());
        QImage both(pages.size(), QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so the gap has to be painted too.
        both.fill(Qt::lightGray);
        QPainter painter(&both);
        painter.drawImage(0, 0, shopsPage);
        painter.drawImage(shopsPage.width() + 20, 0, addPage);
        // The painter must let go of the image before it is turned into a pixmap.
        painter.end();
        auto* picture = new QLabel(&pages);
        picture->setPixmap(QPixmap::fromImage(both));
        picture->resize(both.size());
        grabScreen(&pages, QStringLiteral("shop_connector_window_pages"));
    }

    void readMoreOpensTheKeysHelpPage()
    {
        QList<QUrl> opened;
        // Records the address instead of handing it to the system, and returns true to report the
        // link as opened.
        LinkOpening::setOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const auto window = open();
        QTest::mouseClick(window->readMoreButton(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), QUrl(Strings::text(QStringLiteral("UcPrestaShopPopin_ActivationKeyInfoMoreLink"))));
    }
};

QTEST_MAIN(tst_ShopConnectorWindow)
#include "tst_ShopConnectorWindow.moc"
