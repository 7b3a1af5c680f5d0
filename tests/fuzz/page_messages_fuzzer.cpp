// Fuzz target of what the web pages send the application, without a web engine: the
// input's text as the detail of a change call, as the result of a page function, and
// the detail as the page's message to the code editor (an edit of its text) and to
// the builder (a module dropped). A detail read is one JSON value, which reads the same
// once written back; an edit that applies keeps the text around it and gives the
// length the page announced, one that does not leaves the text alone.
#include "campaignmanager/TarvonelModule.h"
#include "ui/web/PageMessages.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

QString written(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

void codeEdit(const QJsonObject& edit)
{
    for (const QString& before : {QString(), QStringLiteral("<p>caf\u00e9</p>\n<b>x</b>\n")}) {
        QString text = before;
        const bool applied = PageMessages::applyCodeEdit(text, edit);
        if (!applied) {
            check(text == before);
            continue;
        }
        const qint64 at = edit.value(QStringLiteral("at")).toInteger();
        const qint64 removed = edit.value(QStringLiteral("removed")).toInteger();
        const QString inserted = edit.value(QStringLiteral("text")).toString();
        check(text.size() == edit.value(QStringLiteral("length")).toInteger());
        check(text.first(at) == before.first(at));
        check(QStringView(text).sliced(at, inserted.size()) == inserted);
        check(QStringView(text).sliced(at + inserted.size()) == QStringView(before).sliced(at + removed));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QJsonValue detail = PageMessages::changeDetail(text);
    if (!detail.isUndefined())
        check(PageMessages::changeDetail(written(detail)) == detail);
    const QJsonObject message = detail.toObject();
    codeEdit(message);
    const TarvonelModule dropped(message.value(QStringLiteral("drop")).toString());
    (void)dropped.isValidModule();
    (void)dropped.isSocial();

    const PageMessages::Answer answer = PageMessages::callAnswer(text);
    check(answer.answered ? answer.error.isNull() : answer.value.isUndefined());
    if (answer.answered)
        codeEdit(answer.value.toObject());
    return 0;
}
