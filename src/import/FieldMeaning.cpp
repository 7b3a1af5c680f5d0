/*
 * Matches field captions with column captions by reducing both to a bare spelling and, failing
 * that, to a shared meaning from a fixed English and French word table. Both lookups go through
 * the same reduction, so case, accents and punctuation never decide a match. No state is kept
 * between calls except the word table, built on first use.
 */
#include "FieldMeaning.h"

#include <QHash>

namespace fieldmeaning {

QString comparable(const QString& caption)
{
    // Decomposition splits an accented letter into its base letter and a combining mark, and the
    // mark is neither letter nor number, so "Prénom 1" gives "prenom1". A caption made of
    // punctuation alone gives an empty text.
    QString plain;
    const QString decomposed = caption.normalized(QString::NormalizationForm_D);
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber())
            plain.append(c.toLower());
    }
    return plain;
}

Meaning meaningOf(const QString& caption)
{
    // The words must be written as comparable returns them (lower case, no accent, no space),
    // since the lookup uses that form and another spelling would never match. The whole caption
    // has to equal a word: "Home city" becomes "homecity" and has no meaning.
    static const QHash<QString, Meaning> words = [] {
        const struct
        {
            Meaning meaning;
            const char* words;
        } table[] = {
            {Meaning::Email, "email emails mail courriel adressemail adresseemail emailaddress mailaddress "
                             "adresseelectronique adressecourriel mel"},
            {Meaning::FirstName, "firstname first givenname forename prenom prenoms"},
            {Meaning::LastName, "lastname last surname familyname nom nomdefamille patronyme"},
            {Meaning::Street, "street streetaddress address address1 adresse adresse1 rue voie adressepostale"},
            {Meaning::City, "city town ville commune localite locality"},
            {Meaning::PostalCode, "zip zipcode postcode postalcode cp codepostal cpostal codepost"},
            {Meaning::Country, "country pays nation"},
            {Meaning::Phone, "phone telephone tel phonenumber mobile portable cellphone numerodetelephone gsm"},
            {Meaning::Birthday, "birthday birthdate dateofbirth dob bday anniversaire datedenaissance naissance"},
            {Meaning::JobTitle, "jobtitle title fonction poste titre profession"},
            {Meaning::Organization, "organisation organization company societe entreprise employeur employer"},
        };
        QHash<QString, Meaning> made;
        for (const auto& entry : table) {
            for (const QString& word : QString::fromLatin1(entry.words).split(u' ', Qt::SkipEmptyParts))
                made.insert(word, entry.meaning);
        }
        return made;
    }();
    return words.value(comparable(caption), Meaning::None);
}

QList<int> propose(const QStringList& fieldCaptions, const QMap<int, QString>& columns)
{
    QList<int> chosen(fieldCaptions.size(), -1);
    QList<int> taken;
    // Captions first, so that a field named as a column gets it before a field that only
    // means the same.
    for (qsizetype f = 0; f < fieldCaptions.size(); ++f) {
        const QString wanted = comparable(fieldCaptions.at(f));
        // Empty reductions are skipped, otherwise captions such as "-" and "?" would count as the
        // same name.
        if (wanted.isEmpty())
            continue;
        // Columns are walked by ascending key, so of two columns with the same caption the lower
        // key is taken.
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            if (!taken.contains(it.key()) && comparable(it.value()) == wanted) {
                chosen[f] = it.key();
                taken.append(it.key());
                break;
            }
        }
    }
    for (qsizetype f = 0; f < fieldCaptions.size(); ++f) {
        // A negative value marks a field still without column, so the keys of the columns must not
        // be negative. With fields "City" and "Ville" and one column "Ville", the first pass gives
        // it to "Ville" and "City" stays at -1.
        if (chosen.at(f) >= 0)
            continue;
        const Meaning meaning = meaningOf(fieldCaptions.at(f));
        if (meaning == Meaning::None)
            continue;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            if (!taken.contains(it.key()) && meaningOf(it.value()) == meaning) {
                chosen[f] = it.key();
                taken.append(it.key());
                break;
            }
        }
    }
    return chosen;
}

} // namespace fieldmeaning
