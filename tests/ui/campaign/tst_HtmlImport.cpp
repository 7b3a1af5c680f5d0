// Pages brought in as a send's message, from a file or from the web: read in the
// character set they declare, and stored without what would run in a reader's mail
// program or in the web copy.
#include "CharsetSamples.h"
#include "InjectionPayloads.h"
#include "LinksPageFixture.h"
#include "RecordingServer.h"

#include "html/Html5Document.h"
#include "html/InertDocument.h"
#include "html/LibxmlTree.h"
#include "html/LinkTester.h"
#include "sending/RoutingContentTemplating.h"
#include "sending/RoutingHtmlTemplating.h"
#include "ui/campaign/editmode/HtmlImportCleaner.h"
#include "ui/campaign/editmode/HtmlImportText.h"
#include "ui/campaign/editmode/MessEditModeModel.h"
#include "ui/campaign/editmode/WebHTMLImportPopinController.h"
#include "ui/campaign/editmode/WebPageFetcher.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <iconv.h>

using linksfixture::LinksCampaign;

namespace {

// Chosen so that a wrong reading shows: the euro, œ, Š and ž have bytes in ISO-8859-15 that
// Latin-1 gives to other signs, and bytes in UTF-8 that differ again. A page decoded in the wrong
// set therefore cannot contain this string.
const QString kEuroPrice = QStringLiteral("Prix\u00a0: 12\u00a0\u20ac, \u0153uvre \u0160ar\u017e");

// The page's text in ISO-8859-15, where "€" is the byte A4 (the "¤" of Latin-1).
QByteArray latin9(const QString& text)
{
    // Four characters are mapped by hand and the others are cut to their low byte. That holds for
    // characters up to U+00FF that ISO-8859-15 shares with Latin-1, such as the no-break space A0,
    // so any other letter added to the text needs its own case here.
    QByteArray bytes;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x20AC:
            bytes += '\xA4';
            break;
        case 0x0153:
            bytes += '\xBD';
            break;
        case 0x0160:
            bytes += '\xA6';
            break;
        case 0x017E:
            bytes += '\xB8';
            break;
        default:
            bytes += char(c.unicode());
        }
    }
    return bytes;
}

// Newsletters of Central Europe: every letter their character sets hold beyond ASCII
// that the languages use, the ones windows-1250 and ISO-8859-2 write differently
// (Š Ś Ť Ź š ś ť ź) among them. A short page says too little for a guess (one of
// these is taken for IBM852, another for Vietnamese): only its declaration reads it.
struct CentralEuropeanPage
{
    // Starts the name of the data rows, so two pages may not share it.
    const char* language;
    QString text;
    // When false, the page gets no row without a declaration, as too little text is there for a
    // guess to be held to.
    bool longEnoughToGuess;
};
// Each text is encoded in both windows-1250 and ISO-8859-2, so it may use only characters that
// exist in both. A euro sign, for example, is in the first but not in the second, and encodedIn()
// would answer with nothing.
const CentralEuropeanPage kCentralEuropeanPages[] = {
    {"Czech",
     QStringLiteral("Vážení zákazníci, děkujeme za Vaši věrnost. Příliš žluťoučký kůň úpěl ďábelské ódy. "
                    "Šťastné a veselé Vánoce přeje tým obchodu, nabídka platí do neděle. Ťukněte sem."),
     true},
    {"Polish",
     QStringLiteral("Szanowni Państwo, dziękujemy za zaufanie. Zażółć gęślą jaźń. Oferta ważna do "
                    "niedzieli: Łódź, Kraków, Gdańsk. Śpiesz się, Źródło Świąt, Żółw."),
     true},
    {"Hungarian",
     QStringLiteral("Tisztelt Ügyfelünk! Köszönjük, hogy minket választott. Árvíztűrő tükörfúrógép. "
                    "Az ajánlat vasárnapig érvényes, ŐSZI ÚJDONSÁGOK ÉS ŰRLAP."),
     true},
    {"Slovak",
     QStringLiteral("Milí priatelia, ďakujeme. Kŕdeľ šťastných ďatľov učí pri ústí Váhu mĺkveho koňa "
                    "obhrýzať kôru a žrať čerstvé mäso. Ľudia, Ťahák, Šport."),
     true},
    {"short Czech", QStringLiteral("Šťastné Vánoce"), false},
    {"short Polish", QStringLiteral("Zniżki już dziś"), false},
    {"short Slovene", QStringLiteral("Želimo vam lep dan"), false},
};

// The text in a character set of the C library's converters.
QByteArray encodedIn(const QString& text, const char* charset)
{
    // iconv_open takes the target set first and the source second. It answers (iconv_t)-1 for a
    // set the C library does not know, and the function then returns an empty array, the value
    // callers test for failure.
    const iconv_t converter = iconv_open(charset, "UTF-8");
    if (converter == iconv_t(-1))
        return QByteArray();
    // A local copy, because iconv takes a pointer to non-const bytes and moves it forward as it
    // reads.
    QByteArray in = text.toUtf8();
    // Four bytes for each input byte plus 16 leaves ample room for the single-byte sets used here,
    // so one call to iconv is enough.
    QByteArray out(in.size() * 4 + 16, '\0');
    char* from = in.data();
    size_t fromLeft = size_t(in.size());
    char* to = out.data();
    size_t toLeft = size_t(out.size());
    // The call advances both pointers and lowers both counters; fromLeft and toLeft afterwards
    // tell how much was read and how much room remains.
    const size_t done = iconv(converter, &from, &fromLeft, &to, &toLeft);
    // Closed before the result is judged, so that the failing path releases the converter too.
    iconv_close(converter);
    // A character the set cannot hold, or input left over, makes the whole conversion fail; a
    // partly converted text is never returned.
    if (done == size_t(-1) || fromLeft != 0)
        return QByteArray();
    // What remains of the buffer is cut off: 10 bytes in give a buffer of 56, and if 8 were
    // written, toLeft is 48 and 8 bytes stay.
    out.truncate(out.size() - qsizetype(toLeft));
    return out;
}

