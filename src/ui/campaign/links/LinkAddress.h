#pragma once

#include "session/AccountSettings.h"

#include <QString>

struct LinkPopinContext;

// Addresses the link popins preview.
namespace LinkAddress {

// The address with every merge tag left out.
QString withoutMergeTags(const QString& address);
// "http://" put in front of an address without a scheme.
QString withScheme(const QString& address);
// The tracking domain the service's pages are previewed under: the send's own, else
// the account's (its test domain for a test send), with a scheme.
QString previewDomain(const LinkPopinContext& context, const AccountSettings::LinkDefaults& defaults);
// Opens a previewed page in the browser when it is a web page (http or https); false
// (logged) otherwise or when the browser did not take it.
bool openPreview(const QString& address);

} // namespace LinkAddress
