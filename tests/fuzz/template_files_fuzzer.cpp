// Fuzz target of what is read from a template's files once unpacked: the input's text
// as a content file whose link identifiers are renewed when the template is copied,
// as the HTML whose images the template's bookkeeping lists, and as the design
// settings a structure carries. A renewal changes the identifiers and nothing else:
// the text around the tags and every other part of each tag keep their exact text.
#include "campaigns/templates/TemplateImageSources.h"
#include "campaigns/templates/TemplateLinkIds.h"
#include "html/JsonWizardProperties.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

struct Pieces
{
    QStringList between; // the text before each tag, and after the last
    QStringList tags;
};

Pieces pieces(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("\\[\\[([^\\[\\]]+)\\]\\]"));
    Pieces found;
    qsizetype from = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.between.append(text.sliced(from, match.capturedStart(0) - from));
        found.tags.append(match.captured(0));
        from = match.capturedEnd(0);
    }
    found.between.append(text.sliced(from));
    return found;
}

void renewLinks(const QString& text)
{
    QHash<QString, QString> renewed;
    const QString result = TemplateLinkIds::renew(text, renewed);
    const Pieces before = pieces(text);
    const Pieces after = pieces(result);
    check(after.between == before.between);
    check(after.tags.size() == before.tags.size());
    for (qsizetype i = 0; i < before.tags.size(); ++i) {
        if (after.tags[i] == before.tags[i])
            continue;
        // The fresh identifiers are random: with them read back as the old ones, the
        // tag is the one the text had.
        QString restored = after.tags[i];
        for (auto it = renewed.cbegin(); it != renewed.cend(); ++it)
            restored.replace(it.value(), it.key());
        check(restored == before.tags[i]);
    }
    // Renewed again, the same map gives the same text.
    QHash<QString, QString> same = renewed;
    check(TemplateLinkIds::renew(text, same) == result && same == renewed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    renewLinks(text);

    for (const QString& source : TemplateImageSources::imageSources(text)) {
        check(!source.isEmpty() && !source.contains(QLatin1String("?rand=")));
        if (TemplateImageSources::isLocalFile(source))
            (void)TemplateImageSources::localPath(source);
    }

    Error error;
    const std::optional<JsonWizardProperties> properties = JsonWizardProperties::fromJSON(text, &error);
    check(properties.has_value() || !error.isNull());
    return 0;
}