// What a page carries that would run: every kind the editors' views leave out.
const char* const kScriptedBody =
    "<p onclick=\"steal()\">Hello</p>"
    "<script>document.location='https://evil.example/'</script>"
    "<img src=\"https://cdn.example/a.png\" onerror=\"steal()\" onload=\"steal()\">"
    "<a href=\"javascript:steal()\">Win</a><a href=\" JaVaScRiPt:steal()\">Again</a>"
    "<a href=\"https://shop.example/\">Shop</a>"
    "<iframe src=\"https://evil.example/frame\"></iframe>"
    "<object data=\"x.swf\"></object><embed src=\"y.swf\">"
    "<form action=\"https://shop.example/form\"><button formaction=\"javascript:steal()\">Go</button></form>";
// Kept apart from the body because these two elements belong in a head. Their host, evil.example,
// appears only in parts that must go, so finding it anywhere in a result is a failure in itself.
const char* const kScriptedHead = "<base href=\"https://evil.example/\">"
                                  "<meta http-equiv=\"refresh\" content=\"0;url=https://evil.example/\">";

// Looks for plain substrings in the whole text, so a page given to it must not use words such as
// "refresh" in its visible text. A QVERIFY2 that fails here returns from this helper only: the
// test is marked as failed, but its caller goes on.
void expectNothingRuns(const QString& html)
{
    for (const char* part : {"<script", "onclick", "onerror", "onload", "javascript:", "<iframe", "<object", "<embed",
                             "<base", "refresh", "evil.example"})
        QVERIFY2(!html.contains(QLatin1String(part), Qt::CaseInsensitive),
                 qPrintable(QLatin1String(part) + u'\n' + html));
    // What the person sees stays.
    for (const char* part : {"Hello", "https://cdn.example/a.png", "https://shop.example/", ">Win<", ">Go<"})
        QVERIFY2(html.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + u'\n' + html));
}

// What of a document would run, as a reader that does not check it would find it:
// elements that run or embed documents, refreshes, "on..." attributes and script
// addresses, also in the markup of conditional comments, which Outlook reads.
void addActive(const QString& element, const QList<QPair<QString, QString>>& attributes, QStringList& found)
{
    // The lookup is case-sensitive, so the element name has to arrive in lower case; the libxml2
    // walk lowers it before the call.
    static const QSet<QString> running = {
        QStringLiteral("script"),   QStringLiteral("iframe"), QStringLiteral("frame"),
        QStringLiteral("frameset"), QStringLiteral("object"), QStringLiteral("embed"),
        QStringLiteral("applet"),   QStringLiteral("base"),   QStringLiteral("bgsound")};
    // The attributes are still examined after a match, so one element can add several entries.
    if (running.contains(element))
        found.append(element + QStringLiteral(" element"));
    // An attribute adds one entry at most, as the branches exclude each other; the "on" prefix is
    // tested before the address.
    for (const auto& [name, value] : attributes) {
        // Spaces and control characters are dropped and the rest lowered before the comparison,
        // because browsers skip tabs and line breaks inside an address. A value such as " JaVa,
        // tab, ScRiPt:x" becomes "javascript:x" and is recognised.
        QString compact;
        for (const QChar c : value)
            if (c.unicode() > 0x20)
                compact += c.toLower();
        if (name.startsWith(u"on", Qt::CaseInsensitive))
            found.append(name + QStringLiteral(" attribute"));
        else if (compact.startsWith(u"javascript:") || compact.startsWith(u"vbscript:") ||
                 compact.startsWith(u"data:text/html"))
            found.append(name + QStringLiteral(" script address"));
        else if (element == u"meta" && name == u"http-equiv" && compact.contains(u"refresh"))
            found.append(QStringLiteral("refresh"));
    }
}

// Declared ahead because the functions call each other in a circle: a page's comments are parsed
// as pages of their own, which may hold comments again.
QStringList activeAsHtml5ReadsIt(const QString& html);

void addActiveOfConditionalComment(const QString& comment, QStringList& found)
{
    // The first ">" ends the condition, and the markup starts after it. For "[if mso]><iframe
    // src=x></iframe><![endif]" the part parsed starts at "<iframe" and yields "conditional iframe
    // element". Without a ">" the index is -1 and the comment is passed over.
    const qsizetype open = comment.indexOf(u'>');
    if (comment.trimmed().startsWith(QLatin1String("[if"), Qt::CaseInsensitive) && open > 0)
        for (const QString& part : activeAsHtml5ReadsIt(comment.mid(open + 1)))
            found.append(QStringLiteral("conditional ") + part);
}

void addActiveOfHtml5(const Html5Node* node, QStringList& found)
{
    // Walks down from the node given and looks at its children, never at the node itself, so the
    // call on the document node starts with the top-level elements and comments.
    for (qsizetype i = 0; i < node->childCount(); ++i) {
        const Html5Node* child = node->child(i);
        if (child->type() == Html5Node::Type::Comment)
            addActiveOfConditionalComment(child->text(), found);
        // Text and other nodes that are not elements carry neither a name to check nor attributes,
        // and the walk does not go below them.
        if (!child->isElement())
            continue;
        addActive(child->name(), child->attributes(), found);
        addActiveOfHtml5(child, found);
    }
}

