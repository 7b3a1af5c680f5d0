#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

struct EventsText;

// The reader's operating-system family, as the activity statistics store it.
namespace OperatingSystemGroupEnum {
enum : int
{
    WINDOWS = 0,
    MACOS = 1,
    LINUX = 2,
    ANDROID = 3,
    IOS = 4,
    WINDOWS_PHONE = 5,
    BLACKBERRY = 6,
    OTHERS = 7
};
}

// The reader's mail-software family.
namespace BrowserGroupEnum {
enum : int
{
    OUTLOOK = 0,
    APPLE_MAIL = 1,
    THUNDERBIRD = 2,
    GMAIL = 3,
    OUTLOOK_COM = 4,
    YAHOO_MAIL = 5,
    HORDE = 6,
    AOL_WEBMAIL = 7,
    ORANGE = 8,
    LAPOSTE = 9,
    SFR = 10,
    OTHERS_WEBMAIL = 98,
    OTHERS = 99,
};
}

// The code of both families when the event names nothing.
inline constexpr int TechnologyNotGiven = 100;

// One event of a change file: a tracking event of a campaign or a change of a list or
// blacklist entry. The texts are not copied out of the change file: a record keeps
// the file's text alive and points into it, and its accessors decode on demand. A
// text field the line did not give is null; one given empty is empty.
class EventsObject
{
public:
    EventsObject();
    ~EventsObject();
    EventsObject(const EventsObject&);
    EventsObject(EventsObject&&) noexcept;
    EventsObject& operator=(const EventsObject&);
    EventsObject& operator=(EventsObject&&) noexcept;

    // The text fields, one per known key of the change file.
    enum class Field : int
    {
        ID,
        TrackingID,
        Recipient,
        RecipientEmail,
        IP,
        Country,
        Region,
        City,
        Postcode,
        OperatingSystem,
        Language,
        Browser,
        Application,
        Send_ID,
        KindInfo,
        Email,
        Count
    };

    QString text(Field field) const;
    bool has(Field field) const;
    // The field's UTF-8 bytes inside the change file, without decoding (empty when the
    // line lacks it: has() tells). Valid while the record or a copy of it lives.
    QByteArrayView utf8(Field field) const;

    QString ID() const { return text(Field::ID); }
    QString TrackingID() const { return text(Field::TrackingID); }
    QString Recipient() const { return text(Field::Recipient); }
    QString RecipientEmail() const { return text(Field::RecipientEmail); }
    QString IP() const { return text(Field::IP); }
    QString Country() const { return text(Field::Country); }
    QString Region() const { return text(Field::Region); }
    QString City() const { return text(Field::City); }
    QString Postcode() const { return text(Field::Postcode); }
    QString OperatingSystem() const { return text(Field::OperatingSystem); }
    QString Language() const { return text(Field::Language); }
    QString Browser() const { return text(Field::Browser); }
    QString Application() const { return text(Field::Application); }
    QString Send_ID() const { return text(Field::Send_ID); }
    QString KindInfo() const { return text(Field::KindInfo); }
    QString Email() const { return text(Field::Email); }

    // UTC; invalid when the line gave no date that reads.
    QDateTime Date() const;
    std::optional<qint64> dateMSecsSinceEpoch() const { return m_date; }
    // The activity kind after translation of the service's code.
    std::optional<qint64> Kind() const { return m_kind; }
    std::optional<double> Latitude() const { return m_latitude; }
    std::optional<double> Longitude() const { return m_longitude; }
    std::optional<double> Duration() const { return m_duration; }
    // 0 insert, 1 delete, 2 update; none for any other word.
    std::optional<int> Action() const { return m_action; }

    // Every pair of the line, keys lower-cased; a key given twice keeps its last value.
    QVariantMap eventValues() const;
    // One entry of eventValues (the key in lower case); null when the line lacks it.
    QString eventValue(QStringView lowerKey) const;

    // OperatingSystemGroupEnum code, TechnologyNotGiven without a system; computed once.
    int getOperatingSystemEnum() const;
    // BrowserGroupEnum code, TechnologyNotGiven without a browser; computed once.
    int getSoftwareOrBrowserEnum() const;

    // "city#@#region#@#country" naming the reader's place; a part the event lacks is
    // left empty.
    QString placeText() const;

    // Entries of the shared classification caches (tests watch their bound).
    static qsizetype operatingSystemCacheSize();
    static qsizetype softwareOrBrowserCacheSize();
    static constexpr qsizetype CacheLimit = 1000;

private:
    friend class EventsParser;

    // A value's place in the text; a length of Unset marks a key the line lacks.
    struct Span
    {
        static constexpr quint32 Unset = 0xFFFFFFFFu;
        quint32 offset = 0;
        quint32 length = Unset;
    };

    // Calls onPair(key, value) for each pair of the event's line, as UTF-8 bytes.
    template <typename OnPair> void forEachPair(OnPair&& onPair) const;

    QString decode(const Span& span) const;

    std::shared_ptr<const EventsText> m_text;
    std::array<Span, int(Field::Count)> m_fields{};
    quint32 m_lineOffset = 0; // where the line's first key begins
    std::optional<qint64> m_date;
    std::optional<qint64> m_kind;
    std::optional<double> m_latitude;
    std::optional<double> m_longitude;
    std::optional<double> m_duration;
    std::optional<int> m_action;
    mutable int m_operatingSystem = -1;
    mutable int m_softwareOrBrowser = -1;
};

using EventsList = QList<EventsObject>;
