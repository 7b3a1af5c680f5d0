/*
 * Adapts one shared recipient record to the interface of the automatic correction. The address
 * parts and the state are read from the record on each call and no copy is kept here, so a change
 * made to the record elsewhere shows at once.
 */
#include "RecipientCorrectionSource.h"

#include "campaigns/BaseRecipientObject.h"

namespace {

const QString& localPartKey()
{
    static const QString key = QStringLiteral("LocalPart");
    return key;
}

const QString& domainKey()
{
    static const QString key = QStringLiteral("Domain");
    return key;
}

const QString& stateKey()
{
    static const QString key = QStringLiteral("State");
    return key;
}

} // namespace

RecipientCorrectionSource::RecipientCorrectionSource(std::shared_ptr<BaseRecipientObject> recipient)
    : m_recipient(std::move(recipient))
{
}

QString RecipientCorrectionSource::email() const
{
    return m_recipient->email();
}

QString RecipientCorrectionSource::localPart() const
{
    return m_recipient->objectForKeyedSubscript(localPartKey()).toString();
}

QString RecipientCorrectionSource::domain() const
{
    return m_recipient->objectForKeyedSubscript(domainKey()).toString();
}

bool RecipientCorrectionSource::isCorrectable() const
{
    // A record without a state converts to 0, which is not correctable.
    const int state = m_recipient->objectForKeyedSubscript(stateKey()).toInt();
    return state == 6 || state == 7;
}

void RecipientCorrectionSource::correct(const QString& localPart, const QString& domain)
{
    m_recipient->setObject(localPart, localPartKey());
    m_recipient->setObject(domain, domainKey());
    // With state 0, isCorrectable() turns false once the record has been corrected.
    m_recipient->setObject(qint64(0), stateKey());
    m_recipient->setUpdate(true);
}
