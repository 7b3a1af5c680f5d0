/*
 * Checks how an Error describes itself and how the log formatter fills numbered placeholders.
 */
#include "core/Error.h"
#include "core/Log.h"

#include <gtest/gtest.h>

TEST(Error, DefaultIsNullAndDescribesItself)
{
    EXPECT_TRUE(Error().isNull());
    const Error e(QStringLiteral("Domain"), 3);
    EXPECT_FALSE(e.isNull());
    // With no description given, the text is built from domain and code; a given description
    // replaces both, as "broken" does below.
    EXPECT_EQ(e.description(), QStringLiteral("Domain (3)"));
    EXPECT_EQ(Error::withDescription(QStringLiteral("D"), 1, QStringLiteral("broken")).description(),
              QStringLiteral("broken"));
}

TEST(LogFormat, ArgumentsOfEveryKindFillThePattern)
{
    EXPECT_EQ(QVLog::format("a %1 b %2 c %3", QStringLiteral("x"), 42, true), QStringLiteral("a x b 42 c YES"));
    // An argument holding a placeholder is not expanded again.
    EXPECT_EQ(QVLog::format("%1-%2", QStringLiteral("%2"), QStringLiteral("y")), QStringLiteral("%2-y"));
    EXPECT_EQ(QVLog::levelName(32), QStringLiteral("VERBOSE"));
}