QStringList activeAsHtml5ReadsIt(const QString& html)
{
    QStringList found;
    // If parsing gives no document, the list stays empty, the same answer as for a page where
    // nothing was found.
    if (const std::unique_ptr<Html5Document> document = Html5Document::parse(html))
        addActiveOfHtml5(document->document(), found);
    return found;
}

void addActiveOfLibxml(const xmlNode* node, QStringList& found)
{
    // libxml2 links siblings through next, and a null pointer ends the list. Comments go through
    // the same HTML5 reading as in the other walk; only the tree around them comes from libxml2.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_COMMENT_NODE)
            addActiveOfConditionalComment(LibxmlTree::text(child->content), found);
        if (child->type != XML_ELEMENT_NODE)
            continue;
        QList<QPair<QString, QString>> attributes;
        // The name is lowered for the comparison in addActive(), but the value is looked up by the
        // name as libxml2 holds it.
        for (const xmlAttr* attribute = child->properties; attribute; attribute = attribute->next)
            attributes.append({LibxmlTree::text(attribute->name).toLower(),
                               LibxmlTree::attribute(child, reinterpret_cast<const char*>(attribute->name))});
        addActive(LibxmlTree::text(child->name).toLower(), attributes, found);
        addActiveOfLibxml(child, found);
    }
}

QStringList activeAsLibxmlReadsIt(const QString& html)
{
    QStringList found;
    // The document structure of libxml2 begins with the same fields as a node, children among
    // them, which is what makes this cast usable for the walk. DocPtr holds the tree until the
    // walk is over.
    if (const LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html))
        addActiveOfLibxml(reinterpret_cast<const xmlNode*>(doc.get()), found);
    return found;
}

} // namespace

