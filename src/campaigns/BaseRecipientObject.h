#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// A recipient held as a map from column name to value: the base columns of the
// recipient tables ("ID", "Index", "State", "LocalPart", "Domain", "ListOrigin",
// "ContactOrigin", "Activity", "Picture", "Send_ID") and one column per recipient
// field, named by the field's ID. A map read from a stored row holds every column,
// SQL NULL as an invalid value.
//
// The flags say what the next save writes: the object goes to Recipient when
// isNewRecipient or update is set, to ExcludeRecipient when isNewExcludedRecipient or
// update is set.
class BaseRecipientObject
{
public:
    // A new recipient: "Domain" and "LocalPart" empty, a fresh "ID" and "State" 0.
    BaseRecipientObject();
    // A recipient over a copy of the map, no entry added.
    explicit BaseRecipientObject(const QVariantMap& dictionary);
    virtual ~BaseRecipientObject();

    // The map itself: changes through it change the recipient.
    QVariantMap& data() { return m_data; }
    const QVariantMap& data() const { return m_data; }

    // The value of a column, or an invalid value when the map has none.
    QVariant objectForKeyedSubscript(const QString& key) const { return m_data.value(key); }
    // An invalid value removes the entry.
    void setObject(const QVariant& value, const QString& forKeyedSubscript);
    // Reading by name of a column the map does not hold gives no value, never a failure.
    QVariant valueForUndefinedKey(const QString& key) const { return objectForKeyedSubscript(key); }

    // The address of "LocalPart" and "Domain", lower-cased and trimmed; the empty text
    // when neither gives anything.
    QString email() const;

    bool update() const { return m_update; }
    void setUpdate(bool update) { m_update = update; }
    bool isNewRecipient() const { return m_isNewRecipient; }
    void setIsNewRecipient(bool isNew) { m_isNewRecipient = isNew; }
    bool isNewExcludedRecipient() const { return m_isNewExcludedRecipient; }
    void setIsNewExcludedRecipient(bool isNew) { m_isNewExcludedRecipient = isNew; }

private:
    QVariantMap m_data;
    bool m_update = false;
    bool m_isNewRecipient = true;
    bool m_isNewExcludedRecipient = true;
};

// A row of table "Recipient".
class CampaignRecipientEntity : public BaseRecipientObject
{
public:
    using BaseRecipientObject::BaseRecipientObject;
};

// A row of table "ExcludeRecipient".
class CampaignExcludeRecipientEntity : public BaseRecipientObject
{
public:
    using BaseRecipientObject::BaseRecipientObject;
};
