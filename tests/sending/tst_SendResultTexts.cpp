#include "core/Strings.h"
#include "sending/SendResultTexts.h"

#include <gtest/gtest.h>

// The results of a send, of its test and of a split test's rest name the campaign as a
// person knows it, count its readers grouped by thousands, and carry no bare figure.
TEST(SplitAndSendResultTexts, NameTheCampaignAndCountItsReadersInEachLanguage)
{
    Strings::setLanguage(QStringLiteral("en"));
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {SendResultTexts::handedOver(QStringLiteral("Spring offer"), 1200),
         QStringLiteral("The campaign “Spring offer” has been handed over for sending to 1,200 readers. Its progress "
                        "shows in the campaigns list.")},
        {SendResultTexts::handedOver(QStringLiteral("Spring offer"), 1),
         QStringLiteral("The campaign “Spring offer” has been handed over for sending to 1 reader. Its progress "
                        "shows in the campaigns list.")},
        {SendResultTexts::testOnItsWay(QStringLiteral("Spring offer"), 3),
         QStringLiteral("The test of the campaign “Spring offer” is on its way to 3 testers.")},
        // A split message: one tester gets message A and message B, not two readers.
        {SendResultTexts::testOnItsWay(QStringLiteral("Spring offer"), 1, 2),
         QStringLiteral("The tests of messages A and B of the campaign “Spring offer” are on their way to 1 tester.")},
        {SendResultTexts::splitRestHandedOver(QStringLiteral("Spring offer")),
         QStringLiteral("The rest of the campaign “Spring offer” has been handed over for sending with the winning "
                        "message.")},
        {SendResultTexts::failed("UcCampSend_Send_Error_Content", QStringLiteral("Spring offer"), 409),
         QStringLiteral("The campaign “Spring offer” could not be sent (error 409). It stays a draft.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);

    Strings::setLanguage(QStringLiteral("fr"));
    const struct
    {
        QString text;
        QString expected;
    } french[] = {
        {SendResultTexts::handedOver(QStringLiteral("Offre de printemps"), 1200),
         QStringLiteral(
             "La campagne « Offre de printemps » a été remise pour envoi à 1\u00A0200 lecteurs. Son avancement "
             "s'affiche dans la liste des campagnes.")},
        {SendResultTexts::testOnItsWay(QStringLiteral("Offre de printemps"), 1),
         QStringLiteral("Le test de la campagne « Offre de printemps » est en route vers 1 testeur.")},
        {SendResultTexts::testOnItsWay(QStringLiteral("Offre de printemps"), 2, 2),
         QStringLiteral("Les tests des messages A et B de la campagne « Offre de printemps » sont en route vers 2 "
                        "testeurs.")},
        {SendResultTexts::splitRestHandedOver(QStringLiteral("Offre de printemps")),
         QStringLiteral("Le reste de la campagne « Offre de printemps » a été remis pour envoi avec le message "
                        "gagnant.")},
    };
    for (const auto& c : french) {
        EXPECT_EQ(c.text, c.expected);
        EXPECT_FALSE(c.text.contains(QStringLiteral("(0)")));
    }
    Strings::setLanguage(QStringLiteral("en"));
}

// The question before a test names its cost; for a split campaign it also says that each
// tester gets both messages, so that a cost twice the testers' number is understood.
TEST(SplitAndSendResultTexts, TheTestQuestionTellsThatEachTesterGetsBothMessagesOfASplit)
{
    const struct
    {
        const char* language;
        qint64 testers;
        quint64 cost;
        bool bothMessages;
        QString expected;
    } cases[] = {
        {"en", 3, 3, false, QStringLiteral("This test costs 3 credits. Send it?")},
        {"en", 1, 1, false, QStringLiteral("This test costs 1 credit. Send it?")},
        {"en", 1, 2, true,
         QStringLiteral("Your tester gets message A and message B. This test costs 2 credits. Send it?")},
        {"en", 1200, 2400, true,
         QStringLiteral(
             "Each of your 1,200 testers gets message A and message B. This test costs 2,400 credits. Send it?")},
        // The question mark holds to its word: it never wraps onto a line of its own.
        {"fr", 1, 2, true,
         QStringLiteral(
             "Votre testeur reçoit le message A et le message B. Ce test coûte 2 crédits. L'envoyer\u00a0?")},
        {"fr", 3, 6, true,
         QStringLiteral("Chacun de vos 3 testeurs reçoit le message A et le message B. Ce test coûte 6 crédits. "
                        "L'envoyer\u00a0?")},
    };
    for (const auto& c : cases) {
        Strings::setLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(SendResultTexts::testCostQuestion(c.testers, c.cost, c.bothMessages), c.expected);
    }
    Strings::setLanguage(QStringLiteral("en"));
}
