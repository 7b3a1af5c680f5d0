/*
 * Turns a layout code into the pieces of a builder module: its palette entry, its thumbnails and
 * its HTML template, read from resource files named after the code. One table, kTypes, feeds both
 * the palette list and the tooltip lookup, so the two know the same codes. A template is served in
 * steps: the code is checked, the file read, the placeholders swapped for embedded images and the
 * texts localized. The identifier list and its counter work apart from this, on whatever markup
 * the caller passes.
 */
#include "TarvonelModule.h"

#include "BuilderDefaultTexts.h"

#include <QFile>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

// What follows the code picks the file: "1col-T" gives "1col-T.html" for the template,
// "1col-T.png" for the normal thumbnail and "1col-T-a.png" for the highlighted one.
const QString kModules = QStringLiteral(":/builder/modules/");

// Code and tooltip key, in palette order.
const std::array<std::pair<const char*, const char*>, 19> kTypes{{
    {"1col-T", "UcCampHtml_1colT"},
    {"1col-CFI", "UcCampHtml_1colCFI"},
    {"1col-I", "UcCampHtml_1colI"},
    {"1col-TLFI", "UcCampHtml_1colTLFI"},
    {"1col-TRFI", "UcCampHtml_1colTRFI"},
    {"2col-T", "UcCampHtml_2colT"},
    {"2col-I+T", "UcCampHtml_2colIT"},
    {"2col-IT", "UcCampHtml_2colIT2"},
    {"2col-TI", "UcCampHtml_2colTI"},
    {"2col-25-T", "UcCampHtml_2col25T"},
    {"2col-25-I+T", "UcCampHtml_2col25IT"},
    {"2col-75-T", "UcCampHtml_2col75T"},
    {"2col-75-I+T", "UcCampHtml_2col75IT"},
    {"2col-TLFI", "UcCampHtml_2colTLFI"},
    {"3col-T", "UcCampHtml_3colT"},
    {"3col-I+T", "UcCampHtml_3colIT"},
    {"4col-T", "UcCampHtml_4colT"},
    {"2col-TS", "UcCampHtml_2colTS"},
    {"1col-S", "UcCampHtml_S"},
}};

// Placeholder and network file name, in replacement order.
const std::array<std::pair<const char*, const char*>, 12> kNetworks{{
    {"KLVR_SOC_FACEBOOK", "facebook"},
    {"KLVR_SOC_TWITTER", "twitter"},
    {"KLVR_SOC_GOOGLE", "google"},
    {"KLVR_SOC_LINKEDIN", "linkedin"},
    {"KLVR_SOC_VIADEO", "viadeo"},
    {"KLVR_SOC_NETVIBES", "netvibes"},
    {"KLVR_SOC_MAIL", "mailto"},
    {"KLVR_SOC_FEED", "rss"},
    {"KLVR_SOC_YOUTUBE", "youtube"},
    {"KLVR_SOC_FLICKR", "flickr"},
    {"KLVR_SOC_MYSPACE", "myspace"},
    {"KLVR_SOC_PINTEREST", "pinterest"},
}};

// An unreadable file gives an empty array, the same as an empty file: thumbnail() takes that as
// the cue for its fallback, and imageAddress() then makes an address with no data after the comma.
QByteArray readResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The image as a data address: the builder's page shows the resources of the program
// without reaching outside the document's folder.
QString imageAddress(const QString& path, const char* type)
{
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) +
           QString::fromLatin1(readResource(path).toBase64());
}

// An empty title is sorted out first, as it would otherwise ask for a file named by the suffix
// alone.
QByteArray thumbnail(const QString& title, const QString& suffix, const QString& fallback)
{
    const QByteArray own = title.isEmpty() ? QByteArray() : readResource(kModules + title + suffix);
    return own.isEmpty() ? readResource(kModules + fallback) : own;
}

} // namespace

QList<TarvonelModule> TarvonelModule::getModuleCollection()
{
    QList<TarvonelModule> modules;
    for (const auto& [code, key] : kTypes)
        modules.append(TarvonelModule(QString::fromLatin1(code), QString::fromLatin1(key)));
    return modules;
}

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid.
const QHash<QString, QString>& TarvonelModule::tooltipKeysForModuleTitle()
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> table;
        for (const auto& [code, key] : kTypes)
            table.insert(QString::fromLatin1(code), QString::fromLatin1(key));
        return table;
    }();
    return keys;
}

