#pragma once

#include <QString>

#include <array>
#include <optional>

// The add page of the shop connector window, without its views: a shop's display name,
// its address and the connector's key, checked while they are typed. Nothing is stored.
class ShopConnectorForm
{
public:
    enum Field
    {
        Name = 0,
        Address = 1,
        Key = 2,
        FieldCount = 3
    };

    // What a field shows of its check: in error or not, the message (a text key; empty
    // for none) and whether the error waits for a first edit (see TarvonelTextfield).
    struct Check
    {
        bool isError = false;
        QString messageKey;
        std::optional<bool> waitForFirstEdition;
    };

    // Every field empty and clear of errors: the page as it opens.
    void reset();

    // A field's text changed: the field is checked.
    void textDidChange(Field field, const QString& text);
    // Editing of a field ended: the name and the key are checked again, the address is
    // not.
    void textDidEndEditing(Field field, const QString& text);

    const QString& text(Field field) const { return m_texts.at(field); }
    const Check& check(Field field) const { return m_checks.at(field); }
    // No field in error and none empty: the shop may be added.
    bool isAllFieldsValid() const;

    // A shop address: a web address of the pattern links accept, on http or https.
    static bool isShopAddress(const QString& text);
    // A connector key: 16 to 64 letters or digits.
    static bool isConnectorKey(const QString& text);

private:
    std::array<QString, FieldCount> m_texts;
    std::array<Check, FieldCount> m_checks;
};
