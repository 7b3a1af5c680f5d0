/*
 * Checks the merge tag lists and context menu groups that ContextMenuManager hands out, compared
 * as string lists so that content and order both count. The list with mail has three entries and
 * ends with the email tag, while the list for mail begins with it and then wraps the given
 * captions in double parentheses, in the order given.
 */
#include "html/ContextMenuManager.h"
#include "html/FieldMergeTag.h"
#include "html/SystemMergeTag.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(MergeTagMenus, TagLists)
{
    const QStringList withMail = ContextMenuManager::configTokenListWithMail();
    ASSERT_EQ(withMail.size(), 3);
    EXPECT_EQ(withMail.first(), SystemMergeTag::campaignNameTag());
    EXPECT_EQ(withMail.last(), QStringLiteral("((Email))"));
    EXPECT_EQ(ContextMenuManager::configTokenListForMail({QStringLiteral("Name"), QStringLiteral("City")}),
              QStringList({QStringLiteral("((Email))"), QStringLiteral("((Name))"), QStringLiteral("((City))")}));
    EXPECT_EQ(ContextMenuManager::configTokenListForMail({}), QStringList{QStringLiteral("((Email))")});
    // Each call is a list of its own.
    QStringList first = ContextMenuManager::configTokenList();
    first << QStringLiteral("added");
    EXPECT_EQ(ContextMenuManager::configTokenList().size(), 2);
}

TEST(MergeTagMenus, EmailFieldAndFormattedTags)
{
    EXPECT_EQ(ContextMenuManager::buildTokenEmail(), QStringLiteral("((Email))"));
    EXPECT_EQ(ContextMenuManager::buildEmailField().caption(), QStringLiteral("Email"));
    EXPECT_TRUE(ContextMenuManager::isFormattedTag(QStringLiteral("((Email))")));
    EXPECT_FALSE(ContextMenuManager::isFormattedTag(QStringLiteral("shop@atelier.example")));
}

TEST(MergeTagMenus, GroupsPerInput)
{
    using namespace ContextMenuManager;
    const QString S = symbolHeader(), F = fieldHeader(), Y = systemHeader();
    EXPECT_EQ(getContextMenuItemForMessHead(), QStringList({S, F, Y}));
    EXPECT_EQ(getContextMenuItemForMessHeadChampsExpName(), QStringList({S, F}));
    EXPECT_EQ(getContextMenuItemForMessHeadChampsReply(), QStringList({F}));
    EXPECT_EQ(getContextMenuItemForAnalyticsGoogle(), QStringList({Y}));
    // With equal texts for these two headers, the list checks above could not tell one group from
    // the other.
    EXPECT_NE(S, F);
}

} // namespace
