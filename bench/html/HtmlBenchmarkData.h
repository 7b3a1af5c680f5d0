#pragma once

#include <QString>

// Messages for the HTML-to-text benchmarks, generated once in the temporary folder and
// reused: a newsletter of about 3.8 MB (tables, paragraphs, tracked links, field
// tags, lists) and documents of `copies` tables each nested `depth` deep.
QString largeNewsletterHtml();
QString nestedTablesHtml(int depth, int copies);
// The text of a generated file.
QString readText(const QString& path);
