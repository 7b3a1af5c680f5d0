#pragma once

#include "ListContactEntity.h"
#include "ListEntities.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <QByteArrayView>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class ListRepository;

// The contact filter engine: a criterion tests one contact field (or the e-mail
// address) with one operator of the field type's family:
//   text (Type 0, and the e-mail target, emailTarget()): 1 equals, 2 differs,
//     3 begins with, 4 contains, 5 ends with, after Unicode lower-casing of both sides;
//   number (1) and date (2): 1 =, 2 ≠, 3 >, 4 ≥, 5 <, 6 ≤, 7 between (bounds included);
//     numbers by their integer part (a side that is no number makes the test false),
//     dates as instants (a text without a date reads as 1970-01-01 00:00 UTC);
//   boolean (3): 1 equals, 2 differs, as texts.
// Kind 1 selects every contact, any Kind but 0 and 1 none. A criterion that has no first
// operand, a field type or operator outside its family leaves its input whole. A
// criterion on a field the list does not have selects nobody: it never widens a filter
// to the whole list, and the callers refuse such a filter (unknownTargets) rather than
// send to or count a selection it would not make.
//
// A filter combines its criteria in order: the first, and each one joined by OR, adds
// the contacts of the whole list it selects; each one joined by AND keeps, of the result
// so far, those it selects (A OR B AND C is (A OR B) AND C).
class ContactFilter
{
public:
    using ContactSet = QSet<const ListContactEntity*>;
    using Fields = QList<std::shared_ptr<ListContactFieldEntity>>;
    using Criteria = QList<std::shared_ptr<ListFilterCriterionEntity>>;

    // One criterion read once: operands converted, operator and value reading chosen.
    // Dates are read once per distinct text. Used by one thread at a time.
    class Compiled
    {
    public:
        enum class Outcome
        {
            Test,
            All,
            None,
            UnknownTarget // selects nobody
        };
        Outcome outcome() const { return m_outcome; }
        // The column tested (a field ID), or empty for the e-mail address.
        const QString& column() const { return m_column; }
        bool isOr() const { return m_isOr; }
        // Whether a value passes the test (null for a missing value).
        bool test(const QString& value) const;
        // The same on UTF-8 text (null for a missing value): plain ASCII texts and
        // whole numbers are read in place, anything else as test() reads it.
        bool testUtf8(QByteArrayView value) const;
        bool matches(const ListContactEntity& contact) const;

    private:
        friend class ContactFilter;
        enum class Family
        {
            Text,
            Number,
            Date,
            Boolean
        };
        double dateOf(const QString& text) const;

        Outcome m_outcome = Outcome::All;
        bool m_isOr = false;
        Family m_family = Family::Text;
        int m_operation = 0;
        QString m_column;
        QString m_textOperand;
        std::optional<qint64> m_number1;
        std::optional<qint64> m_number2;
        double m_date1 = 0;
        double m_date2 = 0;
        mutable QHash<QString, double> m_dates;
        bool m_asciiOperand = false;
        std::string m_lowerOperand; // the text operand in ASCII lower case, when it is ASCII
        mutable std::string m_scratch;
    };

    static Compiled compile(const ListFilterCriterionEntity& criterion, const Fields& fields);

    // The target the criterion editor writes for the e-mail address: the caption of the
    // interface language, as the stored filters hold it.
    static QString emailTarget();
    // Whether a criterion's target is the e-mail address: the caption, or the strings
    // table's key that earlier builds of the editor stored in its place.
    static bool isEmailTarget(const QString& target);
    // The targets of field criteria (Kind 0) that are neither a field of the list nor the
    // e-mail address, in criterion order; empty when the filter knows all it tests.
    static QStringList unknownTargets(const Criteria& criteria, const Fields& fields);

    // One criterion on a set: the set itself when the criterion leaves it whole,
    // otherwise the contacts of it that satisfy it.
    static ContactSet applyCriterion(const ListFilterCriterionEntity& criterion, const ContactSet& set,
                                     const Fields& fields);
    // The contacts of the list that the filter selects, in list order; none when
    // `cancel` became true on the way.
    static std::optional<QList<const ListContactEntity*>> filterContacts(
        const Criteria& criteria, const QList<std::shared_ptr<ListContactEntity>>& contacts, const Fields& fields,
        const std::atomic<bool>* cancel = nullptr);
    // The number of contacts of a list's database that the filter selects, reading only
    // the columns the criteria test; none when cancelled or when the read failed.
    static std::optional<qint64> countContacts(ListRepository& repository, const Criteria& criteria,
                                               const Fields& fields, const std::atomic<bool>* cancel = nullptr);

    // Reading of values and operands, shared by the filter and its editor.
    static std::optional<qint64> numberValue(const QString& text);
    // Seconds since 1970 UTC of the last date found in the text; 0 when there is none.
    static double dateValue(const QString& text);
};
