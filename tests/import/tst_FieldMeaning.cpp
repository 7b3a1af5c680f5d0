/*
 * Checks that captions are paired by what they mean. Each case hands field captions and column
 * captions to propose(), which answers with one column number per field, and compares the whole
 * answer. The second test checks comparable(), which reduces a caption to a bare form, and
 * meaningOf(), which sorts it into a known meaning or none.
 */
#include "import/FieldMeaning.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Keys each caption by its position from 0, so a number in a case's expected list is an index into
// that case's columns.
QMap<int, QString> columns(const QStringList& captions)
{
    QMap<int, QString> made;
    for (int k = 0; k < captions.size(); ++k)
        made.insert(k, captions.at(k));
    return made;
}

} // namespace

// The columns of an address book or a file go to the fields that name or mean the same,
// in English or French, never to a field because it stands at the column's place.
TEST(Mapping, ColumnsGoToTheFieldsOfTheirMeaningNeverByPlace)
{
    const QStringList book{QStringLiteral("E-mail"),   QStringLiteral("First name"), QStringLiteral("Last name"),
                           QStringLiteral("Birthday"), QStringLiteral("Street"),     QStringLiteral("City"),
                           QStringLiteral("Country"),  QStringLiteral("ZIP code"),   QStringLiteral("Telephone")};
    struct Case
    {
        const char* name;
        QStringList fields;
        QStringList columns;
        // One entry per field, in field order: the key of the proposed column, or -1 for none. In
        // the first case "Ville" is the second field and "City" is column 5, so the second entry
        // is 5.
        QList<int> expected;
    };
    // Two cases settle ties. "Email" gets column 1 because "e-mail" is the same caption without
    // its hyphen, and "Ville" takes "Town" before "City" can, which leaves -1 for the later field.
    const Case cases[] = {
        {"French fields, English address book",
         {QStringLiteral("E-mail"), QStringLiteral("Ville"), QStringLiteral("Date d'inscription"),
          QStringLiteral("Rue"), QStringLiteral("Pr\u00e9nom"), QStringLiteral("Nom"), QStringLiteral("Code postal"),
          QStringLiteral("Pays"), QStringLiteral("T\u00e9l\u00e9phone"), QStringLiteral("Anniversaire")},
         book,
         {0, 5, -1, 4, 1, 2, 7, 6, 8, 3}},
        {"English fields, French columns",
         {QStringLiteral("City"), QStringLiteral("Postal code"), QStringLiteral("Phone"), QStringLiteral("Mobile"),
          QStringLiteral("Date of birth")},
         {QStringLiteral("Courriel"), QStringLiteral("T\u00e9l"), QStringLiteral("CP"), QStringLiteral("VILLE"),
          QStringLiteral("Date de naissance")},
         {3, 2, 1, -1, 4}},
        {"a caption before a meaning",
         {QStringLiteral("Mail"), QStringLiteral("Email")},
         {QStringLiteral("mail"), QStringLiteral("e-mail")},
         {0, 1}},
        {"captions that mean nothing known take nothing by place",
         {QStringLiteral("x"), QStringLiteral("b")},
         {QStringLiteral("A"), QStringLiteral("B")},
         {-1, 1}},
        {"one column for one field",
         {QStringLiteral("Ville"), QStringLiteral("City")},
         {QStringLiteral("Town")},
         {0, -1}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(fieldmeaning::propose(entry.fields, columns(entry.columns)), entry.expected);
    }
}

TEST(Mapping, CaptionsCompareWithoutCaseAccentsOrPunctuation)
{
    EXPECT_EQ(fieldmeaning::comparable(QStringLiteral(" Code-Postal ")), QStringLiteral("codepostal"));
    EXPECT_EQ(fieldmeaning::comparable(QStringLiteral("T\u00c9L\u00c9PHONE")), QStringLiteral("telephone"));
    EXPECT_EQ(fieldmeaning::meaningOf(QStringLiteral("Pr\u00e9nom")), fieldmeaning::Meaning::FirstName);
    // Opening with "Date" is not enough to count as a birthday, unlike "Date de naissance" in the
    // cases above.
    EXPECT_EQ(fieldmeaning::meaningOf(QStringLiteral("Date d'inscription")), fieldmeaning::Meaning::None);
}
