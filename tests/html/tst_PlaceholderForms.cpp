#include "html/PlaceholderForms.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

bool isField(const QString& caption)
{
    return caption == QStringLiteral("Prénom");
}

// What the check names before the send in a plain text (a subject, a text version):
// every placeholder the send empties, as written; what it fills or keeps, and text that
// only looks like one, is not named.
TEST(MergeTagPlaceholderForms, ThePlaceholdersASendEmptiesAreNamed)
{
    const struct
    {
        const char* text;
        QStringList named;
    } cases[] = {
        {"Hi {Prenom}, welcome to {{company}}!", {"{Prenom}", "{{company}}"}},
        {"Hi *|FNAME|*, *|UNSUB|*", {"*|FNAME|*", "*|UNSUB|*"}},
        {"Dear %FIRSTNAME%, %name% and %FIRSTNAME%", {"%FIRSTNAME%", "%name%"}},
        // Filled or kept by the send: a known field, the address (case aside), the
        // editors' own placeholders.
        {"Hi {Prénom} {Email} {EMAIL} {$WEBCOPY}", {}},
        // Percentages and a percent-encoded address are no placeholders.
        {"Save 50% today, 20 % tomorrow, 100%!", {}},
        {"https://shop.example/f%C3%AAte%20d%27%C3%A9t%C3%A9?q=%E9t%E9", {}},
        {"a *| spaced |* pair, a lone | pipe", {}},
    };
    for (const auto& entry : cases) {
        const QString text = QString::fromUtf8(entry.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PlaceholderForms::emptiedBySend(text, false, isField), entry.named);
    }
}

// In an HTML text the check reads what the send reads: text and attribute values, not
// style or script, nor a style attribute; an attribute's "%" is its address's encoding.
TEST(MergeTagPlaceholderForms, AnHtmlTextIsReadWhereTheSendReadsIt)
{
    const QString html =
        QStringLiteral("<html><head><style>p { color: red; }</style><script>var o = {a: 1};</script></head><body>"
                       "<p style=\"margin:{0}\">Hi {{name}}, %CITY%</p>"
                       "<a href=\"*|UNSUB|*\">Leave</a><a href=\"https://x.example/%DATE%\">Dated</a>"
                       "<img alt=\"{Prenom}\" src=\"a.png\"></body></html>");
    EXPECT_EQ(PlaceholderForms::emptiedBySend(html, true, isField),
              (QStringList{"{{name}}", "%CITY%", "*|UNSUB|*", "{Prenom}"}));
}

// The rewrite answers each placeholder in place and keeps the text between them.
TEST(MergeTagPlaceholderForms, RewriteReplacesEachPlaceholderInPlace)
{
    const QString text = QStringLiteral("{a} {{b}} *|C|* %D% 5%");
    const QString rewritten = PlaceholderForms::rewrite(text, false, [](const PlaceholderForms::Placeholder& found) {
        switch (found.form) {
        case PlaceholderForms::Form::Curly:
            return QStringLiteral("<curly %1>").arg(found.name);
        case PlaceholderForms::Form::DoubleCurly:
            return QStringLiteral("<double %1>").arg(found.name);
        case PlaceholderForms::Form::Pipes:
            return QStringLiteral("<pipes %1>").arg(found.name);
        case PlaceholderForms::Form::Percent:
            return QStringLiteral("<percent %1>").arg(found.name);
        }
        return QString();
    });
    EXPECT_EQ(rewritten, QStringLiteral("<curly a> <double b> <pipes C> <percent D> 5%"));
    // In an attribute value the percent form stays.
    EXPECT_EQ(PlaceholderForms::rewrite(QStringLiteral("%D%"), true,
                                        [](const PlaceholderForms::Placeholder&) { return QString(); }),
              QStringLiteral("%D%"));
}

} // namespace
