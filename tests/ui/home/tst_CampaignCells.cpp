/*
 * Checks the choices behind the cells of the campaign tables: which actions a row offers, which
 * picture it shows, its stripe and how its subject is cut into text and tags. Small helpers build
 * rows by hand, with no account or index behind them, and the results are compared with tables of
 * expected values. Pictures are checked in two steps, first the chosen name, then the image
 * obtained from that name.
 */
#include "LogCapture.h"

#include "html/FieldMergeTag.h"
#include "ui/home/CampaignCells.h"

#include <QTest>

using CampaignCells::Action;

// QtTest carries table columns through Qt's meta-type system, which has to know these types. The
// macro must stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(QList<Action>)
Q_DECLARE_METATYPE(std::optional<SendRow>)
Q_DECLARE_METATYPE(QList<CampaignCells::SubjectPiece>)

namespace {

// The sent flag is set apart from the last send, so a row can have an earlier send that went out
// while a newer one is still queued.
CampaignRow campaign(qint64 state, bool split = false, bool sent = false)
{
    CampaignRow row;
    row.uid = QStringLiteral("c1");
    row.state = state;
    row.hasSplit = split;
    row.hasSentSend = sent;
    return row;
}

// Pass std::nullopt for a send without a kind; leaving the argument out gives kind 1.
SendRow send(quint64 state, std::optional<qint64> kind = 1)
{
    SendRow row;
    row.uid = QStringLiteral("s1");
    row.state = state;
    row.kind = kind;
    return row;
}

// Lets FieldMergeTag write the stored form itself, so the subject tests do not depend on a copy of
// its syntax.
QString storedField(const QString& caption)
{
    FieldMergeTag tag;
    tag.setCaption(caption);
    tag.setID(QStringLiteral("id-") + caption);
    return tag.tagString();
}

} // namespace

// QtTest runs a slot ending in _data first, then the slot of the same name once for each row it
// added.
class tst_CampaignCells : public QObject
{
    Q_OBJECT

private slots:
    // The lists are compared in order, so a right set of actions in another order fails too.
    void campaignActionsFollowTheStateAndTheLastSend_data()
    {
        QTest::addColumn<CampaignRow>("row");
        QTest::addColumn<std::optional<SendRow>>("last");
        QTest::addColumn<QList<Action>>("actions");
        // A typed empty value, because what is streamed into a row must have exactly the type of
        // its column.
        const std::optional<SendRow> none;
        QTest::newRow("draft") << campaign(0) << none << QList<Action>{Action::Edit, Action::Duplicate, Action::Delete};
        QTest::newRow("sending, queued, nothing sent yet")
            << campaign(1) << std::optional<SendRow>(send(4))
            << QList<Action>{Action::Complete, Action::Duplicate, Action::Delete, Action::Rename, Action::Cancel};
        // Differs from the row above by the sent flag alone: Stats joins the list before Rename,
        // and Cancel stays.
        QTest::newRow("sending, queued, an earlier send went out")
            << campaign(1, false, true) << std::optional<SendRow>(send(4))
            << QList<Action>{Action::Complete, Action::Duplicate, Action::Delete,
                             Action::Stats,    Action::Rename,    Action::Cancel};
        // With the last send at state 5, Stats is offered even without the sent flag, and Cancel
        // is gone.
        QTest::newRow("sending, routing")
            << campaign(1) << std::optional<SendRow>(send(5))
            << QList<Action>{Action::Complete, Action::Duplicate, Action::Delete, Action::Stats, Action::Rename};
        // A split part puts Split in the first place instead of Complete; the last send still
        // allows Cancel.
        QTest::newRow("sending with a split part")
            << campaign(1, true) << std::optional<SendRow>(send(2))
            << QList<Action>{Action::Split, Action::Duplicate, Action::Delete, Action::Rename, Action::Cancel};
        QTest::newRow("finished") << campaign(2, false, true) << none
                                  << QList<Action>{Action::Complete, Action::Duplicate, Action::Delete, Action::Stats,
                                                   Action::Rename};
        // State 3 leads with Split as well, but with no last send there is no Cancel.
        QTest::newRow("split under way") << campaign(3, true, true) << none
                                         << QList<Action>{Action::Split, Action::Duplicate, Action::Delete,
                                                          Action::Stats, Action::Rename};
    }
    void campaignActionsFollowTheStateAndTheLastSend()
    {
        QFETCH(CampaignRow, row);
        QFETCH(std::optional<SendRow>, last);
        QFETCH(QList<Action>, actions);
        QCOMPARE(CampaignCells::campaignActions(row, last), actions);
    }

    void anUnknownStateOffersNothingAndIsLogged()
    {
        // Must exist before the calls, to catch what they log. The message is looked for once
        // after both, so it does not tell which of them wrote it.
        LogCapture log;
        QVERIFY(CampaignCells::campaignActions(campaign(9), std::nullopt).isEmpty());
        QVERIFY(CampaignCells::stateImageName(campaign(9)).isEmpty());
        QVERIFY(log.has(QVLog::Error, QStringLiteral("LCNameCell ERROR -> unrecognized campaign state : 9")));
    }

