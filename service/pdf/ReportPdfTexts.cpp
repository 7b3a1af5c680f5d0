/*
 * Supplies the wording of a report PDF, in French or English, from one choice made when the object
 * is built. The constructor gets a number style for the language and derives the French flag from
 * it, so words, dates and figures follow the same choice. English labels double as lookup keys
 * into a fixed table, while figures go to NumberText with the stored style.
 */
#include "ReportPdfTexts.h"

#include <QHash>
#include <QLocale>

namespace {

// Built once, on the first call, and only read afterwards. A key has to match the label given to
// text() character for character, otherwise the page shows the English label.
const QHash<QString, QString>& frenchTexts()
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("Campaign report"), QStringLiteral("Rapport de campagne")},
        {QStringLiteral("Campaign:"), QStringLiteral("Campagne\u00A0:")},
        {QStringLiteral("Figures"), QStringLiteral("Chiffres")},
        {QStringLiteral("Figure"), QStringLiteral("Indicateur")},
        {QStringLiteral("Count"), QStringLiteral("Nombre")},
        {QStringLiteral("Rate"), QStringLiteral("Taux")},
        {QStringLiteral("Recipients"), QStringLiteral("Destinataires")},
        {QStringLiteral("Opens"), QStringLiteral("Ouvertures")},
        {QStringLiteral("Clicks"), QStringLiteral("Clics")},
        {QStringLiteral("Clicks per open (reactivity)"), QStringLiteral("Clics par ouverture (réactivité)")},
        {QStringLiteral("Bounces"), QStringLiteral("Erreurs")},
        {QStringLiteral("Unsubscriptions and complaints"), QStringLiteral("Désinscriptions et plaintes")},
        {QStringLiteral("Reading time"), QStringLiteral("Temps de lecture")},
        {QStringLiteral("Glanced at"), QStringLiteral("Survolé")},
        {QStringLiteral("Read"), QStringLiteral("Lu")},
        {QStringLiteral("Read in depth"), QStringLiteral("Lu en détail")},
        {QStringLiteral("Sharing"), QStringLiteral("Partages")},
        {QStringLiteral("Shared on Facebook"), QStringLiteral("Partagé sur Facebook")},
        {QStringLiteral("Shared on Twitter"), QStringLiteral("Partagé sur Twitter")},
        {QStringLiteral("Shared on Google+"), QStringLiteral("Partagé sur Google+")},
        {QStringLiteral("Technology"), QStringLiteral("Technologies")},
        {QStringLiteral("Devices"), QStringLiteral("Appareils")},
        {QStringLiteral("Computer"), QStringLiteral("Ordinateur")},
        {QStringLiteral("Mobile"), QStringLiteral("Mobile")},
        {QStringLiteral("Operating systems"), QStringLiteral("Systèmes d’exploitation")},
        {QStringLiteral("Mail software"), QStringLiteral("Logiciels de messagerie")},
        {QStringLiteral("Mail application"), QStringLiteral("Logiciel de messagerie")},
        {QStringLiteral("Webmail"), QStringLiteral("Webmail")},
        {QStringLiteral("Other figures"), QStringLiteral("Autres chiffres")},
    };
    return texts;
}

} // namespace

ReportPdfTexts::ReportPdfTexts(const QString& language)
    : m_numbers(NumberStyle::forLanguage(language))
{
    // Set here rather than in the initialiser list: m_french is declared before m_numbers, so
    // there it would read a style not yet built.
    m_french = m_numbers == NumberStyle::forLanguage(u"fr");
}

QString ReportPdfTexts::text(const char* english) const
{
    const QString label = QString::fromUtf8(english);
    return m_french ? frenchTexts().value(label, label) : label;
}

QString ReportPdfTexts::period(const QString& start, const QString& end) const
{
    // Both values go in through one arg() call, so a "%2" inside the start text is not taken for
    // the second placeholder.
    if (m_french)
        return QStringLiteral("<b>Période\u00A0:</b> du %1 au %2").arg(start, end);
    return QStringLiteral("<b>Period:</b> from %1 to %2").arg(start, end);
}

QString ReportPdfTexts::date(const QDateTime& utc) const
{
    const QLocale locale =
        m_french ? QLocale(QLocale::French, QLocale::France) : QLocale(QLocale::English, QLocale::UnitedStates);
    // Converted before formatting because the quoted 'UTC' is plain text: 16:53 at UTC+1 is
    // written 15:53 UTC.
    return locale.toString(utc.toUTC(), QStringLiteral("d MMMM yyyy, HH:mm 'UTC'"));
}

QString ReportPdfTexts::count(qint64 value) const
{
    return NumberText::count(value, m_numbers);
}

QString ReportPdfTexts::rate(double percent) const
{
    return NumberText::percentOf(percent, m_numbers);
}
