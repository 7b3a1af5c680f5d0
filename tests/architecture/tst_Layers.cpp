// The libraries depend one way: every #include "...", every library an area links and
// every forward declaration of a class under src/ is checked against the layer table
// (docs/layers.txt).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The table: each area's layer, the allowed includes between areas of one layer, the
// areas an area is restricted to ("sits on"), the areas a layer may never reach ("never
// uses") and the known debts that are still reported nowhere.
struct LayerTable
{
    // Counted from 0 at the bottom: an area may use those with a smaller number without any
    // further rule.
    QHash<QString, int> layerOf;
    QHash<QString, QStringList> labels; // "screens" -> the areas of its line
    // Pairs of (user, used) in one direction: "html uses storage" lets html include storage but
    // not storage include html.
    QSet<QPair<QString, QString>> uses;
    // An area with an entry here is judged by this set instead of by its layer, so a lower area
    // that is not in the set is refused too.
    QHash<QString, QSet<QString>> sitsOn;
    // Pairs of (area, banned area). A ban written for a label is spread over the areas of its line
    // by parse, so a lookup needs no labels.
    QSet<QPair<QString, QString>> never;
    QSet<QPair<QString, QString>> debts; // (file relative to src/, area it reaches)
    // Contradictions that parse met, as sorted sentences. Parsing goes on after an error, so one
    // run shows them together and the table is still filled as far as it can be.
    QStringList errors;

