// Fuzz target of the API client's reading of the service's answers: the input's first
// line is the answer's content type, the rest its body. The body is decoded in the
// charset the type names (or the default one) and read as JSON; a JSON answer gives
// its code, and reads the same again once written back.
#include "api/APIClient.h"
#include "api/APIOperation.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    APIOperation operation;
    operation.finished = true;
    operation.statusCode = 200;
    operation.contentType = lineEnd < 0 ? QByteArray() : input.left(lineEnd);
    operation.body = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    const APIClient::JSON answer = APIClient::responseJSON(operation);
    (void)APIClient::answerCode(answer);
    if (!answer)
        return 0;
    // Written back as UTF-8 JSON, the answer reads as the same value.
    APIOperation again;
    again.finished = true;
    again.statusCode = 200;
    again.contentType = "application/json; charset=utf-8";
    again.body = QJsonDocument(QJsonArray{*answer}).toJson(QJsonDocument::Compact);
    again.body = again.body.mid(1, again.body.size() - 2);
    const APIClient::JSON reread = APIClient::responseJSON(again);
    check(reread.has_value() && *reread == *answer);
    check(APIClient::answerCode(reread) == APIClient::answerCode(answer));
    return 0;
}
