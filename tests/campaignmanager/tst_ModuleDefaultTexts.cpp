// A module or structure placed in a message says its texts in the interface language.
#include "campaignmanager/BuilderDefaultTexts.h"
#include "campaignmanager/TarvonelModule.h"
#include "core/Strings.h"

#include <gtest/gtest.h>

namespace {

class ModuleDefaultTexts : public ::testing::Test
{
protected:
    // The language is one setting behind static calls, so it is saved before each test and put
    // back after it. TearDown also runs when an assertion fails, so a test that stops early does
    // not leave its language to the next one.
    void SetUp() override { m_language = Strings::language(); }
    void TearDown() override { Strings::setLanguage(m_language); }

    QString m_language;
};

struct LanguageCase
{
    const char* language;
    const char* title;
    const char* text;
    const char* beside;
    const char* button;
};

TEST_F(ModuleDefaultTexts, ANewModuleSpeaksTheInterfaceLanguage)
{
    for (const LanguageCase& c :
         {LanguageCase{"fr", "Votre titre", "Écrivez votre texte ici.", "à côté de l’image", "En savoir plus"},
          LanguageCase{"en", "Your title", "Write your text here.", "beside the picture", "Read more"}}) {
        SCOPED_TRACE(c.language);
        Strings::setLanguage(QString::fromLatin1(c.language));
        // The two-column module carries each text twice. An exact count of 2 fails when a
        // placeholder is replaced in one place but not in the other, which contains() would let
        // pass.
        const QString both = *TarvonelModule(QStringLiteral("2col-I+T")).templateHtml();
        EXPECT_EQ(both.count(QString::fromUtf8(c.title)), 2);
        EXPECT_EQ(both.count(QString::fromUtf8(c.text)), 2);
        EXPECT_EQ(both.count(QString::fromUtf8(c.button)), 2);
        EXPECT_TRUE(TarvonelModule(QStringLiteral("1col-TLFI")).templateHtml()->contains(QString::fromUtf8(c.beside)));
    }
}

TEST_F(ModuleDefaultTexts, EveryTextOfEveryModuleIsInBothTables)
{
    // The collection is fetched once, before the loop sets a language, and each module is then
    // asked for its HTML in both. The texts therefore have to be looked up while templateHtml()
    // runs.
    for (const TarvonelModule& module : TarvonelModule::getModuleCollection()) {
        for (const char* language : {"en", "fr"}) {
            SCOPED_TRACE(qPrintable(module.title() + QLatin1Char(' ') + QLatin1String(language)));
            Strings::setLanguage(QString::fromLatin1(language));
            const QString html = *module.templateHtml();
            // A text missing from a table would show its key.
            EXPECT_FALSE(html.contains(QStringLiteral("KLVR_")));
            EXPECT_FALSE(html.contains(QStringLiteral("BuilderDefault_")));
        }
    }
}

TEST_F(ModuleDefaultTexts, PlaceholdersBecomeEscapedTextsAndTheRestStaysAsItIs)
{
    struct Case
    {
        const char* html;
        const char* expected;
    };
    for (const Case& c : {
             Case{"<p>KLVR_TXT_Title</p>", "<p>Your title</p>"},
             Case{"KLVR_TXT_Button|KLVR_TXT_Button", "Read more|Read more"},
             // The name stops where the markup goes on.
             Case{"<a>KLVR_TXT_Button</a>KLVR_TXT_Title_x", "<a>Read more</a>Your title_x"},
             Case{"<p>No placeholder, KLVR_SOC_MAIL</p>", "<p>No placeholder, KLVR_SOC_MAIL</p>"},
             Case{"", ""},
         }) {
        // The language is passed in, so the result does not depend on the interface language left
        // by SetUp. In "KLVR_TXT_Title_x" the name taken is "Title": it becomes "Your title" and
        // "_x" stays behind as plain text.
        EXPECT_EQ(BuilderDefaultTexts::localized(QString::fromUtf8(c.html), QStringLiteral("en")),
                  QString::fromUtf8(c.expected))
            << c.html;
    }
}

} // namespace