    // Reads the table in two steps. The first goes line by line, fills layerOf, labels, uses and
    // debts and sets the other rules aside; the second checks the rules against the finished
    // layers. A rule may therefore stand above the line that lists its areas.
    static LayerTable parse(const QString& text)
    {
        LayerTable table;
        // Grows by one for each line that lists areas. Blank lines, comments and rule lines leave
        // it alone, so they can stand between two layers without moving the areas below them.
        int layer = 0;
        QList<QPair<QString, QStringList>> restrictions;
        QList<QPair<QString, QString>> nevers;
        const QStringList lines = text.split(u'\n');
        for (qsizetype number = 0; number < lines.size(); ++number) {
            // The comment is cut off before the blanks are squeezed, so a line with nothing but a
            // comment becomes empty and "storage html  # two" becomes two clean words.
            const QString line = lines.at(number).section(u'#', 0, 0).simplified();
            if (line.isEmpty())
                continue;
            QStringList words = line.split(u' ');
            const auto fail = [&](const QString& why) {
                table.errors.append(QStringLiteral("line %1: %2").arg(number + 1).arg(why));
            };
            // The word counts are part of the rule's form. A line that matches none of the four
            // forms drops through and is read as a line of areas.
            if (words.size() == 3 && words.at(1) == u"uses") {
                table.uses.insert({words.at(0), words.at(2)});
                continue;
            }
            if (words.size() > 3 && words.at(1) == u"sits" && words.at(2) == u"on") {
                restrictions.append({words.at(0), words.mid(3)});
                continue;
            }
            if (words.size() == 4 && words.at(1) == u"never" && words.at(2) == u"uses") {
                nevers.append({words.at(0), words.at(3)});
                continue;
            }
            if (words.size() == 3 && words.at(0) == u"debt") {
                table.debts.insert({words.at(1), words.at(2)});
                continue;
            }
            QString label;
            if (words.first().endsWith(u':')) {
                // "screens: ui/home ui/lists" gives the label "screens" and leaves two areas,
                // which share one layer like those of a line without a label.
                label = words.takeFirst().chopped(1);
                if (words.isEmpty() || table.labels.contains(label))
                    fail(QStringLiteral("the label %1 names no new layer").arg(label));
                table.labels.insert(label, words);
            }
            for (const QString& area : std::as_const(words)) {
                // A misspelt rule ends up here as if its words were areas. "ui/shop uses" has two
                // words, so it is no uses rule, and the word "uses" gives it away.
                if (area.endsWith(u':') || area == u"uses" || area == u"sits" || area == u"never" || area == u"debt")
                    fail(QStringLiteral("\"%1\" is no area: is the rule misspelt?").arg(area));
                if (table.layerOf.contains(area))
                    fail(QStringLiteral("%1 is listed twice").arg(area));
                // A second listing replaces the first, so after the error the area counts as part
                // of the later layer.
                table.layerOf.insert(area, layer);
            }
            ++layer;
        }
        // The two defaults differ on purpose: with one common default, two areas that are both
        // missing from the table would look like neighbours in one layer and the line would pass.
        for (const auto& [user, used] : table.uses) {
            if (table.layerOf.value(user, -1) != table.layerOf.value(used, -2))
                table.errors.append(
                    QStringLiteral("\"%1 uses %2\": only areas of one layer need a uses line").arg(user, used));
        }
        for (const auto& [area, below] : restrictions) {
            if (!table.layerOf.contains(area))
                table.errors.append(QStringLiteral("\"%1 sits on\": %1 is not in the layer table").arg(area));
            for (const QString& used : below) {
                // Asks the layer order alone, because sitsOn is still being filled here and allows
                // would answer differently depending on which restriction was read first.
                if (!table.layerOf.contains(used) || !table.allowsByLayer(area, used))
                    table.errors.append(QStringLiteral("\"%1 sits on %2\": %2 is not below %1").arg(area, used));
            }
            table.sitsOn.insert(area, QSet<QString>(below.cbegin(), below.cend()));
        }
        // What an area sits on may reach only what the area itself may reach.
        for (auto entry = table.sitsOn.cbegin(); entry != table.sitsOn.cend(); ++entry) {
            // Without this check a restriction could be bypassed through a middle area. If
            // ui/widgets sits on ui/kit alone and ui/kit sits on api, ui/widgets would reach api
            // by way of ui/kit, so api has to be named in its own line as well. This needs sitsOn
            // complete, hence a loop of its own after the one that fills it.
            for (const QString& used : entry.value()) {
                for (auto other = table.layerOf.cbegin(); other != table.layerOf.cend(); ++other) {
                    if (other.key() != entry.key() && !entry.value().contains(other.key()) &&
                        table.allows(used, other.key()))
                        table.errors.append(QStringLiteral("\"%1 sits on %2\": %2 may use %3, which %1 may not")
                                                .arg(entry.key(), used, other.key()));
                }
            }
        }
        for (const auto& [subject, used] : nevers) {
            // The subject is looked up as a label first, then as a single area. If it is neither,
            // the list stays empty, which is reported below and adds no ban.
            const QStringList areas =
                table.labels.value(subject, table.layerOf.contains(subject) ? QStringList{subject} : QStringList());
            if (areas.isEmpty() || !table.layerOf.contains(used))
                table.errors.append(QStringLiteral("\"%1 never uses %2\": names no area").arg(subject, used));
            for (const QString& area : areas)
                table.never.insert({area, used});
        }
        // Hashes and sets are walked in no fixed order, so without sorting the same table could
        // give its errors in a different order on each run and the tests could not compare lists.
        table.errors.sort();
        return table;
    }

    // Answers from the layers and the uses lines alone. An area missing from the table reads as
    // layer 0, so the answer means something only for areas that are listed.
    bool allowsByLayer(const QString& from, const QString& to) const
    {
        const int fromLayer = layerOf.value(from);
        const int toLayer = layerOf.value(to);
        return toLayer < fromLayer || (toLayer == fromLayer && uses.contains({from, to}));
    }

    // The order of the questions is the order of precedence: an area may always use itself, then a
    // ban beats everything else, then a "sits on" list replaces the layer rule, and only an area
    // without such a list is judged by its layer.
    bool allows(const QString& from, const QString& to) const
    {
        if (from == to)
            return true;
        if (never.contains({from, to}))
            return false;
        if (const auto restricted = sitsOn.constFind(from); restricted != sitsOn.cend())
            return restricted->contains(to);
        return allowsByLayer(from, to);
    }
};

