#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// One entry of a blacklist (Unsubscriber, Complaint) or of the bounce list (Bounce): a
// map from column name to value, written whole under its "ID". Entries are deleted
// softly ("Deleted" 1) and revived by a later write of the same address.
//
// An entry that is an address holds its two parts; one that is not (a bare domain)
// holds the whole text in "LocalPart" and empty text in "Domain".
class BlacklistEntry
{
public:
    virtual ~BlacklistEntry();

    QVariantMap& dictionary() { return m_values; }
    const QVariantMap& dictionary() const { return m_values; }
    QVariant objectForKeyedSubscript(const QString& key) const { return m_values.value(key); }
    void setObject(const QVariant& value, const QString& forKeyedSubscript)
    {
        m_values.insert(forKeyedSubscript, value);
    }
    QVariant valueForUndefinedKey(const QString& key) const { return objectForKeyedSubscript(key); }

    // The joined entry text (EmailAddress): empty text when both parts are empty.
    QString email() const;
    bool isDeleted() const { return m_values.value(QStringLiteral("Deleted")).toBool(); }

    bool newObj = false;
    bool updateObj = false;
    // The address was typed, or the entry brought back by an import: its save stamps
    // the feedback date (other changes, a removal, keep the stored one).
    bool addressChanged = false;

protected:
    // A new entry: fresh "ID", "CreationDate" now, "Deleted" false, the other columns
    // NULL; newObj set.
    explicit BlacklistEntry(const QStringList& columns);
    explicit BlacklistEntry(const QVariantMap& row)
        : m_values(row)
    {
    }

    // The column and parameter part of the insert over the columns.
    static QString queryValuesOf(const QStringList& columns);

private:
    QVariantMap m_values;
};

class BlacklistUnsubscriberEntity : public BlacklistEntry
{
public:
    BlacklistUnsubscriberEntity();
    explicit BlacklistUnsubscriberEntity(const QVariantMap& row)
        : BlacklistEntry(row)
    {
    }
    static const QStringList& columns();
    static QString queryValues() { return queryValuesOf(columns()); }
};

class BlacklistComplaintEntity : public BlacklistEntry
{
public:
    BlacklistComplaintEntity();
    explicit BlacklistComplaintEntity(const QVariantMap& row)
        : BlacklistEntry(row)
    {
    }
    static const QStringList& columns() { return BlacklistUnsubscriberEntity::columns(); }
    static QString queryValues() { return queryValuesOf(columns()); }
};

// A bounce; "Kind" is the kind reported by the service (NULL for one added by hand).
class BounceListBounceEntity : public BlacklistEntry
{
public:
    BounceListBounceEntity();
    explicit BounceListBounceEntity(const QVariantMap& row)
        : BlacklistEntry(row)
    {
    }
    static const QStringList& columns();
    static QString queryValues() { return queryValuesOf(columns()); }

    // The caption of the kind: the text of its key for 1 to 18, a null text for 19 to
    // 24 (kinds without caption), the empty text for any other value or none.
    QString getKind() const;
};
