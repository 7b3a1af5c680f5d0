#include "APIHeaders.h"

#include "core/LogSecrets.h"
#include "core/UserDefaults.h"
#include "core/VersionOSX.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace APIHeaders {
namespace {

// Letters with accents lose them; any other character outside ASCII is dropped.
QByteArray plainAscii(const QString& text)
{
    QByteArray ascii;
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            ascii.append(static_cast<char>(c.unicode()));
    }
    return ascii;
}

} // namespace

QString apiCredential()
{
    return UserDefaults::value(CredentialKey, QStringLiteral("quillomer7")).toString();
}

QByteArray authorization()
{
    const QString credential = apiCredential();
    const QByteArray encoded = QStringLiteral("%1:%1").arg(credential).toUtf8().toBase64();
    LogSecrets::add(credential);
    LogSecrets::add(QString::fromLatin1(encoded));
    return QByteArrayLiteral("Basic ") + encoded;
}

QByteArray acceptLanguage(const QStringList& languages)
{
    QStringList entries;
    for (qsizetype i = 0; i < languages.size() && i < 6; ++i) {
        const double quality = 1.0 - 0.1 * static_cast<double>(i);
        entries.append(QStringLiteral("%1;q=%2").arg(languages.at(i), QString::number(quality, 'g', 1)));
    }
    return entries.join(QStringLiteral(", ")).toUtf8();
}

QByteArray userAgent()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return plainAscii(
        QStringLiteral("%1/%2 (%3)").arg(name, QCoreApplication::applicationVersion(), VersionOSX::versionName()));
}

QStringList preferredLanguages()
{
    return QLocale::system().uiLanguages();
}

} // namespace APIHeaders
