/*
 * Keeps the text and the latest check of each field, replacing both at every change, so that the
 * form's validity can be read at any time without checking again.
 */
#include "ShopConnectorForm.h"

#include "core/Functions.h"

namespace {

const QString Mandatory = QStringLiteral("UcPrestaShopPopin_Mandatory");

// An empty key means no error. An error caused by an empty field is marked as waiting for a first
// edit; a wrong format is not.
ShopConnectorForm::Check checked(const QString& errorKey, bool empty)
{
    ShopConnectorForm::Check check;
    check.isError = !errorKey.isEmpty();
    check.messageKey = errorKey;
    check.waitForFirstEdition = empty;
    return check;
}

} // namespace

void ShopConnectorForm::reset()
{
    m_texts = {};
    m_checks = {};
}

bool ShopConnectorForm::isShopAddress(const QString& text)
{
    const bool web = text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return web && Functions::validateURL_1(text);
}

bool ShopConnectorForm::isConnectorKey(const QString& text)
{
    if (text.size() < 16 || text.size() > 64)
        return false;
    for (const QChar c : text) {
        // The ASCII bound is needed because isLetterOrNumber also accepts accented letters and the
        // digits of other scripts.
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

void ShopConnectorForm::textDidChange(Field field, const QString& text)
{
    if (field < 0 || field >= FieldCount)
        return;
    m_texts.at(field) = text;
    const bool empty = text.isEmpty();
    QString error;
    if (empty)
        error = Mandatory;
    else if (field == Address && !isShopAddress(text))
        error = QStringLiteral("VmPrestaShopPopin_ValidUrlSyntax");
    else if (field == Key && !isConnectorKey(text))
        error = QStringLiteral("UcPrestaShopPopin_KeyFormat");
    m_checks.at(field) = checked(error, empty);
}

void ShopConnectorForm::textDidEndEditing(Field field, const QString& text)
{
    if (field == Name || field == Key)
        textDidChange(field, text);
}

bool ShopConnectorForm::isAllFieldsValid() const
{
    // Both tests are needed: after a reset no field is in error, though all are empty.
    for (int field = 0; field < FieldCount; ++field) {
        if (m_checks.at(field).isError || m_texts.at(field).isEmpty())
            return false;
    }
    return true;
}