TarvonelModule::TarvonelModule(const QString& name)
    : TarvonelModule(name, tooltipKeysForModuleTitle().value(name))
{
}

TarvonelModule::TarvonelModule(const QString& name, const QString& tooltipKey)
    : m_title(name)
    , m_tooltipKey(tooltipKey)
{
}

bool TarvonelModule::isValidModule() const
{
    // A code is one plain resource name: no path reaches another resource.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9+_-]+$"));
    // The pattern is tested first: a title such as "../x" holds "." and "/", fails it and is not
    // looked up as a path.
    return plain.match(m_title).hasMatch() && QFile::exists(kModules + m_title + QStringLiteral(".html"));
}

bool TarvonelModule::isSocial() const
{
    // Case matters: of the codes in kTypes, "2col-TS" and "1col-S" qualify.
    return m_title.contains(u'S');
}

QByteArray TarvonelModule::vignette() const
{
    return thumbnail(m_title, QStringLiteral(".png"), QStringLiteral("ModuleTriColonnes.png"));
}

QByteArray TarvonelModule::vignette_on() const
{
    return thumbnail(m_title, QStringLiteral("-a.png"), QStringLiteral("ModuleTriColonnes_on.png"));
}

std::optional<QString> TarvonelModule::templateHtml() const
{
    if (!isValidModule())
        return std::nullopt;
    QFile file(kModules + m_title + QStringLiteral(".html"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return BuilderDefaultTexts::localized(changeSpecials(QString::fromUtf8(file.readAll())));
}

QString TarvonelModule::changeSpecials(const QString& text)
{
    // The thirteen images are read and encoded at the first call only; later calls reuse the
    // finished addresses.
    static const QList<std::pair<QString, QString>> replacements = [] {
        QList<std::pair<QString, QString>> list;
        for (const auto& [placeholder, network] : kNetworks)
            list.append({QString::fromLatin1(placeholder),
                         imageAddress(QStringLiteral(":/builder/social/%1Color.png").arg(QLatin1String(network)),
                                      "image/png")});
        list.append({QStringLiteral("KLVR_IMG_PLACEHOLDER"),
                     imageAddress(QStringLiteral(":/builder/defaultImage.jpg"), "image/jpeg")});
        return list;
    }();
    QString result = text;
    // The order of the pairs does not change the result: no placeholder is contained in another,
    // and the inserted addresses hold no underscore, so a later pass cannot match inside them.
    for (const auto& [placeholder, address] : replacements)
        result.replace(placeholder, address);
    return result;
}

const QStringList& TarvonelModule::identifiedClasses()
{
    static const QStringList classes{
        QStringLiteral("colone"),        QStringLiteral("contenuModule"),      QStringLiteral("editContenu"),
        QStringLiteral("img_float"),     QStringLiteral("editImage"),          QStringLiteral("editBouton"),
        QStringLiteral("social_mod"),    QStringLiteral("editSocial"),         QStringLiteral("contenu"),
        QStringLiteral("table_x1"),      QStringLiteral("table_x2"),           QStringLiteral("table_x2_25"),
        QStringLiteral("table_x2_75"),   QStringLiteral("table_x3"),           QStringLiteral("table_x4"),
        QStringLiteral("table_niveau2"), QStringLiteral("img_table_x1_float"), QStringLiteral("img_table_x2_float"),
        QStringLiteral("img_table_x1"),  QStringLiteral("img_table_x2"),       QStringLiteral("img_table_x3")};
    return classes;
}

// Counts class names, not elements: one element with the classes "colone editContenu" and another
// with "contenu" need 2 + 1 = 3 identifiers.
int TarvonelModule::identifiersNeeded(const QString& html)
{
    static const QRegularExpression classAttribute(QStringLiteral("\\bclass\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                                   QRegularExpression::CaseInsensitiveOption);
    int needed = 0;
    for (auto it = classAttribute.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A group that took no part in the match is null, which tells a single-quoted value from a
        // double-quoted one.
        const QString value = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
        const QStringList tokens = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Whole names are compared, so "contenuModule" does not count as "contenu", and a name
        // repeated within one attribute counts once.
        for (const QString& name : identifiedClasses())
            needed += tokens.contains(name) ? 1 : 0;
    }
    return needed;
}