// The area of a path relative to src/: its first folder, or "ui/<screen>" below ui/.
QString areaOf(const QString& relativePath)
{
    // "core/Log.h" gives "core" and "ui/home/Home.cpp" gives "ui/home". A file directly in src/ or
    // in ui/ belongs to no area and gives an empty string, which the callers skip.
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
    // Only the prefix is exchanged, so "ui_home" becomes "ui/home" and "storage" stays as it is.
    // The result need not be an area; the caller looks it up in the table.
    return suffix.startsWith(u"ui_") ? QStringLiteral("ui/") + suffix.mid(3) : suffix;
}

// A file that cannot be opened gives the same empty string as an empty file. A caller that must
// tell them apart has to check, as the test of the real table does by refusing an empty text.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// The source's text without comments, string and character literals and preprocessor
// lines; the line breaks stay, so that line numbers hold.
QString codeOnly(const QString& text)
{
    // One pass over the characters. Each branch consumes a whole construct and leaves the index on
    // its last character, because the loop's own step then moves past it.
    QString code;
    code.reserve(text.size());
    const qsizetype size = text.size();
    // True while only blanks have been seen since the last line break. It tells a directive's #
    // from one in the middle of a line.
    bool lineStart = true;
    for (qsizetype at = 0; at < size; ++at) {
        const QChar c = text.at(at);
        const QChar next = at + 1 < size ? text.at(at + 1) : QChar();
        if (c == u'\n') {
            code.append(c);
            lineStart = true;
            continue;
        }
        if (lineStart && c == u'#') { // a directive, with its continued lines
            while (at < size && text.at(at) != u'\n') {
                // A backslash at the end of a line carries the directive on. The break is still
                // written out, or every line after a long macro would get too small a number.
                if (text.at(at) == u'\\' && at + 1 < size && text.at(at + 1) == u'\n') {
                    code.append(u'\n');
                    ++at;
                }
                ++at;
            }
            // Steps back so that the loop arrives at the line break itself, which then goes
            // through the branch above: it is copied and lineStart is set again.
            --at;
            continue;
        }
        if (!c.isSpace())
            lineStart = false;
        if (c == u'/' && next == u'/') {
            while (at + 1 < size && text.at(at + 1) != u'\n')
                ++at;
            continue;
        }
        if (c == u'/' && next == u'*') {
            at += 2;
            while (at + 1 < size && !(text.at(at) == u'*' && text.at(at + 1) == u'/')) {
                if (text.at(at) == u'\n')
                    code.append(u'\n');
                ++at;
            }
            ++at;
            code.append(u' ');
            continue;
        }
        // Has to come before the plain literals, since a raw string may hold quotes and
        // backslashes that mean nothing there. For R"re(a"b)re" the delimiter is "re", so the end
        // looked for is )re" and the inner quote is passed over. With no end found, the rest of
        // the text counts as part of the string.
        if (c == u'"' && at > 0 && text.at(at - 1) == u'R') { // R"delimiter( ... )delimiter"
            const qsizetype open = text.indexOf(u'(', at);
            const QString close = u')' + text.mid(at + 1, open - at - 1) + u'"';
            const qsizetype end = open < 0 ? -1 : text.indexOf(close, open);
            const qsizetype last = end < 0 ? size - 1 : end + close.size() - 1;
            code.append(QString(text.mid(at, last - at + 1).count(u'\n'), u'\n'));
            at = last;
            continue;
        }
        // In 1'000 the quote stands between two digits and opens nothing. Read as a character
        // literal it would swallow the code that follows it.
        const bool digitSeparator =
            c == u'\'' && at > 0 && text.at(at - 1).isLetterOrNumber() && next.isLetterOrNumber();
        if ((c == u'"' || c == u'\'') && !digitSeparator) {
            for (++at; at < size && text.at(at) != c && text.at(at) != u'\n'; ++at) {
                // The character after a backslash is skipped, so the escaped quote in "a\"b" does
                // not end the literal.
                if (text.at(at) == u'\\')
                    ++at;
            }
            code.append(u' ');
            continue;
        }
        code.append(c);
    }
    return code;
}

