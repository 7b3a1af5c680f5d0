#pragma once

#include <QString>

// A downloaded template's links lose the tags of the service it came from: its
// "Content.html" is rewritten. A failure is logged; the template stays usable.
void cleanDownloadedTemplateLinks(const QString& workFolder);
