#pragma once

#include "html/FieldMergeTag.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QJsonArray;
class QVMenu;
class QWebEngineView;
class WebBridge;

// The view around the content panel's editor web view. It replaces the web view's own
// context menu by the application's menu: inserts (line, image, links, share buttons,
// button), the personalised fields, undo and redo (functions of the editor page),
// cut, copy, paste as plain text (the web view's own actions), delete and select-all.
// Undo, redo, cut, copy and delete are enabled as the page's hasCapabilities answers;
// paste when the clipboard holds text. The clipboard itself is never touched.
class CKEditorWebViewContainer : public QWidget
{
    Q_OBJECT

public:
    explicit CKEditorWebViewContainer(QWidget* parent = nullptr);
    ~CKEditorWebViewContainer() override;

    // The editor's web view, laid out to fill the container, and the bridge to its page.
    void setEditorWebView(QWebEngineView* view, WebBridge* bridge);
    QWebEngineView* editorWebView() const;

    // The personalised fields of the menu, in order.
    void setFields(const QList<FieldMergeTag>& fields) { m_fields = fields; }
    const QList<FieldMergeTag>& fields() const { return m_fields; }

    // Builds a new menu (replacing the previous one), asks the page what is possible
    // and hands the menu over, enabled accordingly. Nothing when the page is gone.
    void prepareMenu(std::function<void(QVMenu* menu)> done);
    // The menu of a right click at that point of the web view, opened there.
    void openMenuAt(const QPoint& viewPoint);
    QVMenu* menu() const;

    Q_INVOKABLE void insertHorizontalLine();
    Q_INVOKABLE void insertImage();
    Q_INVOKABLE void insertClick();
    Q_INVOKABLE void insertUnsubscribe();
    Q_INVOKABLE void insertWebCopy();
    Q_INVOKABLE void insertFacebook();
    Q_INVOKABLE void insertTwitter();
    Q_INVOKABLE void insertGeneral();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void pasteAsPlainText();
    Q_INVOKABLE void deleteSelection();
    // A personalised field of the menu: its caption goes to the page unchanged.
    Q_INVOKABLE void selectedPerso(QObject* sender);

private:
    void callPage(const char* function, const char* action, const QJsonArray& arguments);
    QVMenu* buildMenu();

    QPointer<QWebEngineView> m_view;
    QPointer<WebBridge> m_bridge;
    QList<FieldMergeTag> m_fields;
    QPointer<QVMenu> m_menu;
};
