#pragma once

#include <QValidator>
#include <QVariant>

#include <optional>

// The key-by-key input filter of numeric and hexadecimal fields: an edit is refused as a
// whole (the field keeps its text as it was before the keystroke or paste) when it would
// leave a character outside the allowed set, a text longer than the maximum length or an
// integer value above the maximum value. A limit of 0 means no limit; no set means any
// character.
class PartialFormatter : public QValidator
{
    Q_OBJECT

public:
    explicit PartialFormatter(QObject* parent = nullptr);

    // Digits, no limits (callers then set theirs).
    static PartialFormatter* partialFormatterForIntegerValue(QObject* parent = nullptr);
    // Hexadecimal digits of either case, at most 6.
    static PartialFormatter* partialFormatterForHexValue(QObject* parent = nullptr);

    // The allowed UTF-16 units; none allows any.
    std::optional<QString> filterCharacterSet() const { return m_filterCharacterSet; }
    void setAcceptableCharacterSet(const std::optional<QString>& characters) { m_filterCharacterSet = characters; }
    qint32 maxLength() const { return m_maxLength; }
    void setMaximumLength(qint32 length) { m_maxLength = length; }
    qint32 maxValue() const { return m_maxValue; }
    void setMaximumValue(qint32 value) { m_maxValue = value; }

    // The edit check, on the whole proposed text.
    bool isPartialStringValid(const QString& text) const;
    // The object itself when it is a string, otherwise none.
    static std::optional<QString> stringForObjectValue(const QVariant& object);
    // Stores the text in `object` when there is one; always succeeds.
    static bool getObjectValue(QVariant* object, const QString& text);

    // The integer a text starts with: blanks, an optional sign, then digits (0 without
    // digits), kept within the 32-bit range.
    static qint32 leadingIntegerValue(const QString& text);

    State validate(QString& input, int& position) const override;

private:
    std::optional<QString> m_filterCharacterSet;
    qint32 m_maxLength = 0;
    qint32 m_maxValue = 0;
};