// The classes a source defines, and the ones it declares ahead, at namespace scope, by
// their names with namespaces ("Routing::Environment").
struct ClassNames
{
    struct Declaration
    {
        QString name;
        // Counted from 1, the line of the word class or struct, for the message.
        int line;
    };
    QStringList defined;
    QList<Declaration> declared;
};

// Works on tokens and a stack of open braces instead of a real parser. Only a class whose
// surrounding braces are all namespaces is noted, which leaves out nested classes, classes local
// to a function, friends, enums and template parameters.
ClassNames classNames(const QString& source)
{
    // A token is a whole word, a "::" or any other single character. "::" is tried before the
    // single characters, so that the ":" before a base class can be told from the "::" inside a
    // name.
    static const QRegularExpression token(QStringLiteral(R"re([A-Za-z_]\w*|::|\S)re"));
    // Tells an export macro from a type: "class TARVONEL_EXPORT Button" names Button, while in
    // "struct Row row" the first word is no macro and the text is passed over as a variable.
    static const QRegularExpression macro(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    struct Token
    {
        QString text;
        int line;
    };
    QList<Token> tokens;
    int line = 1;
    const QStringList lines = codeOnly(source).split(u'\n');
    for (const QString& text : lines) {
        for (const QRegularExpressionMatch& match : token.globalMatch(text))
            tokens.append({match.captured(), line});
        ++line;
    }

    ClassNames names;
    // The open braces: namespaces (by name, empty when anonymous, none for extern "C") and others.
    struct Scope
    {
        bool isNamespace;
        bool isAnonymous;
        QString name;
    };
    QList<Scope> scopes;
    const auto atNamespaceScope = [&scopes] {
        // With no brace open the answer is true, so the top level of a file counts as namespace
        // scope.
        return std::all_of(scopes.cbegin(), scopes.cend(), [](const Scope& scope) { return scope.isNamespace; });
    };
    // The name with its namespaces, or none for a name of an anonymous namespace.
    const auto qualified = [&scopes](const QString& name) {
        QStringList path;
        for (const Scope& scope : scopes) {
            // A class in an anonymous namespace belongs to its own source file. Giving it no name
            // keeps it from being matched with a class of the same name in another area.
            if (scope.isAnonymous)
                return QString();
            if (!scope.name.isEmpty())
                path.append(scope.name);
        }
        path.append(name);
        return path.join(u"::");
    };
    const auto isWord = [&tokens](qsizetype at) {
        const QChar first = tokens.at(at).text.front();
        return first.isLetter() || first == u'_';
    };
    // What the next opening brace will open, if a namespace or extern stood before it. The brace
    // takes it and clears it, so braces that follow count as ordinary ones.
    std::optional<Scope> pending;
    for (qsizetype at = 0; at < tokens.size(); ++at) {
        const QString& word = tokens.at(at).text;
        if (word == u"namespace") {
            QStringList path;
            qsizetype end = at + 1;
            // Collects "A::B" as one scope with one joined name, because it has one brace to close
            // it. "inline" is left out of the name.
            for (; end < tokens.size() && isWord(end); ++end) {
                if (tokens.at(end).text != u"inline")
                    path.append(tokens.at(end).text);
                if (end + 1 < tokens.size() && tokens.at(end + 1).text == u"::")
                    ++end;
            }
            // Without a brace, as in "using namespace A;" or an alias, nothing is opened and no
            // scope is left waiting. Otherwise the index goes back by one so that the main loop
            // meets the brace itself.
            if (end < tokens.size() && tokens.at(end).text == u"{") {
                pending = Scope{true, path.isEmpty(), path.join(u"::")};
                at = end - 1;
            }
            continue;
        }
        // codeOnly has already removed the "C", so the brace follows the word extern directly. The
        // scope has no name and is not anonymous: classes inside keep their plain names.
        if (word == u"extern" && at + 1 < tokens.size() && tokens.at(at + 1).text == u"{") {
            pending = Scope{true, false, QString()};
            continue;
        }
        if (word == u"{") {
            scopes.append(pending.value_or(Scope{false, false, QString()}));
            pending.reset();
            continue;
        }
        if (word == u"}") {
            // Tolerates a closing brace too many, which can arise when both branches of an #if
            // open or close a block, since the directives are gone and both branches remain.
            if (!scopes.isEmpty())
                scopes.removeLast();
            continue;
        }
        if ((word != u"class" && word != u"struct") || !atNamespaceScope())
            continue;
        // "enum class Store;" declares no class, and a friend line grants access without reaching
        // for the other area.
        if (at > 0 && (tokens.at(at - 1).text == u"enum" || tokens.at(at - 1).text == u"friend"))
            continue;
        // class [MACRO] Name [final] followed by ";" (ahead), or "{" or ":" (a definition).
        QStringList words;
        qsizetype end = at + 1;
        for (; end < tokens.size() && isWord(end); ++end) {
            if (tokens.at(end).text != u"final")
                words.append(tokens.at(end).text);
        }
        // One word is the name, two are a macro and the name. Anything else, such as a specialised
        // or unnamed type, is not followed.
        if (end >= tokens.size() || words.isEmpty() || words.size() > 2 ||
            (words.size() == 2 && !macro.match(words.first()).hasMatch()))
            continue;
        // The token after the words decides. In "class Store* store" it is "*" and in "template
        // <class Store>" it is ">", so neither counts as a declaration ahead or as a definition.
        const QString terminator = tokens.at(end).text;
        const QString name = qualified(words.last());
        if (name.isEmpty())
            continue;
        if (terminator == u";")
            names.declared.append({name, tokens.at(at).line});
        else if (terminator == u"{" || terminator == u":")
            names.defined.append(name);
    }
    return names;
}

// One rule broken: where, and towards which area.
struct Violation
{
    QString file;
    // Together with file this is the key a debt is matched by. It is empty for an unreadable file,
    // which has no area it reaches.
    QString to;
    QString text;
};

// Every include, library link and forward declaration under sourceRoot that the table
// does not allow, and every area missing from it; a known debt of the table is left out,
// and a debt that matches nothing is reported as paid.
QStringList violations(const QString& sourceRoot, const LayerTable& table)
{
    // Takes only the quoted form, with blanks allowed around the #. Includes in angle brackets are
    // not checked.
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
    static const QRegularExpression library(QStringLiteral(R"re(\btarvonel_([a-z0-9_]+))re"));
    const QDir root(sourceRoot);
    QList<Violation> found;
    QSet<QString> unknownAreas;
    // A set of areas, because two areas may each define a class of the same name.
    QHash<QString, QSet<QString>> definedIn; // class name -> areas
    struct Ahead
    {
        QString file;
        QString area;
        ClassNames::Declaration declaration;
    };
    // Declarations are kept until the walk is over: the file that defines the class may come later
    // than the one that declares it.
    QList<Ahead> aheads;
    QDirIterator files(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("CMakeLists.txt")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        const QString from = areaOf(relative);
        if (from.isEmpty())
            continue;
        // An area without a layer cannot be judged, so its files are passed over and the area is
        // reported once, however many files it has.
        if (!table.layerOf.contains(from)) {
            unknownAreas.insert(from);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found.append({relative, QString(), QStringLiteral("%1: unreadable").arg(relative)});
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        const bool cmake = QFileInfo(path).fileName() == u"CMakeLists.txt";
        if (!cmake) {
            const ClassNames names = classNames(text);
            for (const QString& name : names.defined)
                definedIn[name].insert(from);
            for (const ClassNames::Declaration& declaration : names.declared)
                aheads.append({relative, from, declaration});
        }
        const QStringList lines = text.split(u'\n');
        for (qsizetype number = 1; number <= lines.size(); ++number) {
            const QString& line = lines.at(number - 1);
            // A build file is searched word by word for library names. "tarvonel_add_library"
            // gives "add_library", which is no area, and the area's own target is allowed because
            // allows accepts an area using itself.
            if (cmake) {
                // Names that are no area of the table (the helpers' own) are not links.
                for (const QRegularExpressionMatch& link : library.globalMatch(line.section(u'#', 0, 0))) {
                    const QString to = areaOfTarget(link.captured(1));
                    if (table.layerOf.contains(to) && !table.allows(from, to))
                        found.append({relative, to,
                                      QStringLiteral("%1:%2: %3 links %4")
                                          .arg(relative)
                                          .arg(number)
                                          .arg(from, link.captured(0))});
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
                found.append(
                    {relative, to,
                     QStringLiteral("%1:%2: %3 includes \"%4\" of %5").arg(relative).arg(number).arg(from, name, to)});
        }
    }
    // A class declared ahead must be one that the declaring area may use.
    for (const Ahead& ahead : std::as_const(aheads)) {
        const QSet<QString> areas = definedIn.value(ahead.declaration.name);
        // No area means the class comes from elsewhere, such as QString, or is defined nowhere in
        // the walked sources. A class that the declaring area defines itself is its own business.
        if (areas.isEmpty() || areas.contains(ahead.area))
            continue;
        QStringList higher;
        for (const QString& area : areas) {
            if (!table.allows(ahead.area, area))
                higher.append(area);
        }
        // The name alone does not say which of several classes is meant. If even one defining area
        // is allowed, the declaration is taken to mean that one.
        if (higher.size() < areas.size())
            continue; // also defined where the area may look
        higher.sort();
        for (const QString& area : std::as_const(higher))
            found.append({ahead.file, area,
                          QStringLiteral("%1:%2: %3 declares class %4 of %5")
                              .arg(ahead.file)
                              .arg(ahead.declaration.line)
                              .arg(ahead.area, ahead.declaration.name, area)});
    }
    QStringList reported;
    QSet<QPair<QString, QString>> owed;
    for (const Violation& violation : std::as_const(found)) {
        // A debt covers every break of that file towards that area, so one line in the table is
        // enough for an include and a declaration together.
        if (table.debts.contains({violation.file, violation.to}))
            owed.insert({violation.file, violation.to});
        else
            reported.append(violation.text);
    }
    // Reporting a paid debt keeps the list honest: a line left behind would quietly excuse the
    // same break if it came back.
    for (const auto& [debtFile, area] : table.debts) {
        if (!owed.contains({debtFile, area}))
            reported.append(QStringLiteral("debt %1 %2 is paid: remove its line").arg(debtFile, area));
    }
    for (const QString& area : unknownAreas)
        reported.append(QStringLiteral("%1 is not in the layer table").arg(area));
    // The order of the folder walk and of the sets is not fixed, and the tests compare the whole
    // list.
    reported.sort();
    return reported;
}

// Creates the folders on the way, so the trees can be written in any order. It returns nothing
// because ASSERT_TRUE needs a void function; a failed assertion leaves this helper, not the test
// that called it.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(Layers, EveryIncludeLinkAndForwardDeclarationUnderSrcFollowsTheLayerTable)
{
    const QString text = readText(QStringLiteral(TARVONEL_LAYER_TABLE));
    // Without a text the table would be empty, and the lines after this would complain about every
    // area instead of the missing table.
    ASSERT_FALSE(text.isEmpty());
    const LayerTable table = LayerTable::parse(text);
    EXPECT_EQ(table.errors, QStringList());
    const QStringList found = violations(QStringLiteral(TARVONEL_SOURCE_DIR), table);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(Layers, TheCheckFindsIncludesAndLinksThatGoUpOrSideways)
{
    // The layers are core 0, storage and html 1, api 2, ui/kit 3, ui/home and ui/lists 4. The uses
    // line opens html to storage only, which lets the tree below check both directions.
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
    // The first include is the allowed sideways one. The second names a file that does not exist
    // in the tree and must be passed over as generated.
    writeFile(root + "/html/Tag.h", "#include \"storage/Queue.h\"\n#include \"moc_Tag.cpp\"\n");
    writeFile(root + "/api/Client.cpp", "  #  include \"sub/Detail.h\"\n#include \"ui/kit/Button.h\"\n");
    writeFile(root + "/api/sub/Detail.h", "#include \"../Client.h\"\n");
    writeFile(root + "/api/Client.h", "");
    writeFile(root + "/ui/kit/Button.h", "#include \"api/Client.h\"\n");
    // The first include goes sideways without a uses line. shop is met twice, as the target of
    // this include and as a folder with a file, and must still be reported once.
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

// The framework's restrictions, the screens' ban and the forward declarations, on a tree
// that breaks each of them once, beside what they allow.
TEST(Layers, TheCheckFindsRestrictedUsesBannedAreasAndForwardDeclarationsGoingUp)
{
    const LayerTable table = LayerTable::parse(QStringLiteral("core\nstorage html\naccount\nlists\n"
                                                              "ui/kit\nui/widgets\nscreens: ui/home ui/lists\n"
                                                              "ui/kit sits on core html\n"
                                                              "ui/widgets sits on core html ui/kit\n"
                                                              "screens never uses storage\n"
                                                              "debt core/Owed.h account\n"
                                                              "debt core/Paid.h account\n"));
    ASSERT_EQ(table.errors, QStringList());
    QTemporaryDir src;
    ASSERT_TRUE(src.isValid());
    const QString root = src.path();
    // Besides the two classes that count, this defines a nested Inner and an anonymous Row,
    // neither of which may be entered as a class of account.
    writeFile(root + "/account/Store.h", "namespace Routing {\nstruct Environment\n{\n};\n}\n"
                                         "class Store final : public QObject\n{\n    class Inner;\n};\n"
                                         "namespace {\nstruct Row {};\n}\n");
    writeFile(root + "/core/Task.h", "#pragma once\n"
                                     "class Store;  // declared ahead, defined in account\n"
                                     "namespace Routing { struct Environment; }\n"
                                     "struct Environment;\n" // another class: defined nowhere
                                     "class QString;\n"
                                     "struct Row;\n" // the account's Row is anonymous
                                     "enum class Store;\n"
                                     "// class Store;\n"
                                     "const char* text = \"class Store;\";\n"
                                     "#define DECLARE class Store;\n"
                                     "void run(class Store* store);\n"
                                     "template <class Store> struct Holder;\n"
                                     "class Task\n{\n    friend class Store;\n    class Store;\n};\n"
                                     "void go()\n{\n    struct Store;\n}\n");
    // Breaks the rule exactly as Task.h does, but its debt line keeps it out of the list.
    // core/Paid.h is never written, so its debt must come back as paid.
    writeFile(root + "/core/Owed.h", "class Store;\n");
    // The same declaration as in core, allowed here because lists lies above account.
    writeFile(root + "/lists/Lists.h", "class Store;\n#include \"storage/Table.h\"\n");
    writeFile(root + "/storage/Table.h", "");
    // storage lies below the screens, so the layers alone would allow it; only the ban on the
    // label refuses it.
    writeFile(root + "/ui/home/Home.cpp", "#include \"storage/Table.h\"\n#include \"lists/Lists.h\"\n"
                                          "#include \"ui/widgets/Token.h\"\n");
    writeFile(root + "/ui/lists/CMakeLists.txt",
              "tarvonel_add_library(ui_lists LINK tarvonel_lists tarvonel_storage)\n");
    writeFile(root + "/ui/widgets/Token.h", "#include \"ui/kit/Button.h\"\n#include \"html/Tag.h\"\n");
    // lists lies below ui/widgets too, but it is not in its "sits on" line, and that line replaces
    // the layer rule.
    writeFile(root + "/ui/widgets/CMakeLists.txt",
              "tarvonel_add_library(ui_widgets LINK tarvonel_ui_kit tarvonel_lists)\n");
    // The macro before the name must not hide the declaration, and the definition in ui/home must
    // be recognised through the same macro and "final".
    writeFile(root + "/ui/kit/Button.h", "#include \"core/Task.h\"\nclass TARVONEL_EXPORT Button;\n");
    writeFile(root + "/ui/home/Button.h", "class TARVONEL_EXPORT Button final\n{\n};\n");
    writeFile(root + "/html/Tag.h", "");

    EXPECT_EQ(violations(root, table), (QStringList{
                                           "core/Task.h:2: core declares class Store of account",
                                           "core/Task.h:3: core declares class Routing::Environment of account",
                                           "debt core/Paid.h account is paid: remove its line",
                                           "ui/home/Home.cpp:1: ui/home includes \"storage/Table.h\" of storage",
                                           "ui/kit/Button.h:2: ui/kit declares class Button of ui/home",
                                           "ui/lists/CMakeLists.txt:1: ui/lists links tarvonel_storage",
                                           "ui/widgets/CMakeLists.txt:1: ui/widgets links tarvonel_lists",
                                       }));
}

TEST(Layers, ATableThatContradictsItselfIsReported)
{
    // The second listing moves core up to layer 1 beside api. That is why "ui/kit sits on api"
    // brings no complaint that api may use core: areas of one layer may not use each other without
    // a uses line.
    const LayerTable table = LayerTable::parse(QStringLiteral("core\napi core\nui/kit\nui/widgets\nui/kit uses core\n"
                                                              "ui/kit sits on api ui/widgets\n"
                                                              "ui/widgets sits on ui/kit\n"
                                                              "shell never uses core\n"
                                                              "screens:\nui/shop uses\n"));
    EXPECT_EQ(table.errors, (QStringList{
                                "\"shell never uses core\": names no area",
                                "\"ui/kit sits on ui/widgets\": ui/widgets is not below ui/kit",
                                "\"ui/kit uses core\": only areas of one layer need a uses line",
                                "\"ui/widgets sits on ui/kit\": ui/kit may use api, which ui/widgets may not",
                                "line 10: \"uses\" is no area: is the rule misspelt?",
                                "line 2: core is listed twice",
                                "line 9: the label screens names no new layer",
                            }));
}

// Screens and campaign managers are handed the account's context: they never ask the
// session's process-wide answers for it (a screen kept past a sign-out, or two accounts
// side by side in the tests, would read the wrong account).
TEST(Layers, ScreensAndCampaignManagersReadNoSessionWideAnswer)
{
    // A small letter after "::" stands for a function, so a type such as Session::Kind may still
    // be named. The character before the name must not be a letter or an underscore, or the end of
    // a longer class name would match as Session.
    static const QRegularExpression call(QStringLiteral("(^|[^A-Za-z_])(Session|ListSessionFacts)::[a-z]"));
    QStringList found;
    for (const QString& area : {QStringLiteral("ui"), QStringLiteral("campaignmanager"), QStringLiteral("campaigns")}) {
        QDirIterator files(QStringLiteral(TARVONEL_SOURCE_DIR) + u'/' + area,
                           {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QStringList lines = readText(path).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // The lines are searched as they stand, comments included, so a call written out
                // in a comment is reported like a real one.
                if (call.match(lines.at(i)).hasMatch())
                    found.append(QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines.at(i).trimmed()));
            }
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
