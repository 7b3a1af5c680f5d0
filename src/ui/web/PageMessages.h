#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What the web pages send the application, read without the web engine: the page's
// texts come from scripts that run with page content, so nothing here trusts them.
namespace PageMessages {

// The detail of a page's change call: its text read as exactly one JSON value;
// undefined when it is not one (empty, malformed, or several values).
QJsonValue changeDetail(const QString& json);

// The result of a page function called through the bridge, as the bridge's script
// writes it: {"value": …} or {"error": text}.
struct Answer
{
    bool answered = false;
    // Undefined unless answered.
    QJsonValue value = QJsonValue::Undefined;
    QString error;
};
Answer callAnswer(const QString& result);

// An edit of the code editor's page ({"at", "removed", "text", "length"}, in UTF-16
// units of its text with "\n" line ends) applied to the text it was made on. False,
// the text left as it was, when the edit does not fall inside the text or does not
// give the length the page has: the two are out of step.
bool applyCodeEdit(QString& text, const QJsonObject& edit);

} // namespace PageMessages
