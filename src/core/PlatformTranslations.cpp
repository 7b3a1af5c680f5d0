/*
 * Puts Qt's own texts into one language by loading a qtbase catalogue into a translator that is a
 * child of the application. The translator is found again by its object name, so a later call
 * replaces it instead of adding a second one.
 */
#include "PlatformTranslations.h"

#include "Log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace PlatformTranslations {

QString catalogueFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool install(QCoreApplication* application, const QString& language)
{
    if (!application)
        return false;
    // One translator for the application's life, owned by it.
    static const QString Name = QStringLiteral("tarvonelPlatformTranslator");
    auto* translator = application->findChild<QTranslator*>(Name, Qt::FindDirectChildrenOnly);
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // Tested after the old translator is gone, so that a change from French to English brings the
    // English texts back. "en_GB" also matches the prefix.
    if (language.isEmpty() || language.startsWith(QLatin1String("en")))
        return false;
    translator = new QTranslator(application);
    translator->setObjectName(Name);
    const QString catalogue = QStringLiteral("qtbase_") + language;
    if (!translator->load(catalogue, catalogueFolder())) {
        QV_LOG_WARN("Qt's texts stay in English: no %1.qm in %2", catalogue, catalogueFolder());
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace PlatformTranslations
