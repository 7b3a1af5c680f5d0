#include "DataMD5.h"

#include "Log.h"

#include <openssl/evp.h>

namespace DataMD5 {

QString MD5(const QByteArray& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()), digest, &length, EVP_md5(), nullptr) != 1) {
        QV_LOG_ERROR("MD5 digest failed");
        return {};
    }
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex());
}

} // namespace DataMD5
