/*
 * Checks that a fresh hash accepts its own password and refuses near misses, and that strings
 * other than complete bcrypt hashes are refused.
 */
#include "account/BCrypt.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(BCrypt, AHashVerifiesItsPasswordOnly)
{
    const std::optional<QString> hash = BCrypt::hashPassword(QStringLiteral("Mot de passe é"));
    // Stops the test when hashing gives nothing, since the hash is dereferenced below.
    ASSERT_TRUE(hash);
    EXPECT_TRUE(hash->startsWith(QStringLiteral("$2b$10$")));
    // 7 characters of prefix, 22 of salt and 31 of digest.
    EXPECT_EQ(hash->size(), 60);
    EXPECT_NE(BCrypt::hashPassword(QStringLiteral("Mot de passe é")), hash); // a fresh salt each time

    // The refused passwords differ by one letter's case, by one accent, or have no text.
    const struct
    {
        QString password;
        bool matches;
    } cases[] = {{QStringLiteral("Mot de passe é"), true},
                 {QStringLiteral("mot de passe é"), false},
                 {QStringLiteral("Mot de passe e"), false},
                 {QString(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(BCrypt::verifyPassword(c.password, *hash), c.matches) << c.password.toStdString();
}

TEST(BCrypt, OnlyBcryptHashesAreAccepted)
{
    // An MD5-crypt hash of "secret" and a plain DES one: valid for crypt, never here.
    EXPECT_FALSE(BCrypt::verifyPassword(QStringLiteral("secret"), QStringLiteral("$1$abc$iCQ2D3nhptRYi27fDYv2s1")));
    EXPECT_FALSE(BCrypt::verifyPassword(QStringLiteral("secret"), QStringLiteral("abNANd1rDfiNc")));
    EXPECT_FALSE(BCrypt::verifyPassword(QStringLiteral("secret"), QString()));
    // The prefix is right, but the text is far shorter than 60 characters.
    EXPECT_FALSE(BCrypt::verifyPassword(QStringLiteral("secret"), QStringLiteral("$2b$10$short")));
}
