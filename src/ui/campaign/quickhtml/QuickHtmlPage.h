#pragma once

#include <QList>
#include <QString>

#include <utility>

// The quick HTML editor's page: the page resource with its placeholders filled in one
// pass, every value a JSON literal (captions, identifiers and paths included), so that
// no field caption can end a script string or the script element.
namespace QuickHtmlPage {

struct Inputs
{
    // The folder the editor archive is unpacked into, ending with "/".
    QString supportFolder;
    // The recipient fields (ID and caption) in their order.
    QList<std::pair<QString, QString>> fields;
    bool readOnly = false;
};

// The page resource's text; empty when it cannot be read.
QString pageTemplate();
QString fill(const QString& page, const Inputs& inputs);

} // namespace QuickHtmlPage
