/*
 * Gives the code editor a right-click menu of its own, built anew for each click from the fields
 * last passed to setFields. Field entries insert their tag through the base class, while copy, cut
 * and paste are handed to the web engine, which acts on its own selection and clipboard.
 */
#include "CodeEditorView.h"

#include "core/Strings.h"
#include "ui/kit/MenuCloseRule.h"

#include <QMenu>
#include <QWebEngineView>

CodeEditorView::CodeEditorView(QWidget* parent)
    : CodeMirrorView(parent)
{
    // There is no web view when the editor's page could not be read, and so nothing to attach a
    // menu to.
    if (!webView())
        return;
    connect(webView(), &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        QMenu* menu = makeMenu(this);
        // popup returns at once, so the menu deletes itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        MenuCloseRule::follow(menu, webView(), MenuCloseRule::Anchor::Place);
        menu->popup(webView()->mapToGlobal(point));
    });
}

void CodeEditorView::insertField(const FieldMergeTag& field)
{
    insertAtSelection(field.basicTagString());
}

QMenu* CodeEditorView::makeMenu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("CodeEditorView"), parent);
    QMenu* fields = menu->addMenu(Strings::text(QStringLiteral("HtmlEditor_PersonalizedFields")));
    for (const FieldMergeTag& field : std::as_const(m_fields)) {
        // The entry keeps a copy of the field, so it inserts what it shows even if setFields
        // replaces the list meanwhile.
        fields->addAction(field.caption().value_or(QString()), this, [this, field] { insertField(field); });
    }
    menu->addSeparator();
    QWebEngineView* view = webView();
    menu->addAction(Strings::text(QStringLiteral("HtmlEditor_Copy")), view,
                    [view] { view->triggerPageAction(QWebEnginePage::Copy); });
    menu->addAction(Strings::text(QStringLiteral("HtmlEditor_Cut")), view,
                    [view] { view->triggerPageAction(QWebEnginePage::Cut); });
    menu->addAction(Strings::text(QStringLiteral("HtmlEditor_Paste")), view,
                    [view] { view->triggerPageAction(QWebEnginePage::Paste); });
    menu->addSeparator();
    menu->addAction(Strings::text(QStringLiteral("HtmlEditor_SelectAll")), this, [this] { selectAll(); });
    return menu;
}
