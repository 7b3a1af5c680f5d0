#include "CharsetSamples.h"
#include "core/CharsetJudgement.h"
#include "core/TextDecoder.h"
#include "core/TextValidity.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

QString decoded(const QByteArray& bytes, const QByteArray& charset)
{
    const auto decoder = TextDecoder::forCharset(charset);
    if (!decoder)
        return QStringLiteral("(no decoder for %1)").arg(QString::fromLatin1(charset));
    QStringView text;
    if (!decoder->decode(bytes, true, &text))
        return QStringLiteral("(invalid in %1)").arg(QString::fromLatin1(charset));
    return text.toString();
}

QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return bytes;
}

} // namespace

// Every name the detector can answer has a decoder, ISO-8859-16 and VISCII among them,
// which the platform's converters lack.
TEST(CharsetJudgement, EveryNameTheDetectorGivesDecodes)
{
    const char* names[] = {"ASCII",
                           "BIG5",
                           "EUC-JP",
                           "EUC-KR",
                           "EUC-TW",
                           "GB18030",
                           "HZ-GB-2312",
                           "IBM852",
                           "IBM855",
                           "IBM866",
                           "ISO-2022-CN",
                           "ISO-2022-JP",
                           "ISO-2022-KR",
                           "ISO-8859-1",
                           "ISO-8859-2",
                           "ISO-8859-3",
                           "ISO-8859-4",
                           "ISO-8859-5",
                           "ISO-8859-6",
                           "ISO-8859-7",
                           "ISO-8859-8",
                           "ISO-8859-9",
                           "ISO-8859-10",
                           "ISO-8859-11",
                           "ISO-8859-13",
                           "ISO-8859-15",
                           "ISO-8859-16",
                           "KOI8-R",
                           "MAC-CENTRALEUROPE",
                           "MAC-CYRILLIC",
                           "SHIFT_JIS",
                           "TIS-620",
                           "UTF-8",
                           "UTF-16",
                           "UTF-32",
                           "VISCII",
                           "WINDOWS-1250",
                           "WINDOWS-1251",
                           "WINDOWS-1252",
                           "WINDOWS-1253",
                           "WINDOWS-1254",
                           "WINDOWS-1255",
                           "WINDOWS-1256",
                           "WINDOWS-1257",
                           "WINDOWS-1258"};
    for (const char* name : names)
        EXPECT_TRUE(TextDecoder::forCharset(charsetjudgement::standardCharset(name))) << name;
    // The C library's decoder reads as the others do.
    EXPECT_EQ(decoded("Bra\xba"
                      "ov \xde"
                      "ar\xe3",
                      "ISO-8859-16"),
              QStringLiteral("Bra\u0219ov \u021Aar\u0103"));
}

// The files people have, judged as browsers read them: the ISO answers read in their
// Windows supersets, a DOS code page against Windows-1252 by the words each gives.
TEST(CharsetJudgement, FilesReadAsTheirWritersMeantThem)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        // The detector answers ISO-8859-2 for this line: its C1 bytes are letters.
        {"Windows-1250 read as ISO-8859-2",
         "jan@x.pl;Wi\x9cniewski;Pawe\xb3;\xa3\xf3"
         "d\x9f\n",
         QStringLiteral("jan@x.pl;Wi\u015Bniewski;Pawe\u0142;\u0141\u00F3d\u017A\n")},
        {"Windows-1250, the letters in the C1 range",
         "email;nazwisko\npiotr@x.cz;\x8a\x9d"
         "astn\xfd\nola@x.pl;\x8fr\xf3"
         "d\xb3o\nan@x.cz;\x8cwi\xb9tek Ko\x9e\x9ak\n",
         QStringLiteral("email;nazwisko\npiotr@x.cz;\u0160\u0165astn\u00FD\nola@x.pl;\u0179r\u00F3d\u0142o\n"
                        "an@x.cz;\u015Awi\u0105tek Ko\u017E\u0161k\n")},
        // The detector answers ISO-8859-3.
        {"a DOS file of code page 850",
         "email;nom;ville\nmarc@x.fr;Lef\x8avre;Orl\x82"
         "ans\nlea@x.fr;B\x82langer;Besan\x87on\nluc@x.fr;M\x81ller;"
         "Gen\x8ave\n",
         QStringLiteral("email;nom;ville\nmarc@x.fr;Lef\u00E8vre;Orl\u00E9ans\nlea@x.fr;B\u00E9langer;Besan\u00E7on\n"
                        "luc@x.fr;M\u00FCller;Gen\u00E8ve\n")},
        {"Latin-1 with Windows quotes",
         "zoe@x.fr;\x93"
         "Cr\xe9teil\x94\n",
         QStringLiteral("zoe@x.fr;\u201CCr\u00E9teil\u201D\n")},
        {"UTF-8", "zo\xc3\xa9@x.fr\n", QStringLiteral("zo\u00E9@x.fr\n")},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QByteArray charset = charsetjudgement::judge(entry.bytes);
        EXPECT_EQ(decoded(entry.bytes, charset), entry.text) << charset.constData();
        EXPECT_TRUE(textvalidity::isText(decoded(entry.bytes, charset)));
    }
}

