// The code editor page's link to the application (after bridge.js): its page
// functions are offered to the application by name, and each edit of the user is
// reported as a change.
(function () {
    "use strict";
    if (!window.tarvonelPage)
        return;
    ["SetContent", "GetContent", "SetMimeType", "SetLineWrapping", "SetTabSize", "SetIndentUnit",
     "SetTabInsertSpaces", "klvrReplaceSelection", "klvrSelectAll"].forEach(function (name) {
        if (typeof window[name] === "function")
            tarvonelPage.define(name, window[name]);
    });
    // The application always holds the latest text. A single edit travels as itself (where
    // it starts in the text, how many characters it replaced, what it wrote, and the
    // text's new length, which lets the application check that it stays in step); the
    // whole text comes with any other notice.
    window.codeEditorChanged = function (changes) {
        if (changes && changes.length === 1 && window.editor) {
            var change = changes[0];
            var last = editor.lastLine();
            delegate.change({
                at: editor.indexFromPos(change.from),
                removed: change.removed.join("\n").length,
                text: change.text.join("\n"),
                length: editor.indexFromPos({ line: last, ch: editor.getLine(last).length })
            });
            return;
        }
        delegate.change({ content: window.GetContent() });
    };
})();
