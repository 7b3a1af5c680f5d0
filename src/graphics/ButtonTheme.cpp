/*
 * Reads and rewrites the XML file of button themes with libxml2. Listing parses leniently, so that
 * a damaged file still yields the themes that can be recovered. Saving and deleting parse
 * strictly, because they write the whole document back and a partly recovered one would lose the
 * rest. The overloads without a path work on themesFilePath(), and each call reads the file again.
 */
#include "ButtonTheme.h"

#include "ColorHex.h"
#include "XmlThemeText.h"
#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"

#include <QDir>
#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

using XmlThemeText::leadingInteger;
using XmlThemeText::nodeText;

struct DocDeleter
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

// The file's bytes; nothing when it cannot be read.
std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QByteArray builtInThemes()
{
    return readFile(QStringLiteral(":/themes/themesButtons.config.xml")).value_or(QByteArray());
}

// Strict parsing: nothing for a text that is not well-formed XML.
Doc parseStrict(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    // Without the recover flag a malformed text gives no document. The silencing flags keep
    // libxml2 from printing, so the reason is fetched from its last error below.
    Doc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                          XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        QV_LOG_ERROR("%1", error && error->message ? QString::fromUtf8(error->message).trimmed()
                                                   : QStringLiteral("button themes do not parse"));
    }
    return doc;
}

// True when the text starts, after blanks and zeros, with Y, y, T, t or a digit 1 to 9.
bool booleanText(const QString& text)
{
    for (const QChar c : text) {
        // Zeros, signs and blanks only postpone the decision: "010" is decided by its 1 and is
        // true, "no" by its n and is false, "000" runs out and is false.
        if (c.isSpace() || c == u'0' || c == u'+' || c == u'-')
            continue;
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return false;
}

xmlNode* firstElementChild(const xmlNode* node, const char* name = nullptr)
{
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && (!name || xmlStrcmp(child->name, xml(name)) == 0))
            return child;
    }
    return nullptr;
}

// Child elements may come in any order, and the last of a repeated one counts. A missing
// identifier stays 0, but a missing colour rejects the theme.
std::optional<ButtonTheme> themeFromElement(const xmlNode* element)
{
    ButtonTheme theme;
    // These start invalid, so a colour element that is absent is caught after the loop. "color2"
    // lands at index 1: its sixth character '2' minus '1'.
    QColor colours[3];
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const QString name = XmlThemeText::lowerName(child);
        if (name == QLatin1String("name"))
            theme.themeName = nodeText(child);
        else if (name == QLatin1String("id"))
            theme.themeId = qint32(leadingInteger(nodeText(child)));
        else if (name == QLatin1String("deletable"))
            theme.deletable = booleanText(nodeText(child));
        else if (name == QLatin1String("color1") || name == QLatin1String("color2") || name == QLatin1String("color3"))
            colours[name[5].unicode() - u'1'] = ColorHex::colorWithHex(nodeText(child).trimmed());
    }
    for (const QColor& colour : colours) {
        if (!colour.isValid()) {
            QV_LOG_ERROR("Button theme <%1>(%2) left out: a colour is missing or unreadable", theme.themeName,
                         theme.themeId);
            return std::nullopt;
        }
    }
    theme.colorsArray = {colours[0], colours[1], colours[2]};
    return theme;
}

bool writeDocument(xmlDoc* doc, const QString& path)
{
    xmlChar* memory = nullptr;
    int size = 0;
    // Format 1 indents the output, which works because the parsers dropped the blank nodes. On
    // failure the size is 0, so the array is empty and nothing is written.
    xmlDocDumpFormatMemoryEnc(doc, &memory, &size, "UTF-8", 1);
    const QByteArray bytes(reinterpret_cast<const char*>(memory), size);
    xmlFree(memory);
    QString error;
    if (bytes.isEmpty() || !AtomicFile::write(path, bytes, &error)) {
        QV_LOG_ERROR("Error: Writing button themes failed %1", error);
        return false;
    }
    return true;
}

} // namespace

QString ButtonTheme::displayName() const
{
    if (deletable)
        return themeName;
    // Theme 3 looks up ButtonTheme_BuiltInName_3. A text equal to its key counts as no
    // translation, and the file's name is shown.
    const QString key = QStringLiteral("ButtonTheme_BuiltInName_%1").arg(themeId);
    const QString translated = Strings::text(key);
    return translated == key ? themeName : translated;
}

