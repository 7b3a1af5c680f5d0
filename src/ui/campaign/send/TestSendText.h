#pragma once

#include <QString>

// The page's texts, looked up in the strings table.
namespace TestSendText {

QString localized(const char* key);
QString localized(const QString& key);
// The singular key for 0 and 1, the "_plural" key from 2 on.
QString localizedCount(const QString& key, quint64 count);

} // namespace TestSendText
