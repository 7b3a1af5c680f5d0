// The report export popin on its own: which fields it asks for, when it lets the user
// confirm, how its sections stack, how a chosen logo is sized, and the dialog its PDF is
// saved through.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/reports/ReportExportDialogs.h"
#include "ui/reports/ReportLogo.h"
#include "ui/reports/StatExportEmailPdfPopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// Drives the export popin through real clicks and key presses, then checks its fields, errors,
// section positions and logo. showPopin() gives each popin test a fresh controller, displayed over
// one shared host widget, and the test closes it at its end. The language and the host are set up
// once, before any popin exists. The logo size test calls plain functions on sizes, and the save
// dialog test needs only the host, whose children it searches to find the dialog.
class tst_StatExportEmailPdfPopin : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole class: popins are displayed over it and save dialogs are looked up among
    // its children. What one test leaves there is visible to the next, which is why popins are
    // closed and the dialog test waits for its first dialog to go.
    QWidget m_host;
    // Holds the two image files and the path typed in the save dialog; the directory is deleted
    // with this object.
    QTemporaryDir m_files;

    // The popin opens for a PDF with its title already filled, so a test starts from a form that
    // can be confirmed. The date is fixed and in UTC, so what the popin derives from it does not
    // depend on the day of the run.
    std::shared_ptr<StatExportEmailPdfPopinController> showPopin()
    {
        auto popin = PopinContentController::create<StatExportEmailPdfPopinController>(nullptr, nullptr);
        popin->setSentDate(QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC));
        popin->setCampaignName(QStringLiteral("Winter sale"));
        PopinManager::instance().display(popin, &m_host);
        return popin;
    }

    static void click(PointingHandCursorButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    // Selecting everything first makes the first key replace the old text. An empty text would
    // send no key at all and leave the field as it was, hence the Backspace that deletes the
    // selection.
    static void retype(TarvonelTextfield* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

private slots:
    // The language comes first because later tests compare labels with Strings::text(). The host
    // must be shown, since isVisible() is false for a child of a hidden widget.
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_host.resize(900, 720);
        m_host.show();
    }

    void aPdfNeedsOnlyATitle()
    {
        const auto popin = showPopin();
        QVERIFY(!popin->isEmailChosen());
        QVERIFY(popin->okButton()->isEnabled());
        // Emptying the one required field must disable the button and mark the field in the same
        // step; typing a title again must undo both.
        retype(popin->reportTitle(), QString());
        QVERIFY(!popin->okButton()->isEnabled());
        QVERIFY(popin->reportTitle()->isError());
        QCOMPARE(popin->reportTitle()->errorMessage(), Strings::text(QStringLiteral("UcStatExportEmailPdf_Mandatory")));
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("report_export_popin_no_title")).isEmpty());
        // The e-mail fields, empty, do not matter for a PDF.
        retype(popin->reportTitle(), QStringLiteral("December"));
        QVERIFY(popin->okButton()->isEnabled());
        QVERIFY(!popin->reportTitle()->isError());
        popin->close();
    }

    // Starts from empty address fields and fills them one by one, so that each check of the button
    // has a single cause.
    void anEmailNeedsValidAddressesAndEveryText()
    {
        const auto popin = showPopin();
        click(popin->reportEmailButton());
        QVERIFY(!popin->okButton()->isEnabled());
        retype(popin->recipientEmail(), QStringLiteral("boss@atelier.example"));
        retype(popin->fromEmail(), QStringLiteral("not an address"));
        retype(popin->fromName(), QStringLiteral("Claire Dubois"));
        // All three fields hold text by now, so only the form of the sender's address keeps the
        // button disabled.
        QVERIFY(!popin->okButton()->isEnabled());
        QVERIFY(popin->fromEmail()->isError());
        QCOMPARE(popin->fromEmail()->errorMessage(), Strings::text(QStringLiteral("VmSettingsAccount_InvalidEmail")));
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("report_export_popin_invalid_sender")).isEmpty());

        retype(popin->fromEmail(), QStringLiteral("claire@atelier.example"));
        QVERIFY(!popin->fromEmail()->isError());
        QVERIFY(popin->okButton()->isEnabled());
        // The object was not typed above and yet the button became enabled, so it starts with a
        // text; removing that text alone must block the e-mail.
        retype(popin->reportObject(), QString());
        QVERIFY(!popin->okButton()->isEnabled());
        // An empty address reports the mandatory message, not the invalid address one.
        retype(popin->recipientEmail(), QString());
        QCOMPARE(popin->recipientEmail()->errorMessage(),
                 Strings::text(QStringLiteral("UcStatExportEmailPdf_Mandatory")));
        popin->close();
    }

    // The content is as high as the sections it shows: four that stay, plus either the logo or the
    // message.
    void sectionsStackUpFromTheButtonBar()
    {
        const auto popin = showPopin();
        // Measured before any click and reused after the switch to e-mail, so the second total
        // also checks that these four heights do not change with the report type.
        const int base = popin->selectReportTypeView()->height() + popin->personnalizationReportView()->height() +
                         popin->titleView()->height() + popin->sendButtonView()->height();
        QCOMPARE(popin->contentView()->height(), base + popin->logoView()->height());
        // y grows downwards, so a section's y plus its height is where the one below it starts.
        // Equality means neither a gap nor an overlap.
        QCOMPARE(popin->logoView()->y() + popin->logoView()->height(), popin->titleView()->y());
        // Both choices are needed to reach the other layout: e-mail brings the message section,
        // and the "no" button takes the logo section away.
        click(popin->reportEmailButton());
        click(popin->noButton());
        QVERIFY(!popin->logoView()->isVisible());
        QVERIFY(!popin->defaultLogoButton()->isVisible());
        QCOMPARE(popin->contentView()->height(), base + popin->personnalizationMessageView()->height());
        QCOMPARE(popin->personnalizationReportView()->y() + popin->personnalizationReportView()->height(),
                 popin->titleView()->y());
        QCOMPARE(popin->personnalizationMessageView()->y() + popin->personnalizationMessageView()->height(),
                 popin->personnalizationReportView()->y());
        QCOMPARE(popin->okButton()->attributedTitle().string(),
                 Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportEmail")));
        // QRect::right() is x + width - 1, so the extra 1 gives the true margin. With a bar 600
        // wide and a button 100 wide at x = 480, right() is 579 and 600 - 579 - 1 = 20.
        QCOMPARE(popin->sendButtonView()->width() - popin->okButton()->geometry().right() - 1, 20);
        popin->close();
    }

    // The expected sizes keep the image's ratio inside 300 × 100. For 1200 × 300 the width
    // decides: a scale of 300/1200 = 0.25 gives 300 × 75. For 100 × 400 the height decides:
    // 100/400 = 0.25 gives 25 × 100.
    void aChosenLogoIsSizedForTheBanner_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("chosen");
        // Equal to the chosen size in these rows: a logo that already fits the banner is not
        // scaled again.
        QTest::addColumn<QSize>("inReport");
        QTest::newRow("ratio 4") << QSize(1200, 300) << QSize(300, 75) << QSize(300, 75);
        QTest::newRow("ratio 2") << QSize(500, 250) << QSize(200, 100) << QSize(200, 100);
        QTest::newRow("ratio 2.5") << QSize(250, 100) << QSize(250, 100) << QSize(250, 100);
        QTest::newRow("ratio 3") << QSize(900, 300) << QSize(300, 100) << QSize(300, 100);
        QTest::newRow("tall") << QSize(100, 400) << QSize(25, 100) << QSize(25, 100);
    }

    void aChosenLogoIsSizedForTheBanner()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, chosen);
        QFETCH(QSize, inReport);
        QCOMPARE(ReportLogo::chosenSize(image), chosen);
        QCOMPARE(ReportLogo::reportSize(chosen), inReport);
    }

    void anUnreadableImageLeavesTheLogoAsItWas()
    {
        const auto popin = showPopin();
        const QString broken = m_files.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Begins like a PNG signature but holds no image, so neither the extension nor the first
        // bytes are enough to accept it.
        file.write("\x89PNG not really");
        file.close();
        const QString wide = m_files.filePath(QStringLiteral("wide.png"));
        QImage picture(1200, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(wide));

        popin->loadLogo(broken);
        // A fixed wait, because the expected result is that nothing changes: the default logo is
        // in place from the start, and a QTRY check would pass before the load had been tried.
        QTest::qWait(200);
        QVERIFY(popin->isDefaultLogo());
        popin->loadLogo(wide);
        QTRY_VERIFY(!popin->isDefaultLogo());
        // The popin keeps the scaled picture, not the 1200 × 300 original.
        QCOMPARE(popin->image().size(), QSize(300, 75));
        click(popin->defaultLogoButton());
        QVERIFY(popin->isDefaultLogo());
        popin->close();
    }

    // The report is saved through the report exports' dialog, which does not block the
    // window: named for a driven run, a bare name made a PDF file's, and an empty answer
    // when the user cancels, so that the waiting export ends.
    void thePdfIsSavedThroughTheNamedExportDialog()
    {
        // The callback appends here by reference, so the list must outlive both dialogs. A
        // cancelled dialog adds an empty string, which still counts as an answer.
        QStringList answers;
        const auto record = [&answers](const QString& path) { answers << path; };
        // The call returns while the dialog is still open, so the dialog is fetched from the host
        // by its object name; null means that none was opened.
        const auto openDialog = [&] {
            ReportExportDialogs::choosePdfPath(
                &m_host, Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportPdfFileName")), record);
            const auto dialogs = m_host.findChildren<QFileDialog*>(QStringLiteral("reportExportFileDialog"));
            return dialogs.isEmpty() ? nullptr : dialogs.last();
        };

        QFileDialog* dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("PDF (*.pdf)")});
        QCOMPARE(dialog->windowTitle(), Strings::text(QStringLiteral("UcStatExportEmailPdf_Title")));
        // This is the object name Qt gives the name field of its own file dialog; a native system
        // dialog has no such child widget.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Report.pdf"));
        // Typed without an extension: the answer below must come back as December.pdf.
        name->setText(m_files.filePath(QStringLiteral("December")));
        QVERIFY(!grabScreen(dialog, QStringLiteral("report_export_pdf_save_dialog")).isEmpty());
        auto* accept = dialog->findChild<QAbstractButton*>(QStringLiteral("reportExportFileDialogAccept"));
        QVERIFY(accept);
        QTest::mouseClick(accept, Qt::LeftButton);
        QTRY_COMPARE(answers, QStringList{m_files.filePath(QStringLiteral("December.pdf"))});
        // The first dialog has to be gone before the second opens, or the search by name could
        // find both.
        QTRY_VERIFY(m_host.findChildren<QFileDialog*>().isEmpty());

        dialog = openDialog();
        QVERIFY(dialog);
        auto* reject = dialog->findChild<QAbstractButton*>(QStringLiteral("reportExportFileDialogReject"));
        QVERIFY(reject);
        QTest::mouseClick(reject, Qt::LeftButton);
        // Waits on the number of answers, since an empty last answer could not be told from one
        // that has not arrived.
        QTRY_COMPARE(answers.size(), 2);
        QVERIFY(answers.last().isEmpty());
    }
};

QTEST_MAIN(tst_StatExportEmailPdfPopin)
#include "tst_StatExportEmailPdfPopin.moc"