QString ButtonTheme::themesFilePath()
{
    // An empty folder must not yield a path: a bare file name would point into the current
    // directory.
    const QString folder = SettingsManager::buttonThemesFolderPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("ButtonThemes.xml"));
}

QList<ButtonTheme> ButtonTheme::allButtonThemes()
{
    return allButtonThemes(themesFilePath());
}

QList<ButtonTheme> ButtonTheme::allButtonThemes(const QString& filePath)
{
    const QByteArray bytes = readFile(filePath).value_or(QByteArray());
    // An empty file falls back to the built-in set too. A file with content does not, even when no
    // theme can be read from it; the list is then empty.
    const QByteArray text = bytes.isEmpty() ? builtInThemes() : bytes;
    QList<ButtonTheme> themes;
    Doc doc(xmlReadMemory(text.constData(), int(text.size()), nullptr, "UTF-8",
                          XML_PARSE_RECOVER | XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING));
    if (!doc)
        return themes;
    for (xmlNode* element : XmlThemeText::select(doc.get(), "//ThemeButton")) {
        if (auto theme = themeFromElement(element))
            themes.append(*theme);
    }
    return themes;
}

ButtonTheme::SaveResult ButtonTheme::saveTheme()
{
    return saveTheme(themesFilePath());
}

ButtonTheme::SaveResult ButtonTheme::saveTheme(const QString& filePath)
{
    const auto bytes = readFile(filePath);
    // Only a failed read starts from the built-in themes; an existing file that is empty or
    // malformed gives no root and SaveUnparsable.
    Doc doc = parseStrict(bytes ? *bytes : builtInThemes());
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return SaveUnparsable;
    // One above the largest identifier, so that themes out of order never share one.
    qint64 largest = 0;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (const xmlNode* id = firstElementChild(child, "Id"))
            largest = std::max(largest, leadingInteger(nodeText(id)));
    }
    // Identifiers 1, 7 and 3 give 8; a file without identifiers gives 1, as the search starts from
    // 0.
    const qint32 newId = qint32(largest + 1);
    xmlNode* element = xmlNewChild(root, nullptr, xml("ThemeButton"), nullptr);
    const auto addText = [element](const char* name, const QString& text) {
        // xmlNewTextChild escapes characters such as & and <, which xmlNewChild would expect
        // already escaped, so a theme's name can hold them.
        xmlNewTextChild(element, nullptr, xml(name), xml(text.toUtf8().constData()));
    };
    // The identifier has to be the first child: deleteTheme reads it from the first element,
    // whatever that element is called.
    addText("Id", QString::number(newId));
    addText("Name", themeName);
    addText("Deletable", QStringLiteral("true"));
    for (int i = 0; i < 3; ++i) {
        // Missing colours become invalid ones, which hexColor writes as #000000, so that the saved
        // theme still has three readable colours.
        const QColor colour = i < colorsArray.size() ? colorsArray[i] : QColor();
        addText(QStringLiteral("Color%1").arg(i + 1).toLatin1().constData(), ColorHex::hexColor(colour));
    }
    if (!writeDocument(doc.get(), filePath))
        return SaveNotWritten;
    // Set after the write succeeded, so a failed save leaves this object as it was.
    themeId = newId;
    deletable = true;
    return Saved;
}

ButtonTheme::DeleteResult ButtonTheme::deleteTheme() const
{
    return deleteTheme(themesFilePath());
}

ButtonTheme::DeleteResult ButtonTheme::deleteTheme(const QString& filePath) const
{
    const auto bytes = readFile(filePath);
    Doc doc = bytes ? parseStrict(*bytes) : nullptr;
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return DeleteUnparsable;
    xmlNode* match = nullptr;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (const xmlNode* id = firstElementChild(child); id && leadingInteger(nodeText(id)) == themeId)
            match = child;
    }
    if (!match) {
        QV_LOG_ERROR("Error: The button theme has not been found in the file");
        return DeleteNotFound;
    }
    // xmlFreeNode does not detach the node; without unlinking first, the tree would keep pointers
    // to freed memory and the dump would follow them.
    xmlUnlinkNode(match);
    xmlFreeNode(match);
    return writeDocument(doc.get(), filePath) ? Deleted : DeleteNotWritten;
}
