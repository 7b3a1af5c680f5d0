#pragma once

#include <QString>

// A contacts export of 1,000,000 lines (about 100 MB) in ISO-8859-1 with CR LF line
// ends and accented names, generated once in the temporary folder and reused.
QString latin1ContactsCsv();
