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
    // The text comes with the notice, so the application always holds the latest one.
    window.codeEditorChanged = function () { delegate.change({ content: window.GetContent() }); };
})();
