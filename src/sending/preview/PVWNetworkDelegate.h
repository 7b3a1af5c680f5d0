#pragma once

#include "PVWCaptureType.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// What the inbox-preview client tells of each request; every callback runs on the main
// thread. One success and one failure per step.
class PVWNetworkDelegate
{
public:
    virtual ~PVWNetworkDelegate() = default;

    virtual void PVWdidProvideToken(const QString& /*token*/) {}
    virtual void PVWdidFailProvidingToken() {}
    virtual void PVWdidProvideAccountID(const QString& /*accountId*/) {}
    virtual void PVWdidFailProvidingAccountID() {}
    virtual void PVWdidRetrieveCaptureTypes(const QList<PVWCaptureType>& /*types*/) {}
    virtual void PVWdidFailRetrievingCaptureTypes() {}
    virtual void PVWdidRetrieveFolder(const QString& /*folderId*/) {}
    virtual void PVWdidFailRetrieveFolder() {}
    virtual void PVWdidCreateFolder(const QString& /*folderId*/) {}
    virtual void PVWdidFailCreatingFolder() {}
    virtual void PVWdidListTests(const QJsonArray& /*tests*/) {}
    virtual void PVWdidFailListingTests() {}
    virtual void PVWdidcreateTest(const QString& /*testId*/) {}
    virtual void PVWdidFailCreatingTest() {}
    virtual void PVWdidcreateVersion(const QString& /*versionId*/, const QString& /*generatedId*/, int /*creditsCount*/)
    {
    }
    virtual void PVWdidFailCreatingVersion() {}
    virtual void PVWdidCheckVersionWithResultingArray(const QJsonArray& /*captures*/) {}
    virtual void PVWdidFailCheckingVersion() {}
};
