#pragma once

#include "CodeMirrorView.h"
#include "html/FieldMergeTag.h"

#include <QList>

class QMenu;

// The code editor of a message: the code editor page with the application's menu in
// place of the web view's (personalised fields, copy, cut, paste, select all).
class CodeEditorView : public CodeMirrorView
{
    Q_OBJECT

public:
    explicit CodeEditorView(QWidget* parent = nullptr);

    const QList<FieldMergeTag>& fields() const { return m_fields; }
    void setFields(QList<FieldMergeTag> fields) { m_fields = std::move(fields); }
    // Inserts the field's tag, "((caption in lower case))", at the selection.
    void insertField(const FieldMergeTag& field);
    // The menu the view opens on a right click.
    QMenu* makeMenu(QWidget* parent);

private:
    QList<FieldMergeTag> m_fields;
};
