#include "TopLevelDomains.h"

#include <libpsl.h>

namespace TopLevelDomains {
namespace {

const psl_ctx_t* suffixes()
{
    static const psl_ctx_t* const context = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return context;
}

} // namespace

bool isDelegated(const QString& label)
{
    if (label.isEmpty() || label.contains(u'.'))
        return false;
    const QByteArray utf8 = label.toUtf8();
    // The list's own rules only: its implicit "*" rule would take any label for one.
    return psl_is_public_suffix2(suffixes(), utf8.constData(), PSL_TYPE_ICANN | PSL_TYPE_NO_STAR_RULE) != 0;
}

QString topLevelLabel(const QString& domain)
{
    const qsizetype dot = domain.lastIndexOf(u'.');
    return dot < 0 ? domain : domain.mid(dot + 1);
}

} // namespace TopLevelDomains