// Tests of the whole road work on send A of a campaign that init() creates anew: they write a page
// to a temporary folder or serve it, import it, then read the stored file back. The others call
// the decoder or the cleaner directly.
class HtmlImportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinksCampaign> m_fixture;
    LinksCampaign& f() const { return *m_fixture; }
    QString stored() const
    {
        QFile file(f().campaign->htmlStandardFilePath(*f().campaign->sendA()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    // The address of the test object keeps the folder apart from that of another object. The
    // "html-import-" prefix is also searched for in a stored message, so both places have to
    // change together.
    QString pageFolder() const { return QDir::temp().filePath(QStringLiteral("html-import-%1").arg(quintptr(this))); }
    // Replaces a page of the same name, which lets a loop reuse one name. The file is closed when
    // the function returns, so its bytes are on disk before an import opens it.
    void writePage(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(pageFolder());
        QFile file(pageFolder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void init()
    {
        // A new campaign for each test and data row, so that stored() cannot return what an
        // earlier one left.
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
    }
    void cleanup()
    {
        m_fixture.reset();
        // Tests that wrote no page have no folder, and removing a missing one does no harm.
        QDir(pageFolder()).removeRecursively();
    }

    void aPageIsReadInTheCharacterSetItDeclares_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("header");
        // The same text is prepared in two encodings: rows that name ISO-8859-15 as the true set
        // use this body, the others the UTF-8 one.
        const QByteArray body = latin9(QStringLiteral("<body><p>") + kEuroPrice + QStringLiteral("</p></body>"));
        const QByteArray utf8Body = (QStringLiteral("<body><p>") + kEuroPrice + QStringLiteral("</p></body>")).toUtf8();
        QTest::newRow("meta charset") << QByteArray("<html><head><meta charset=\"ISO-8859-15\"></head>") + body
                                      << QByteArray();
        QTest::newRow("meta http-equiv") << QByteArray("<html><head><title>x</title><META HTTP-EQUIV=\"Content-Type\" "
                                                       "CONTENT=\"text/html; charset=iso-8859-15\"></head>") +
                                                body
                                         << QByteArray();
        // An attribute without quotes, and another name of the same set.
        QTest::newRow("unquoted meta charset")
            << QByteArray("<html><head><meta charset=latin-9></head>") + body << QByteArray();
        QTest::newRow("the answer's charset") << QByteArray("<html>") + body << QByteArray("ISO-8859-15");
        // Both sources name a set and they disagree: the answer's has to win, as the bytes are
        // ISO-8859-15 and windows-1251 would turn the letters into Cyrillic.
        QTest::newRow("the answer before the meta")
            << QByteArray("<html><head><meta charset=\"windows-1251\"></head>") + body << QByteArray("ISO-8859-15");
        // The mark outranks both the answer and the meta: each of them says ISO-8859-15, yet the
        // bytes are UTF-8 and have to be read so.
        QTest::newRow("a byte order mark before all")
            << QByteArray("\xEF\xBB\xBF<html><head><meta charset=\"ISO-8859-15\"></head>") + utf8Body
            << QByteArray("ISO-8859-15");
        // A label no converter knows must not stop the reading; the set is then found from the
        // bytes.
        QTest::newRow("a declaration the bytes do not follow")
            << QByteArray("<html><head><meta charset=\"us-ascii-nonsense\"></head>") + utf8Body << QByteArray();
        QTest::newRow("no declaration") << QByteArray("<html>") + utf8Body << QByteArray();
    }
    void aPageIsReadInTheCharacterSetItDeclares()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, header);
        // A decode that gives nothing becomes an empty text, so the check below fails with an
        // empty message.
        const QString text = HtmlImportText::decode(bytes, header).value_or(QString());
        QVERIFY2(text.contains(kEuroPrice), qPrintable(text));
    }

    // Declared or not, a page of Central Europe reads as written: the two character sets
    // write some letters with different bytes, so a guess between them (or a Western
    // one) turns "š" into "ą" or "¹".
    void aCentralEuropeanPageReadsAsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("text");
        // Seven pages in two sets give 14 pairs with four declared rows each, 56 in all. The four
        // long pages add a row without a declaration in either set, which makes 64.
        for (const CentralEuropeanPage& page : kCentralEuropeanPages) {
            for (const char* charset : {"WINDOWS-1250", "ISO-8859-2"}) {
                // The markup around the text is ASCII and has the same bytes in both sets; only
                // the letters differ.
                const QByteArray body = encodedIn(QStringLiteral("<body><table><tr><td><p>%1</p></td></tr></table>"
                                                                 "</body></html>")
                                                      .arg(page.text),
                                                  charset);
                // Catches a text that one of the sets cannot hold, or a converter the C library
                // lacks, before a row is built on empty bytes.
                QVERIFY2(!body.isEmpty(), charset);
                const QByteArray name = QByteArray(charset).toLower();
                const QString row = QStringLiteral("%1 in %2, ").arg(QLatin1String(page.language), QLatin1String(name));
                QTest::newRow(qPrintable(row + QLatin1String("meta charset")))
                    << QByteArray("<html><head><meta charset=\"") + name + "\"><title>Newsletter</title></head>" + body
                    << QByteArray() << page.text;
                // The XHTML form, with a doctype before the meta and a self-closed tag, so the
                // declaration stands further into the page.
                QTest::newRow(qPrintable(row + QLatin1String("meta http-equiv")))
                    << QByteArray(
                           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
                           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta http-equiv=\"Content-Type\" "
                           "content=\"text/html; charset=") +
                           name + "\" /></head>" + body
                    << QByteArray() << page.text;
                // Here the XML declaration is the only one: the head has a title and no meta.
                QTest::newRow(qPrintable(row + QLatin1String("XML declaration")))
                    << QByteArray("<?xml version=\"1.0\" encoding=\"") + name +
                           "\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Newsletter</title></head>" +
                           body
                    << QByteArray() << page.text;
                // The page itself says nothing; the set comes in through the header column alone.
                QTest::newRow(qPrintable(row + QLatin1String("the answer's charset")))
                    << QByteArray("<html><head><title>Newsletter</title></head>") + body << name << page.text;
                // The same bytes as in the row above but with an empty header, so the content is
                // all there is to go by.
                if (page.longEnoughToGuess)
                    QTest::newRow(qPrintable(row + QLatin1String("no declaration")))
                        << QByteArray("<html><head><title>Newsletter</title></head>") + body << QByteArray()
                        << page.text;
            }
        }
    }
    void aCentralEuropeanPageReadsAsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, header);
        QFETCH(QString, text);
        const QString read = HtmlImportText::decode(bytes, header).value_or(QString());
        QVERIFY2(read.contains(text), qPrintable(read));
    }

    // A page declared in a strict set is read in the set browsers read for its label:
    // GBK for gb2312, windows-1254 for iso-8859-9, windows-949 for euc-kr.
    void aPageReadsInTheSetBrowsersReadForItsLabel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The bytes 81 40 lie outside GB2312 proper and stand for 丂 in GBK, while the four
        // characters before them exist in both. A strict reading would lose the last one only.
        QTest::newRow("a GBK character in gb2312")
            << QByteArray("<html><head><meta charset=\"gb2312\"></head><body><p>\xd6\xd0\xce\xc4\xcd\xf8\xd2\xb3 "
                          "\x81\x40</p></body></html>")
            << QString::fromUtf8("中文网页 丂");
        // DD is İ in both sets, but 80 is a control character in ISO-8859-9 and the euro in
        // windows-1254.
        QTest::newRow("the euro in iso-8859-9")
            << QByteArray("<html><head><meta charset=\"iso-8859-9\"></head><body><p>\xddstanbul \x80 10</p></body>"
                          "</html>")
            << QString::fromUtf8("İstanbul € 10");
        // B0 A1 is 가 in both, whereas 81 41 is a syllable that only the wider Windows set holds.
        QTest::newRow("a Windows-949 syllable in euc-kr")
            << QByteArray("<html><head><meta charset=\"euc-kr\"></head><body><p>\xb0\xa1 \x81\x41</p></body></html>")
            << QString::fromUtf8("가 갂");
    }
    void aPageReadsInTheSetBrowsersReadForItsLabel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // No header is passed, so the label in the meta decides.
        const QString read = HtmlImportText::decode(bytes).value_or(QString());
        QVERIFY2(read.contains(text), qPrintable(read));
    }

    // Every sample of the table (Windows, ISO-8859, DOS, Mac, CJK, UTF-16) reads as
    // written in a page, declared in a meta, by its answer, or not at all.
    void everySampleOfTheTableReadsAsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("text");
        for (const charsetsamples::Sample& sample : charsetsamples::samples()) {
            const QByteArray label(sample.label);
            // A UTF-16 sample is given as it stands: ASCII tags put around it byte by byte would
            // not be UTF-16 and would break the text. For the same reason it has no meta row.
            const bool wide = label.startsWith("utf-16");
            const QByteArray body = wide ? sample.bytes : "<body><p>" + sample.bytes + "</p></body></html>";
            // Trimmed because white space at the ends is not part of what has to be found again.
            const QString text = sample.text.trimmed();
            if (!wide)
                QTest::newRow(qPrintable(QStringLiteral("%1, meta").arg(QLatin1String(sample.name))))
                    << QByteArray("<html><head><meta charset=\"") + label + "\"></head>" + body << QByteArray() << text;
            QTest::newRow(qPrintable(QStringLiteral("%1, answer").arg(QLatin1String(sample.name))))
                << (wide ? body : "<html>" + body) << label << text;
            // The empty header and the missing meta leave the reading to the bytes, for UTF-16
            // samples too.
            QTest::newRow(qPrintable(QStringLiteral("%1, undeclared").arg(QLatin1String(sample.name))))
                << (wide ? body : "<html>" + body) << QByteArray() << text;
        }
    }
    void everySampleOfTheTableReadsAsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, header);
        QFETCH(QString, text);
        const QString read = HtmlImportText::decode(bytes, header).value_or(QString());
        QVERIFY2(read.contains(text), qPrintable(read));
    }

    // The stored page is UTF-8, and says so: its declarations of the set it came in now
    // name UTF-8.
    void aStoredPageDeclaresTheSetItIsStoredIn()
    {
        // Three declarations name the old set, so each has to be changed or removed. The byte
        // string is split after \x83 because the next byte is the letter C, which the compiler
        // would otherwise read as a further hex digit of the escape.
        writePage(QStringLiteral("page.html"),
                  QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<html><head><meta charset=\"Shift_JIS\">"
                             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head>"
                             "<body><p>\x88\xc0\x93\xa1\x83\x8d\x83"
                             "C\x83h</p></body></html>"));
        MessEditModeModel model(f().campaign, true);
        // Stays empty until the import answers, which tells "not answered yet" from "answered
        // without error". The callback writes to it by reference, so the test waits before leaving
        // the scope.
        std::optional<Error> error;
        // True means only that the import was started; its outcome comes through the callback.
        QVERIFY(model.importLocalFile(pageFolder() + QStringLiteral("/page.html"),
                                      [&error](bool, const Error& answered) { error = answered; }));
        QVERIFY(QTest::qWaitFor([&] { return error.has_value(); }, 30000));
        QVERIFY2(!*error, qPrintable(error->description()));
        const QString html = stored();
        QVERIFY2(html.contains(QString::fromUtf8("安藤ロイド")), qPrintable(html));
        // The old name must be gone from the whole file, not just from one of the three places.
        QVERIFY2(!html.contains(QStringLiteral("Shift_JIS"), Qt::CaseInsensitive), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("charset=\"utf-8\""), Qt::CaseInsensitive), qPrintable(html));
    }

    void theCharsetOfAnAnswerIsReadFromItsContentType()
    {
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html; charset=ISO-8859-15"), QByteArray("ISO-8859-15"));
        // The parameter name is matched in any case, the quotes are taken off and what follows the
        // next semicolon is ignored.
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html;CHARSET=\"utf-8\" ; q=1"), QByteArray("utf-8"));
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html"), QByteArray());
        // "xcharset" ends in the name looked for, but it is another parameter, so the answer is
        // empty, as when no charset is given.
        QCOMPARE(HtmlImportText::charsetOfContentType("text/html; xcharset=koi8-r"), QByteArray());
    }

    void cleaningLeavesOutWhatWouldRun()
    {
        const QString page = QStringLiteral("<html><head>%1</head><body>%2</body></html>")
                                 .arg(QLatin1String(kScriptedHead), QLatin1String(kScriptedBody));
        // Calls the cleaner alone, without a campaign or a file, so that a failure here points to
        // the cleaning and not to the storing.
        const QString cleaned = HtmlImportCleaner::clean(page, QUrl(QStringLiteral("https://shop.example/dir/")),
                                                         HtmlImportCleaner::noLocalImage);
        expectNothingRuns(cleaned);
    }

    void aLocalPageIsStoredInItsCharacterSetAndWithoutScripts()
    {
        // Only the price is encoded by latin9(); the scripted parts are ASCII and the same in
        // either set. One page thus checks the decoding and the cleaning together.
        writePage(
            QStringLiteral("page.html"),
            QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-15\">") +
                kScriptedHead + "</head><body>" + latin9(kEuroPrice) + kScriptedBody + "</body></html>");
        MessEditModeModel model(f().campaign, true);
        std::optional<Error> error;
        QVERIFY(model.importLocalFile(pageFolder() + QStringLiteral("/page.html"),
                                      [&error](bool, const Error& answered) { error = answered; }));
        QVERIFY(QTest::qWaitFor([&] { return error.has_value(); }, 30000));
        QVERIFY2(!*error, qPrintable(error->description()));
        const QString html = stored();
        QVERIFY2(html.contains(kEuroPrice), qPrintable(html));
        expectNothingRuns(html);
    }

    void aFetchedPageIsStoredInTheCharsetOfItsAnswerAndWithoutScripts()
    {
        RecordingServer server;
        // The page declares no set in its markup, so a correct price in the stored file can come
        // only from the answer's content type.
        server.answer(QStringLiteral("/page.html"), 200,
                      QByteArray("<html><head>") + kScriptedHead + "</head><body>" + latin9(kEuroPrice) +
                          kScriptedBody + "</body></html>",
                      "text/html; charset=ISO-8859-15");
        auto popin = PopinContentController::create<WebHTMLImportPopinController>(QStringLiteral("Import"));
        MessEditModeModel model(f().campaign, true);
        popin->setImported(
            [&model](const QString& html, const QUrl& base, const WebHTMLImportPopinController::Answer& answer) {
                // When the model refuses to start it returns false, and the refusal is then
                // answered here, so that the popin gets a reply on this path as well.
                if (!model.importWebPage(html, base, answer))
                    answer(false, Error());
            });
        // Called for its effect, ahead of filling the text field; the result is not used.
        popin->view();
        // Connected before the import starts, so the signal cannot be missed.
        QSignalSpy fetched(popin->fetcher(), &WebPageFetcher::fetched);
        popin->textField()->setText(server.baseURL() + QStringLiteral("page.html"));
        popin->tryImport();
        QTRY_COMPARE_WITH_TIMEOUT(fetched.count(), 1, 60000);
        // The fetched signal tells that the page has arrived, not that it was stored. The pending
        // writes are awaited before the file is read.
        QVERIFY(f().writesSettled());
        const QString html = stored();
        QVERIFY2(html.contains(kEuroPrice), qPrintable(html));
        expectNothingRuns(html);
    }

    // Opened where nothing else guards it (the web copy, a mail program that runs
    // scripts), an imported page of each well-known script-injection form runs nothing
    // and holds nothing that could; nor does the message the send hands over, which
    // leaves out the same.
    void anImportedPageRunsNothingWhereItsReadersOpenIt_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("the import of a page") << 0;
        QTest::newRow("the message sent") << 1;
    }
    void anImportedPageRunsNothingWhereItsReadersOpenIt()
    {
        QFETCH(int, road);
        // Created before the table, since the payloads are built from it, and kept until the end
        // because a page may reach it late.
        injection::RanListener listener;
        QVERIFY(listener.listening());
        const QList<injection::Payload> table = injection::payloads(listener);
        // A table that came out empty or short would let the loop pass without testing anything.
        QVERIFY(table.size() > 50);
        injection::LeftoverReader reader;
        // One page serves the whole table; each setHtml() replaces the document before it.
        QWebEnginePage bare;
        injection::Through through;
        for (const injection::Payload& payload : table) {
            const QString page =
                QStringLiteral("<html><head><title>Spring</title></head><body><p>Spring sale</p>%1</body></html>")
                    .arg(payload.markup);
            // Road 0 cleans as the import does, road 1 as the sending does. Both start from the
            // same page, so a difference in the report comes from the cleaning.
            const QString given =
                road == 0 ? HtmlImportCleaner::clean(page, QUrl(QStringLiteral("https://shop.example/news/")),
                                                     HtmlImportCleaner::noLocalImage)
                          : InertDocument::withoutScripts(page).html;
            // Two checks are made on each form: what is still written in the result, and below,
            // what really ran when it was opened. Markup that did not run in this engine is still
            // reported by the first.
            const QString left = reader.leftovers(given);
            if (!left.isEmpty())
                through.left(payload, QStringLiteral("the message"), left);
            // setHtml() loads asynchronously, so each round waits for its own loadFinished before
            // the next document replaces it.
            QSignalSpy loaded(&bare, &QWebEnginePage::loadFinished);
            bare.setHtml(given, QUrl(QStringLiteral("http://127.0.0.1/")));
            QVERIFY(loaded.wait(60000));
        }
        // Reports from the last pages may still be on their way when loading ends, so the listener
        // is given time before its list is read.
        listener.settle();
        for (const injection::Payload& payload : table)
            if (listener.ran().contains(payload.number))
                through.ran(payload);
        const QString report = through.report(QString::fromLatin1(QTest::currentDataTag()), table.size());
        // The failures were collected on the way, so one run names each form that came through
        // instead of stopping at the first.
        QVERIFY2(through.numbers.isEmpty(), qPrintable(report));
    }

    // The stored file is what an export, a copy or a later version opens, with whatever
    // parser reads it. Each form of the table, stored by the code editor's save and by
    // the import of a local page, leaves nothing that would run in the stored file as
    // the HTML5 rules read it and as libxml2 reads it; the person's text stays.
    void aStoredMessageHoldsNothingActiveWhateverReadsIt_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("the code editor's save") << 0;
        QTest::newRow("the import of a local page") << 1;
    }
    void aStoredMessageHoldsNothingActiveWhateverReadsIt()
    {
        QFETCH(int, road);
        // Needed here to build the table only; this test parses the stored files and opens none of
        // them in a browser page.
        injection::RanListener listener;
        const QList<injection::Payload> table = injection::payloads(listener);
        QVERIFY(table.size() > 50);
        QStringList through;
        for (const injection::Payload& payload : table) {
            const QString page =
                QStringLiteral("<html><head><title>Spring</title></head><body><p>Spring sale</p>%1</body></html>")
                    .arg(payload.markup);
            // The editor's save reports its result directly, whereas the import answers through a
            // callback and has to be waited for.
            if (road == 0) {
                QVERIFY2(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), page,
                                                                    *f().campaign->sendAhtmlContent(), nullptr),
                         qPrintable(payload.name));
            } else {
                // The same file name is used again for each payload, and writePage() truncates it,
                // so nothing of the last one remains.
                writePage(QStringLiteral("page.html"), page.toUtf8());
                MessEditModeModel model(f().campaign, true);
                std::optional<Error> error;
                QVERIFY(model.importLocalFile(pageFolder() + QStringLiteral("/page.html"),
                                              [&error](bool, const Error& answered) { error = answered; }));
                QVERIFY(QTest::qWaitFor([&] { return error.has_value(); }, 30000));
                QVERIFY2(!*error, qPrintable(payload.name + u' ' + error->description()));
            }
            const QString html = stored();
            // Without this check a store that lost the whole page would pass, as an empty file
            // holds nothing active either.
            QVERIFY2(html.contains(QLatin1String("Spring sale")), qPrintable(payload.name + u'\n' + html));
            // The two parsers can build different trees from the same broken markup, so what one
            // takes for text may be an element to the other. The prefix tells in the report which
            // of them found the part.
            QStringList found = activeAsHtml5ReadsIt(html);
            for (const QString& part : activeAsLibxmlReadsIt(html))
                found.append(QStringLiteral("libxml2: ") + part);
            if (!found.isEmpty())
                through.append(payload.name + QStringLiteral(": ") + found.join(QStringLiteral(", ")));
        }
        QVERIFY2(through.isEmpty(), qPrintable(QStringLiteral("%1 of %2 stored files hold a running part:\n%3")
                                                   .arg(through.size())
                                                   .arg(table.size())
                                                   .arg(through.join(u'\n'))));
    }

    // Every picture a local page names comes in with it, whatever names it: an image,
    // a background attribute, a style's url(), Outlook's VML sources in conditional
    // comments. The stored message names the copies, not the person's folder, and the
    // send hands each over as a part once the folder is gone.
    void everyPictureALocalPageNamesIsTakenIn()
    {
        // One file for each way of naming a picture: an img, the background of the body and of a
        // cell, a style attribute, a style sheet, a VML fill and a VML image. Two names contain a
        // space, and the last source is written with a backslash.
        const QStringList pictures = {QStringLiteral("photo.png"),  QStringLiteral("page.png"),
                                      QStringLiteral("cell.png"),   QStringLiteral("cell style.png"),
                                      QStringLiteral("hero.png"),   QStringLiteral("outlook fill.png"),
                                      QStringLiteral("outlook.png")};
        QDir().mkpath(pageFolder() + QStringLiteral("/images"));
        for (const QString& picture : pictures) {
            // A picture 4 pixels wide, the number compared further down to show that the copy can
            // be read.
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(pageFolder() + QStringLiteral("/images/") + picture, "PNG"));
        }
        writePage(QStringLiteral("page.html"),
                  "<html><head><style>.hero { background-image: url('images/hero.png'); }</style></head>"
                  "<body background=\"images/page.png\"><img src=\"images/photo.png\">"
                  "<table><tr><td background=\"images/cell.png\" "
                  "style=\"background: url(&quot;images/cell style.png&quot;) no-repeat\">"
                  "<!--[if gte mso 9]><v:rect fill=\"true\" stroke=\"false\"><v:fill type=\"tile\" "
                  "src=\"images/outlook fill.png\" color=\"#ffffff\" /><v:textbox inset=\"0,0,0,0\"><![endif]-->"
                  "<div class=\"hero\">Spring sale</div>"
                  "<!--[if gte mso 9]></v:textbox></v:rect><![endif]-->"
                  "<!--[if mso]><v:image src='images\\outlook.png' style='width:4px;height:4px' /><![endif]-->"
                  "</td></tr></table></body></html>");
        MessEditModeModel model(f().campaign, true);
        std::optional<Error> error;
        QVERIFY(model.importLocalFile(pageFolder() + QStringLiteral("/page.html"),
                                      [&error](bool, const Error& answered) { error = answered; }));
        QVERIFY(QTest::qWaitFor([&] { return error.has_value(); }, 30000));
        QVERIFY2(!*error, qPrintable(error->description()));
        // Removed before anything is checked, so the copies have to stand on their own from here
        // on.
        QDir(pageFolder()).removeRecursively();

        const QString html = stored();
        // Traces of the original places: the subfolder with either slash, a file address, and the
        // prefix of the temporary folder.
        for (const char* gone : {"images/", "images\\", "file:", "html-import-"})
            QVERIFY2(!html.contains(QLatin1String(gone)), qPrintable(QLatin1String(gone) + u'\n' + html));
        QList<QVariantMap> objects;
        f().campaign->repository()->enumerateObjectsWhereSendID(
            f().campaign->sendA()->ID().toString(), [&objects](const QVariantMap& row) { objects.append(row); });
        const QString folder = f().campaign->imageFolderWithSend(*f().campaign->sendA(), 1);
        QSet<QString> named;
        for (const QString& picture : pictures) {
            // The slash before the name makes it match a whole file name and not the end of a
            // longer one.
            const auto row = std::find_if(objects.cbegin(), objects.cend(), [&picture](const QVariantMap& object) {
                return object.value(QStringLiteral("URI")).toString().endsWith(u'/' + picture);
            });
            QVERIFY2(row != objects.cend(), qPrintable(picture));
            // A copy is named after its row: ID 7 and "cell style.png" give "obj-7-cell
            // style.png". The message may hold the space as it is or as %20, so both forms are
            // accepted.
            const QString name = QStringLiteral("obj-%1-%2").arg(row->value(QStringLiteral("ID")).toString(), picture);
            QVERIFY2(html.contains(name) || html.contains(QString(name).replace(u' ', QLatin1String("%20"))),
                     qPrintable(name + u'\n' + html));
            // An image that is missing or cannot be read has a width of 0 and fails here.
            QVERIFY2(QImage(QDir(folder).filePath(name)).width() == 4, qPrintable(name));
            named.insert(row->value(QStringLiteral("ID")).toString());
        }

        // These three are filled by the templating call below; the test goes on with the cloud
        // list.
        QSet<QString> used;
        QList<QVariantMap> cloud;
        QList<QVariantMap> embedded;
        const RoutingContentTemplating content({}, RoutingTemplatingCampaign{});
        const QString sent = RoutingHtmlTemplating(content).templateHtmlContent(html, {}, objects, true, HtmlTracking{},
                                                                                used, cloud, embedded);
        // An "obj-" left over would be a local name that was not replaced by the placeholder of
        // its part.
        QVERIFY2(!sent.contains(QLatin1String("obj-")), qPrintable(sent));
        QSet<QString> handedOver;
        for (const QVariantMap& part : std::as_const(cloud)) {
            handedOver.insert(part.value(QStringLiteral("ID")).toString());
            QVERIFY2(
                sent.contains(QStringLiteral("{{image.cloud.%1}}").arg(part.value(QStringLiteral("ID")).toString())),
                qPrintable(sent));
        }
        // Comparing sets works in both directions: no picture of the page is missing from the
        // parts, and no other object is handed over.
        QCOMPARE(handedOver, named);
    }

    // A local page's links that name no scheme reach the message as written, as the
    // code editor keeps them: resolved against the page's folder they would name the
    // sender's disk. The links check then names them, before the send.
    void aLocalPagesLinksAreKeptAsWritten()
    {
        // Each entry is a form that resolving or normalising would change or misread: relative
        // paths, an anchor, merge tags of several kinds, an address without a scheme, a mail
        // address and one with percent escapes.
        const QStringList links = {QStringLiteral("offers.html"),
                                   QStringLiteral("../shop/index.html?a=1&b=2"),
                                   QStringLiteral("#top"),
                                   QStringLiteral("{{unsubscribe_url}}"),
                                   QStringLiteral("*|UNSUB|*"),
                                   QStringLiteral("%%view_online%%"),
                                   QStringLiteral("//cdn.example/x"),
                                   QStringLiteral("mailto:shop@example.com"),
                                   QStringLiteral("https://shop.example/spring?x=%C3%A9")};
        QString body;
        // Escaped for the attribute, so "a=1&b=2" is written with an entity in the page. The rows
        // read later must hold the plain "&" again.
        for (const QString& link : links)
            body += QStringLiteral("<p><a href=\"%1\">link</a></p>").arg(link.toHtmlEscaped());
        // Joined with + because the links contain percent signs, which a further arg() call on the
        // text could take for place markers.
        writePage(QStringLiteral("links.html"), ("<html><head></head><body>" + body + "</body></html>").toUtf8());
        MessEditModeModel model(f().campaign, true);
        std::optional<Error> error;
        QVERIFY(model.importLocalFile(pageFolder() + QStringLiteral("/links.html"),
                                      [&error](bool, const Error& answered) { error = answered; }));
        QVERIFY(QTest::qWaitFor([&] { return error.has_value(); }, 30000));
        QVERIFY2(!*error, qPrintable(error->description()));
        const QString html = stored();
        QVERIFY2(!html.contains(QLatin1String("file:")), qPrintable(html));
        // The addresses are taken from the link rows recorded for the content, not searched for in
        // the markup, so the comparison is with the exact string.
        QStringList addresses;
        for (const QVariantMap& row :
             f().campaign->repository()->linksWhereContentID(f().campaign->sendAhtmlContent()->ID().toString()))
            addresses.append(row.value(QStringLiteral("URL")).toString());
        for (const QString& link : links)
            QVERIFY2(addresses.contains(link), qPrintable(link + QStringLiteral(" not in ") + addresses.join(u' ')));
        // The links check tells a link that names no page of the web.
        LinkTester tester;
        // Starts at 0 so that the expected -1 can come only from the tester's answer.
        int status = 0;
        tester.test(QUrl(QStringLiteral("offers.html"), QUrl::TolerantMode),
                    [&status](int answered) { status = answered; });
        QTRY_COMPARE_WITH_TIMEOUT(status, -1, 30000);
    }

    void theCodeEditorsSaveStoresNoScript()
    {
        const QString written = QStringLiteral("<html><head>%1</head><body>%2</body></html>")
                                    .arg(QLatin1String(kScriptedHead), QLatin1String(kScriptedBody));
        // Same page as in cleaningLeavesOutWhatWouldRun(), but through the save, which has to
        // clean by itself since no import comes before it.
        QVERIFY(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), written,
                                                           *f().campaign->sendAhtmlContent(), nullptr));
        const QString html = stored();
        expectNothingRuns(html);
        // The links are those of the stored text: the script address is no link.
        QStringList addresses;
        for (const QVariantMap& row :
             f().campaign->repository()->linksWhereContentID(f().campaign->sendAhtmlContent()->ID().toString()))
            addresses.append(row.value(QStringLiteral("URL")).toString());
        // Checked before the loop below, which would pass on an empty list.
        QVERIFY2(addresses.contains(QStringLiteral("https://shop.example/")), qPrintable(addresses.join(u' ')));
        for (const QString& address : std::as_const(addresses))
            QVERIFY2(!address.contains(QLatin1String("javascript"), Qt::CaseInsensitive), qPrintable(address));
    }
};

// The test needs an application object for its widgets and web pages, which this macro creates;
// the moc file has to follow because the class is declared here.
QTEST_MAIN(HtmlImportTest)
#include "tst_HtmlImport.moc"