    void sendActionsAndKindPictures_data()
    {
        QTest::addColumn<SendRow>("row");
        QTest::addColumn<QList<Action>>("actions");
        QTest::addColumn<QString>("picture");
        QTest::newRow("received test") << send(1, 0) << QList<Action>{Action::Cancel} << QStringLiteral("type-test");
        QTest::newRow("queued send") << send(4, 1) << QList<Action>{Action::Cancel} << QStringLiteral("type-envoi");
        QTest::newRow("routing split part")
            << send(5, 3) << QList<Action>{Action::Stats} << QStringLiteral("type-split");
        QTest::newRow("finished split rest")
            << send(7, 4) << QList<Action>{Action::Stats} << QStringLiteral("type-envoi");
        // Same state as the queued send above, yet no Cancel: the kind counts for the actions too,
        // not just for the picture.
        QTest::newRow("inbox preview, queued") << send(4, 2) << QList<Action>{} << QStringLiteral("type-ravensight");
        QTest::newRow("scheduled") << send(11, 1) << QList<Action>{} << QStringLiteral("type-envoi");
        // A missing kind and an unlisted one, 12 in the next row, both give an empty picture name.
        // The unlisted kind does not take Stats away from a send at state 7.
        QTest::newRow("aborted, no kind") << send(8, std::nullopt) << QList<Action>{} << QString();
        QTest::newRow("another kind") << send(7, 12) << QList<Action>{Action::Stats} << QString();
    }
    void sendActionsAndKindPictures()
    {
        QFETCH(SendRow, row);
        QFETCH(QList<Action>, actions);
        QFETCH(QString, picture);
        QCOMPARE(CampaignCells::sendActions(row), actions);
        QCOMPARE(CampaignCells::kindImageName(row.kind), picture);
        // Works both ways: a named picture must really load, and an empty name must give a null
        // image.
        QCOMPARE(CampaignCells::kindImage(picture, 18).isNull(), picture.isEmpty());
    }

    void statePictures_data()
    {
        QTest::addColumn<CampaignRow>("row");
        QTest::addColumn<QString>("picture");
        QTest::newRow("draft") << campaign(0) << QStringLiteral("campaign-state-draft");
        QTest::newRow("sending") << campaign(1) << QStringLiteral("campaign-state-sending");
        // The split part changes the picture while the state stays 1. In the last row state 3
        // gives the same picture without the flag.
        QTest::newRow("sending with a split part") << campaign(1, true) << QStringLiteral("campaign-state-split");
        QTest::newRow("finished") << campaign(2) << QStringLiteral("campaign-state-finished");
        QTest::newRow("split") << campaign(3) << QStringLiteral("campaign-state-split");
    }
    void statePictures()
    {
        QFETCH(CampaignRow, row);
        QFETCH(QString, picture);
        QCOMPARE(CampaignCells::stateImageName(row), picture);
        // The name alone would match even if no picture could be loaded for it.
        QVERIFY(!CampaignCells::stateImage(picture, 18).isNull());
    }

    void rowsAreStriped()
    {
        QCOMPARE(CampaignCells::stripe(0), QColor(Qt::white));
        // QColor keeps its components as 16-bit integers, so 0.959 comes back as 62848 / 65535.
        // QCOMPARE on floats tolerates that rounding.
        QCOMPARE(CampaignCells::stripe(1).redF(), 0.959f);
        QCOMPARE(CampaignCells::stripe(2), QColor(Qt::white));
    }

    void subjectsShowTheirTagsAsTokens_data()
    {
        using Pieces = QList<CampaignCells::SubjectPiece>;
        QTest::addColumn<QString>("subject");
        QTest::addColumn<Pieces>("pieces");
        // No subject gives an empty list, not one empty piece.
        QTest::newRow("no subject") << QString() << Pieces{};
        QTest::newRow("plain") << QStringLiteral("Last days") << Pieces{{QStringLiteral("Last days"), false}};
        // Spaces next to a tag belong to the text pieces, and a tag piece holds the bare caption.
        // The tag at the end is followed by no empty piece.
        QTest::newRow("two stored fields") << QStringLiteral("Hello ") + storedField(QStringLiteral("Firstname")) +
                                                  QStringLiteral(" from ") + storedField(QStringLiteral("City"))
                                           << Pieces{{QStringLiteral("Hello "), false},
                                                     {QStringLiteral("Firstname"), true},
                                                     {QStringLiteral(" from "), false},
                                                     {QStringLiteral("City"), true}};
        // The typed form gives the same kind of piece as a stored tag, without its parentheses,
        // and no empty text comes before it.
        QTest::newRow("typed field, tag first")
            << QStringLiteral("((Firstname)), our news")
            << Pieces{{QStringLiteral("Firstname"), true}, {QStringLiteral(", our news"), false}};
        // An opening without its end is not cut off: the whole subject stays one text piece, as in
        // the next row with brackets.
        QTest::newRow("unclosed parentheses stay text")
            << QStringLiteral("Sale ((50% off") << Pieces{{QStringLiteral("Sale ((50% off"), false}};
        QTest::newRow("brackets that are no tag stay text")
            << QStringLiteral("[[not a tag]] now") << Pieces{{QStringLiteral("[[not a tag]] now"), false}};
    }
    void subjectsShowTheirTagsAsTokens()
    {
        QFETCH(QString, subject);
        QFETCH(QList<CampaignCells::SubjectPiece>, pieces);
        const QList<CampaignCells::SubjectPiece> found = CampaignCells::subjectPieces(subject);
        // Readable form for the failure message, with tags in angle brackets: Hello |<Firstname>|
        // from |<City>.
        QStringList shown;
        for (const auto& piece : found)
            shown << (piece.tag ? QStringLiteral("<%1>").arg(piece.text) : piece.text);
        QVERIFY2(found == pieces, qPrintable(shown.join(QLatin1Char('|'))));
    }
};

// Creates the application object, then runs the slots. The class has Q_OBJECT inside a .cpp file,
// so the generated .moc has to be included here for it to link.
QTEST_MAIN(tst_CampaignCells)
#include "tst_CampaignCells.moc"
