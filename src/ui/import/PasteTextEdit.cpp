/*
 * Emits largePaste for a pasted text longer than kLargePaste instead of inserting it; other pastes
 * go to QPlainTextEdit.
 */
#include "PasteTextEdit.h"

#include <QMimeData>

void PasteTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        QString text = source->text();
        if (text.size() > kLargePaste) {
            emit largePaste(text);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
