#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (the file dialogs' "Look in", "File name", the line editors' menus…)
// in the interface's language: Qt's translation catalogue of that language, loaded into
// the application. English needs none.
namespace PlatformTranslations {

// Loads and installs the catalogue of the language ("fr", "en") into the application;
// false when there is none to load (English, or the catalogue is not installed), which
// leaves Qt's texts in English. A second call replaces the first one's catalogue.
bool install(QCoreApplication* application, const QString& language);

// The folder Qt's catalogues are read from.
QString catalogueFolder();

} // namespace PlatformTranslations
