#pragma once

#include <QPlainTextEdit>

// The paste popin's text area. A paste of more text than a text area lays out at once
// (a file's worth of contacts) is not put in the document, whose layout would stop the
// window for seconds: it is handed over whole through largePaste, for the popin to keep.
class PasteTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Beyond this many characters a paste is large.
    static constexpr qsizetype kLargePaste = 512 * 1024;

    using QPlainTextEdit::QPlainTextEdit;

signals:
    void largePaste(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
