// The libraries depend one way: every #include "..." under src/, and every library an
// area links, is checked against the layer table (docs/layers.txt).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The table: each area's layer, and the allowed includes between areas of one layer.
struct LayerTable
{
    QHash<QString, int> layerOf;
    QSet<QPair<QString, QString>> uses;
    QStringList errors;

    static LayerTable parse(const QString& text)
    {
        LayerTable table;
        int layer = 0;
        const QStringList lines = text.split(u'\n');
        for (qsizetype number = 0; number < lines.size(); ++number) {
            const QString line = lines.at(number).section(u'#', 0, 0).simplified();
            if (line.isEmpty())
                continue;
            const QStringList words = line.split(u' ');
            if (words.size() == 3 && words.at(1) == u"uses") {
                table.uses.insert({words.at(0), words.at(2)});
                continue;
            }
            for (const QString& area : words) {
                if (table.layerOf.contains(area))
                    table.errors.append(QStringLiteral("line %1: %2 is listed twice").arg(number + 1).arg(area));
                table.layerOf.insert(area, layer);
            }
            ++layer;
        }
        for (const auto& [user, used] : table.uses) {
            if (table.layerOf.value(user, -1) != table.layerOf.value(used, -2))
                table.errors.append(QStringLiteral("\"%1 uses %2\": only areas of one layer need a uses line")
                                        .arg(user, used));
        }
        return table;
    }

    bool allows(const QString& from, const QString& to) const
    {
        const int fromLayer = layerOf.value(from);
        const int toLayer = layerOf.value(to);
        return toLayer < fromLayer || (toLayer == fromLayer && uses.contains({from, to}));
    }
};

// The area of a path relative to src/: its first folder, or "ui/<screen>" below ui/.
QString areaOf(const QString& relativePath)
{
    const QStringList parts = relativePath.split(u'/');
    if (parts.size() < 2)
        return QString();
    if (parts.first() == u"ui")
        return parts.size() > 2 ? QStringLiteral("ui/") + parts.at(1) : QString();
    return parts.first();
}

// The area a library target names ("tarvonel_ui_shell" is ui/shell).
QString areaOfTarget(const QString& suffix)
{
    return suffix.startsWith(u"ui_") ? QStringLiteral("ui/") + suffix.mid(3) : suffix;
}

