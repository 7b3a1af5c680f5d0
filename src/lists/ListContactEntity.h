#pragma once

#include "ContactValues.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One contact of a list: a map from column name of Contact to value ("ID", "Index",
// "State", "LocalPart", "Domain", "Activity", "Picture", "SubscriptionDate",
// "UnsubscriptionDate", and each contact field's ID), with the display state of the
// contacts grid. A column that is NULL is held as an invalid value under its key; a
// key never stored reads as an invalid value too.
//
// A contact read from the list's table keeps its values in a compact row (the column
// names shared by every contact read with it); a key that is no column of the row, or
// a value of a type the row does not hold, goes to a map beside it. dictionary()
// unfolds both into the map, for the callers that need one.
//
// States: 0 not excluded, 1 duplicate, 2 incorrect syntax, 3 bad domain, any other
// value a plain exclusion.
class ListContactEntity
{
public:
    enum State
    {
        Included = 0,
        Duplicate = 1,
        IncorrectSyntax = 2,
        BadDomain = 3
    };

    // A new contact: a fresh "ID", empty "LocalPart" and "Domain", "State" and
    // "Activity" 0, NULL "Picture", "Index" and both dates; isNewContact set.
    ListContactEntity();
    // A contact read from a row: the map as it is; isNewContact and update not set.
    explicit ListContactEntity(const QVariantMap& dictionary);
    // The same from a compact row (the table's columns held once for all its rows),
    // with the values of types the row does not hold beside it.
    explicit ListContactEntity(ContactValues row, QVariantMap others = {});

    static const QString& kID();
    static const QString& kLocalPart();
    static const QString& kDomain();
    static const QString& kState();

    // The values as a map: changes through it change the contact. The first call
    // unfolds a compact row into the map, which then holds every value: the reads and
    // writes below do not need it.
    QVariantMap& dictionary();
    QVariantMap dictionary() const;
    QVariant objectForKey(const QString& key) const;
    // Stores the value (an invalid one as NULL); `update` is not set.
    void setObject(const QVariant& value, const QString& forKey);
    void removeObjectForKey(const QString& key);
    // Whether the key holds a value, NULL included.
    bool contains(const QString& key) const;
    QStringList allKeys() const;
    qsizetype count() const;

    // For writers that walk every value: the compact row (empty once unfolded) and the
    // values beside it, never under the same key.
    const ContactValues& row() const { return m_row; }
    const QVariantMap& otherValues() const { return m_values; }

    // The joined address of "LocalPart" and "Domain" (EmailAddress); null when both
    // are empty.
    QString email() const;
    // Exactly one "@": the two pieces as they are; otherwise both parts empty.
    void setEmail(const QString& address);
    // The grid's sort key for the column keyForOrder: the address for the e-mail
    // column, the exclusion caption for "KindColumn", otherwise the column's text
    // lower-cased (a NULL or non-text value sorts as its text, empty for NULL).
    QString keyOrder() const;

    bool update = false;
    bool isNewContact = false;
    QString keyForOrder;
    QString keyForSection;
    bool isVisible = true;
    bool stateOpeningButton = true;
    bool isSection = false;
    int countSection = 0;
    QString nameSection = QStringLiteral("");
    void* sectionCell = nullptr; // belongs to the lists screens; never dereferenced here

private:
    ContactValues m_row;
    QVariantMap m_values;
};