// UTF-16 without a byte-order mark is told by the validity of its units, whatever its
// script; 8-bit text, even with a stray NUL or an end-of-file mark, is not UTF-16.
TEST(CharsetJudgement, WideTextIsToldByItsUnits)
{
    const QString cyrillic = QStringLiteral("\u0418\u0432\u0430\u043D;\u041F\u0435\u0442\u0440\u043E\u0432\r\n"
                                            "\u041C\u0430\u0440\u0438\u044F;\u0421\u043C\u0438\u0440\u043D\u043E\u0432"
                                            "\u0430\r\n");
    const QString greek = QStringLiteral("\u0393\u03B9\u03AC\u03BD\u03BD\u03B7\u03C2;\u0391\u03B8\u03AE\u03BD\u03B1\n");
    const QString japanese = QStringLiteral("\u5C71\u7530\u592A\u90CE;\u6771\u4EAC\u90FD\n\u4F50\u85E4\u82B1\u5B50;"
                                            "\u5927\u962A\u5E9C\n");
    const struct
    {
        const char* name;
        QByteArray bytes;
        std::optional<QStringConverter::Encoding> encoding;
    } cases[] = {
        {"Cyrillic, little-endian", utf16(cyrillic, true), QStringConverter::Utf16LE},
        {"Cyrillic, big-endian", utf16(cyrillic, false), QStringConverter::Utf16BE},
        {"Greek, little-endian", utf16(greek, true), QStringConverter::Utf16LE},
        {"Japanese, little-endian", utf16(japanese, true), QStringConverter::Utf16LE},
        {"Japanese, big-endian", utf16(japanese, false), QStringConverter::Utf16BE},
        {"Latin, little-endian", utf16(QStringLiteral("email;name\nann@x.fr;Ann\n"), true), QStringConverter::Utf16LE},
        {"ASCII", "email;name\nann@x.fr;Ann\n", std::nullopt},
        {"ASCII with a NUL", QByteArray("email;name\na\0n@x.fr;Ann\n", 24), std::nullopt},
        {"ASCII with an end-of-file mark", "email;name\nann@x.fr;Ann\n\x1a\x1a", std::nullopt},
        {"UTF-32", QByteArray("a\0\0\0b\0\0\0c\0\0\0\n\0\0\0", 16), std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(charsetjudgement::wideEncoding(entry.bytes), entry.encoding);
    }
}

// Every sample of the table, in Windows, ISO-8859, DOS, Mac, CJK and UTF-16 sets, reads
// as the text it was written from; a detector answer that reads the text is kept (the
// Irish names in Windows-1252, ISO-8859-2 in Slovak, DOS Cyrillic), and where the
// detector has none (two rows of Japanese names, a Mac file) the sets that read it are
// weighed.
TEST(CharsetJudgement, EverySampleReadsAsWritten)
{
    for (const charsetsamples::Sample& sample : charsetsamples::samples()) {
        SCOPED_TRACE(sample.name);
        const QByteArray charset = charsetjudgement::judge(sample.bytes);
        EXPECT_EQ(decoded(sample.bytes, charset), sample.text) << charset.constData();
    }
}

// Declared and detected names are read as browsers read them: only the labels the
// browsers' table moves go to another set.
TEST(CharsetJudgement, LabelsReadAsBrowsersReadThem)
{
    const struct
    {
        const char* label;
        const char* charset;
    } cases[] = {
        {"iso-8859-1", "WINDOWS-1252"},
        {"latin1", "WINDOWS-1252"},
        {"US-ASCII", "WINDOWS-1252"},
        {"iso-8859-9", "WINDOWS-1254"},
        {"TIS-620", "WINDOWS-874"},
        {"iso-8859-11", "WINDOWS-874"},
        {"gb2312", "GBK"},
        {"EUC-KR", "WINDOWS-949"},
        {"ks_c_5601-1987", "WINDOWS-949"},
        {"Shift_JIS", "WINDOWS-31J"},
        {"x-sjis", "WINDOWS-31J"},
        {"ISO-8859-2", "ISO-8859-2"},
        {"ISO-8859-7", "ISO-8859-7"},
        {"ISO-8859-13", "ISO-8859-13"},
        {" utf8 ", "UTF-8"},
        {"cp866", "IBM866"},
        {"x-mac-roman", "MACINTOSH"},
        {"EUC-JP", "EUC-JP"},
        {"no-such-set", ""},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(charsetjudgement::standardCharset(entry.label), QByteArray(entry.charset)) << entry.label;

    // A declared set wins over the bytes, and is read in its browser superset: a GBK
    // character in a page declared gb2312, the euro in one declared iso-8859-9, a
    // Windows-949 syllable in one declared euc-kr.
    const struct
    {
        const char* declared;
        QByteArray bytes;
        QString text;
    } declared[] = {
        {"gb2312", QByteArray("\xd6\xd0\xce\xc4 \x81\x40", 7), QString::fromUtf8("中文 丂")},
        {"iso-8859-9", "\x80 10 \xdd", QString::fromUtf8("€ 10 İ")},
        {"euc-kr", "\xb0\xa1 \x81\x41", QString::fromUtf8("가 갂")},
    };
    for (const auto& entry : declared) {
        SCOPED_TRACE(entry.declared);
        const QByteArray charset = charsetjudgement::judge(entry.bytes, entry.declared);
        EXPECT_EQ(decoded(entry.bytes, charset), entry.text) << charset.constData();
    }
}

// Seven-bit text is ASCII unless it holds the escape sequences of an ISO-2022 set.
TEST(CharsetJudgement, SevenBitTextWithEscapesIsNotAscii)
{
    EXPECT_EQ(charsetjudgement::judge("ann@x.fr;Ann\n"), "UTF-8");
    EXPECT_EQ(charsetjudgement::judge("ann@x.fr;\x1b[1mAnn\x1b[0m\n"), "UTF-8");
    EXPECT_EQ(charsetjudgement::judge("taro@x.jp;\x1b$B;3ED\x1b(B;\x1b$BB@O:\x1b(B\n"), "ISO-2022-JP");
    EXPECT_TRUE(charsetjudgement::hasIso2022Escapes("\x1b$)C\x0e\x31\x68\x0f"));
}

// Decoded text with a C1 control or a replacement character is no text a person wrote.
TEST(CharsetJudgement, ControlsAndReplacementCharactersAreNotText)
{
    const struct
    {
        QString text;
        std::optional<char16_t> found;
    } cases[] = {
        {QString::fromUtf8("O’Brien Siobhán"), std::nullopt}, {QString::fromUtf8("Orl\u0082ans"), char16_t(0x82)},
        {QString::fromUtf8("M\u009Fller"), char16_t(0x9F)},   {QString::fromUtf8("Ren\uFFFDe"), char16_t(0xFFFD)},
        {QString::fromUtf8("\u00A0\u00FF"), std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(textvalidity::firstNotText(QStringView(entry.text)), entry.found) << entry.text.toStdString();
        EXPECT_EQ(textvalidity::firstNotText(QByteArrayView(entry.text.toUtf8())), entry.found)
            << entry.text.toStdString();
    }
}
