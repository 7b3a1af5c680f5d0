/*
 * Builds the text of the editor page by replacing placeholder names in a template with script
 * literals, file addresses and generated statements. pageTemplate gives the text to fill,
 * fieldsFor the merge fields, which reach fill through its inputs. The functions on fields share
 * one rule: index 0 is the e-mail field, and the others keep their index in the list, so the
 * entries of datatags, tags and captions match one another. Nothing is kept between calls.
 */
#include "EditionPage.h"

#include "core/Strings.h"
#include "html/HTMLutilsStyles.h"
#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace EditionPage {

namespace {

const QString kEmail = QStringLiteral("Email");

// A file address with every character that could end an attribute or a string escaped.
QString fileAddress(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// The result already carries its quotes, so the template must not put any round a placeholder
// filled from here.
QString text(const char* key)
{
    return jsonLiteral(Strings::text(QString::fromLatin1(key)));
}

QString imagePath(const Inputs& inputs, const char* name)
{
    return QDir(inputs.imagesFolder).filePath(QString::fromLatin1(name));
}

// Gives a whole assignment, such as buttIconPaths = ["/i/a.png","/i/b.png"]; whose entries are
// plain paths, while the image helper in fill gives file addresses.
QString pathList(const char* variable, const Inputs& inputs, std::initializer_list<const char*> names)
{
    QStringList paths;
    for (const char* name : names)
        paths.append(jsonLiteral(imagePath(inputs, name)));
    return QString::fromLatin1(variable) + QStringLiteral(" = [") + paths.join(u',') + QStringLiteral("];");
}

// A field without a caption counts as an empty one rather than being skipped, which keeps the
// later fields at their index.
QString caption(const FieldMergeTag& field)
{
    return field.caption().value_or(QString());
}

} // namespace

QList<FieldMergeTag> fieldsFor(bool modeling, const QList<std::pair<QString, QString>>& recipientFields)
{
    QList<FieldMergeTag> fields;
    // The length is that of the caption "Email", 5 characters, as the loop below takes it from
    // each recipient caption.
    fields.append(FieldMergeTag(QJsonObject{
        {QStringLiteral("Caption"), kEmail}, {QStringLiteral("ID"), kEmail}, {QStringLiteral("Length"), 5}}));
    if (modeling)
        return fields;
    for (const auto& [id, caption] : recipientFields)
        fields.append(FieldMergeTag(QJsonObject{{QStringLiteral("Caption"), caption},
                                                {QStringLiteral("ID"), id},
                                                {QStringLiteral("Length"), int(caption.size())}}));
    return fields;
}

QStringList captions(const QList<FieldMergeTag>& fields)
{
    QStringList shown;
    for (const FieldMergeTag& field : fields)
        shown.append(caption(field));
    return shown;
}

QString dataTagStatements(const QList<FieldMergeTag>& fields)
{
    QString statements = QStringLiteral("datatags[0]=[0, 'Email', 'Email', 5];");
    // Starts at 1 because entry 0 is the constant above, which is there even for an empty list. A
    // field at index 1 with ID "f1" and caption "City" gives datatags[1]=[1,"f1","City",4]; where
    // 4 is the size of the caption itself, without the quotes and escapes of its literal.
    for (qsizetype n = 1; n < fields.size(); ++n)
        statements += QStringLiteral("datatags[%1]=[%1,%2,%3,%4];")
                          .arg(n)
                          .arg(jsonLiteral(fields[n].ID().value_or(QString())), jsonLiteral(caption(fields[n])))
                          .arg(caption(fields[n]).size());
    return statements;
}

QString tagStatements(const QList<FieldMergeTag>& fields)
{
    QString statements = QStringLiteral("tags[0]=    [0, 'Email', 'Email'];");
    for (qsizetype n = 1; n < fields.size(); ++n) {
        const QString shown = jsonLiteral(caption(fields[n]));
        // Both places of %2 are filled by the last arg, so a percent sign in a caption is not
        // taken for a marker. "City" at index 2 gives tags[2]=[2,"City","City"];
        statements += QStringLiteral("tags[%1]=[%1,%2,%2];").arg(n).arg(shown);
    }
    return statements;
}

int fieldListWidth(const QList<FieldMergeTag>& fields)
{
    qreal widest = FontManager::styledText(kEmail, 240).size().width();
    for (qsizetype n = 1; n < fields.size(); ++n)
        widest = std::max(widest, FontManager::styledText(caption(fields[n]), 240).size().width());
    // The fraction is dropped before the margin is added: a widest caption of 62.7 gives 15 + 62 =
    // 77.
    return 15 + int(std::floor(widest));
}

QString jsonLiteral(const QString& text)
{
    // QJsonDocument takes only an array or an object at its root, so the text travels as the
    // single element of an array.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts off the array's two brackets and keeps the quotes. The replacements must come after the
    // serialising: done before it, their backslashes would be doubled and the script would read
    // the escape as plain text.
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // "</script>" and "<!--" inside a script element, and the two line ends older
    // script engines refuse inside strings.
    literal.replace(u'<', QStringLiteral("\\u003c"));
    literal.replace(u'>', QStringLiteral("\\u003e"));
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

QString pageTemplate()
{
    QFile file(QStringLiteral(":/edition/edition.html"));
    // An empty result stands for a failed opening as well as for an empty resource, and fill then
    // returns an empty page.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString fill(QString page, const Inputs& inputs)
{
    const auto image = [&](const char* name) { return jsonLiteral(fileAddress(imagePath(inputs, name))); };
    QStringList sizes;
    // Each entry is the size, a slash and its style value; the entries are later joined with
    // semicolons, the form CKEditor reads its size list in.
    for (int size : HTMLutils::sizesArray())
        sizes.append(QString::number(size) + u'/' + HTMLutils::valForInt(size));
    // The support folder is joined without a separator, which is why it must end with "/". The
    // slash after "ckeditor" is added inside the literal, so that the page can append file names
    // to it.
    const QList<std::pair<const char*, QString>> values{
        {"SRC_CK_PATH", jsonLiteral(fileAddress(inputs.supportFolder + QStringLiteral("ckeditor")) + u'/')},
        {"SRC_JQ_PATH",
         jsonLiteral(fileAddress(inputs.supportFolder + QStringLiteral("ckeditor/jquery/jquery.min.js")))},
        {"KLVR_IMG_PLACEHOLDER", image("defaultImage.jpg")},
        {"KLVR_IMG_BIRD", image("bird.gif")},
        {"KLVR_IMG_POUCE", image("pouce.gif")},
        {"ISMODELING", jsonLiteral(inputs.modeling ? QStringLiteral("1") : QStringLiteral("0"))},
        {"CKEDITOR_LANGUAGE", text("lang")},
        {"dedudi_bt_message", text("HtmlEditor_DefaultTextButton")},
        {"dedudi_bt_fb_message", text("HtmlEditor_DefaultTextFacebookButton")},
        {"dedudi_bt_tw_message", text("HtmlEditor_DefaultTextTwitterButton")},
        {"KLVR_BUTTON_LABEL", text("HtmlEditor_Button")},
        {"KLVR_BUTTON_TITLE", text("HtmlEditor_InsertButton")},
        {"KLVR_PERSO_DATALIST", dataTagStatements(inputs.fields)},
        {"KLVR_PERSO_LIST", tagStatements(inputs.fields)},
        {"KLVR_PERSO_LABEL", jsonLiteral(QStringLiteral("{}"))},
        {"KLVR_PERSO_TITLE", text("HtmlEditor_PersonalizeList")},
        {"KLVR_LINK_TITLE", text("HtmlEditor_InsertHyperlink")},
        {"KLVR_IMAGE_TITLE", text("HtmlEditor_InsertImage")},
        {"KLVR_IMAGE_ICON", jsonLiteral(imagePath(inputs, "ckeditor-camera.png"))},
        {"KLVR_BUTTON_GENERAL", text("HtmlEditor_Normal")},
        {"KLVR_BUTTON_FACEBOOK", text("HtmlEditor_Facebook")},
        {"KLVR_BUTTON_TWITTER", text("HtmlEditor_Twitter")},
        {"KLVR_BUTTON_ICON_PATHS",
         pathList("buttIconPaths", inputs, {"iconButtonEdit.png", "iconButtonLike.png", "iconButtonTweet.png"})},
        {"KLVR_PERSO_PANEL_WIDTH", QStringLiteral("minPanelWidth = %1;").arg(fieldListWidth(inputs.fields))},
        {"KLVR_LINK_ICON_PATHS", pathList("linkIconPaths", inputs, {"click.png", "roundcross.png", "globe.png"})},
        {"KLVR_LINK_CLICK", text("StandardHtmlEditor_SimpleLink")},
        {"KLVR_LINK_UNSUBSCRIBE", text("StandardHtmlEditor_UnsubscribeLink")},
        {"KLVR_LINK_WEBCOPY", text("StandardHtmlEditor_WebCopyLink")},
        {"SRC_CK_FONTS", jsonLiteral(HTMLutils::fontsArray().join(u';'))},
        {"SRC_CK_SIZES", jsonLiteral(sizes.join(u';'))},
    };
    // Each name is replaced wherever it occurs, in the order of the list. A name that is part of a
    // longer one would have to come after it, or the longer one would be broken up.
    for (const auto& [placeholder, value] : values)
        page.replace(QString::fromLatin1(placeholder), value);
    return page;
}

} // namespace EditionPage
