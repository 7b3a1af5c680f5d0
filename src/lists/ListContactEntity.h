#pragma once

#include "ContactValues.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One contact of a list: its values by column name of Contact ("ID", "Index", "State",
// "LocalPart", "Domain", "Activity", "Picture", "SubscriptionDate",
// "UnsubscriptionDate", and each contact field's ID), with the display state of the
// contacts grid. A column that is NULL is held as an invalid value under its key; a
// key never stored reads as an invalid value too. The values are packed
// (ContactValues): a list of a million contacts holds them once, compactly.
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
    explicit ListContactEntity(ContactValues values);

    static const QString& kID();
    static const QString& kLocalPart();
    static const QString& kDomain();
    static const QString& kState();

    const ContactValues& values() const { return m_values; }
    // A copy of the values, by name.
    QVariantMap toDictionary() const { return m_values.toMap(); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    QVariant objectForKey(const QString& key) const { return m_values.value(key); }
    // Stores the value (an invalid one as NULL); `update` is not set.
    void setObject(const QVariant& value, const QString& forKey) { m_values.insert(forKey, value); }
    void removeObjectForKey(const QString& key) { m_values.remove(key); }
    // setObject of a 64-bit integer under the name held at the slot of values().keys();
    // false, and nothing stored, where that needs setObject.
    bool setLongLongAt(qsizetype slot, qint64 value) { return m_values.setLongLongAt(slot, value); }
    // In name order.
    QStringList allKeys() const;
    qsizetype count() const { return m_values.size(); }

    // The joined address of "LocalPart" and "Domain" (EmailAddress); null when both
    // are empty.
    QString email() const;
    // Exactly one "@": the two pieces as they are; otherwise both parts empty.
    void setEmail(const QString& address);
    // The grid's sort key for the column keyForOrder: the address for the e-mail
    // column, the exclusion caption for "KindColumn", otherwise the column's text
    // lower-cased (a NULL or non-text value sorts as its text, empty for NULL).
    QString keyOrder() const { return keyOrder(keyForOrder); }
    // The same for the column `key`, reading the contact only (a worker's sort).
    QString keyOrder(const QString& key) const;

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
    // Marks of the contacts grid while it moves many contacts at once (never kept).
    bool isLeavingGrid = false;
    bool isListedForRemoval = false;

private:
    ContactValues m_values;
};