// One line per include, and per library linked in an area's CMakeLists.txt, that the
// table does not allow, and per area missing from it.
QStringList violations(const QString& sourceRoot, const LayerTable& table)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    static const QRegularExpression library(QStringLiteral(R"re(\btarvonel_([a-z0-9_]+))re"));
    const QDir root(sourceRoot);
    QStringList found;
    QSet<QString> unknownAreas;
    QDirIterator files(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("CMakeLists.txt")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        const QString from = areaOf(relative);
        if (from.isEmpty())
            continue;
        if (!table.layerOf.contains(from)) {
            unknownAreas.insert(from);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found.append(QStringLiteral("%1: unreadable").arg(relative));
            continue;
        }
        QTextStream stream(&file);
        const bool cmake = QFileInfo(path).fileName() == u"CMakeLists.txt";
        int number = 0;
        while (!stream.atEnd()) {
            const QString line = stream.readLine();
            ++number;
            if (cmake) {
                // Names that are no area of the table (the helpers' own) are not links.
                for (const QRegularExpressionMatch& link : library.globalMatch(line.section(u'#', 0, 0))) {
                    const QString to = areaOfTarget(link.captured(1));
                    if (to != from && table.layerOf.contains(to) && !table.allows(from, to))
                        found.append(QStringLiteral("%1:%2: %3 links %4").arg(relative).arg(number).arg(from, link.captured(0)));
                }
                continue;
            }
            const QRegularExpressionMatch match = include.match(line);
            if (!match.hasMatch())
                continue;
            const QString name = match.captured(1);
            // Next to the including file first, then from src/, as the compiler looks.
            QString target;
            if (const QFileInfo local(QFileInfo(path).dir(), name); local.exists())
                target = root.relativeFilePath(QDir::cleanPath(local.absoluteFilePath()));
            else if (root.exists(name))
                target = QDir::cleanPath(name);
            else
                continue; // a system header or a generated one
            const QString to = areaOf(target);
            if (to.isEmpty() || to == from)
                continue;
            if (!table.layerOf.contains(to))
                unknownAreas.insert(to);
            else if (!table.allows(from, to))
                found.append(QStringLiteral("%1:%2: %3 includes \"%4\" of %5").arg(relative).arg(number).arg(from, name, to));
        }
    }
    for (const QString& area : unknownAreas)
        found.append(QStringLiteral("%1 is not in the layer table").arg(area));
    found.sort();
    return found;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(Layers, EveryIncludeAndLinkUnderSrcFollowsTheLayerTable)
{
    const QString text = readText(QStringLiteral(TARVONEL_LAYER_TABLE));
    ASSERT_FALSE(text.isEmpty());
    const LayerTable table = LayerTable::parse(text);
    EXPECT_EQ(table.errors, QStringList());
    const QStringList found = violations(QStringLiteral(TARVONEL_SOURCE_DIR), table);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layers, TheCheckFindsIncludesAndLinksThatGoUpOrSideways)
{
    const LayerTable table = LayerTable::parse(QStringLiteral("# bottom\ncore\nstorage html  # two\napi\n"
                                                              "ui/kit\nui/home ui/lists\n"
                                                              "html uses storage\n"));
    ASSERT_EQ(table.errors, QStringList());
    QTemporaryDir src;
    ASSERT_TRUE(src.isValid());
    const QString root = src.path();
    writeFile(root + "/core/Log.h", "#pragma once\n#include \"storage/Queue.h\"\n#include <QString>\n");
    writeFile(root + "/storage/Queue.h", "#include \"core/Log.h\"\n#include \"Local.h\"\n#include \"html/Tag.h\"\n");
    writeFile(root + "/storage/Local.h", "");
    writeFile(root + "/html/Tag.h", "#include \"storage/Queue.h\"\n#include \"moc_Tag.cpp\"\n");
    writeFile(root + "/api/Client.cpp", "  #  include \"sub/Detail.h\"\n#include \"ui/kit/Button.h\"\n");
    writeFile(root + "/api/sub/Detail.h", "#include \"../Client.h\"\n");
    writeFile(root + "/api/Client.h", "");
    writeFile(root + "/ui/kit/Button.h", "#include \"api/Client.h\"\n");
    writeFile(root + "/ui/home/Home.cpp", "#include \"ui/lists/Lists.h\"\n#include \"shop/Shop.h\"\n");
    writeFile(root + "/ui/lists/Lists.h", "#include \"ui/kit/Button.h\"\n");
    writeFile(root + "/shop/Shop.h", "");
    writeFile(root + "/storage/CMakeLists.txt", "# tarvonel_api would be wrong\n"
                                                "tarvonel_add_library(storage LINK tarvonel_core tarvonel_html\n"
                                                "  tarvonel_api Qt6::Core)\nqt_add_resources(tarvonel_storage x)\n");
    writeFile(root + "/ui/home/CMakeLists.txt", "tarvonel_add_library(ui_home LINK tarvonel_ui_kit tarvonel_api)\n");

    EXPECT_EQ(violations(root, table), (QStringList{
                                           "api/Client.cpp:2: api includes \"ui/kit/Button.h\" of ui/kit",
                                           "core/Log.h:2: core includes \"storage/Queue.h\" of storage",
                                           "shop is not in the layer table",
                                           "storage/CMakeLists.txt:2: storage links tarvonel_html",
                                           "storage/CMakeLists.txt:3: storage links tarvonel_api",
                                           "storage/Queue.h:3: storage includes \"html/Tag.h\" of html",
                                           "ui/home/Home.cpp:1: ui/home includes \"ui/lists/Lists.h\" of ui/lists",
                                       }));
}

TEST(Layers, ATableThatContradictsItselfIsReported)
{
    const LayerTable table = LayerTable::parse(QStringLiteral("core\napi core\nui/kit\nui/kit uses core\n"));
    EXPECT_EQ(table.errors, (QStringList{"line 2: core is listed twice",
                                         "\"ui/kit uses core\": only areas of one layer need a uses line"}));
}
