// The quick HTML editor's page (after bridge.js): the rich-text editor over a whole
// message, the functions the application calls (getTheData, setTheData and the inserts)
// and the page's requests, sent as one text through log: "ready", "utils_cmd",
// "linkedit <id>", "imgadd <id>" and "imgedit <id>". Before it asks for a link or an
// image, the page marks the element with a "linkid" or "imgid" attribute holding the
// identifier it sends; the application removes the mark when it is done.
(function () {
    "use strict";
    if (!window.tarvonelPage || window.quickHtmlPage)
        return;
    window.quickHtmlPage = true;
    var config = window.quickhtml || {};
    if (!window.CKEDITOR) {
        log("editor library not loaded");
        return;
    }
    if (!window.tarvonelSanitise) {
        log("sanitiser not loaded");
        return;
    }

    var editor = null;
    var ready = false;
    var queuedData = null;
    // Text given to the editor whose loading has not ended yet: it is the document.
    var pendingData = null;
    var counter = 0;

    function newId(prefix) {
        counter += 1;
        return prefix + Date.now().toString(36) + counter.toString(36) + Math.floor(Math.random() * 1e6).toString(36);
    }

    // One load at a time: the editor drops a text given while it is still loading the
    // previous one, so the latest text waits for the running load to end.
    var loading = false;
    var nextText = null;
    function load(text) {
        pendingData = text;
        if (loading) {
            nextText = text;
            return;
        }
        loading = true;
        editor.setData(text, {
            callback: function () {
                loading = false;
                if (nextText !== null) {
                    var next = nextText;
                    nextText = null;
                    load(next);
                    return;
                }
                if (pendingData === text)
                    pendingData = null;
            }
        });
    }

    function mark(element, attribute, command) {
        var id = newId(attribute === "linkid" ? "l" : "i");
        element.setAttribute(attribute, id);
        editor.fire("saveSnapshot");
        log(command + " " + id);
    }

    var functions = {
        getTheData: function () {
            if (!ready)
                return queuedData !== null ? queuedData : "";
            return pendingData !== null ? pendingData : editor.getData();
        },
        setTheData: function (content) {
            // A stored or imported message: nothing of it may run in the editor.
            var text = window.tarvonelSanitise(content === null || content === undefined ? "" : String(content), true);
            if (!ready) {
                queuedData = text;
                return true;
            }
            load(text);
            return true;
        },
        setReadOnly: function (readOnly) {
            config.readOnly = !!readOnly;
            if (ready)
                editor.setReadOnly(config.readOnly);
            return true;
        },
        // A new image at the caret, then the application's image sheet for it.
        insertImage: function () {
            if (!ready || editor.readOnly)
                return false;
            var image = editor.document.createElement("img");
            image.setAttribute("src", "");
            image.setAttribute("alt", "");
            image.setAttribute("width", "120");
            image.setAttribute("height", "80");
            editor.focus();
            editor.insertElement(image);
            mark(image, "imgid", "imgadd");
            return true;
        },
        // The link around the caret, or a new link over the selection (or a new text
        // when nothing is selected), then the application's link sheet for it.
        insertLink: function (defaultText) {
            if (!ready || editor.readOnly)
                return false;
            var selection = editor.getSelection();
            var start = selection && selection.getStartElement();
            var link = start ? start.getAscendant("a", true) : null;
            if (!link) {
                var text = selection ? selection.getSelectedText() : "";
                link = editor.document.createElement("a");
                link.setText(text || String(defaultText || "link"));
                editor.focus();
                editor.insertElement(link);
            }
            mark(link, "linkid", "linkedit");
            return true;
        },
        pageProperties: function () {
            if (ready && !editor.readOnly)
                log("utils_cmd");
            return true;
        },
        isReady: function () { return ready; },
        // Whether the editor shows the last text it was given.
        isIdle: function () { return ready && pendingData === null; }
    };
    Object.keys(functions).forEach(function (name) { tarvonelPage.define(name, functions[name]); });

    CKEDITOR.disableAutoInline = true;
    editor = CKEDITOR.replace("editor", {
        customConfig: "",
        stylesSet: [],
        fullPage: true,
        allowedContent: true,
        readOnly: !!config.readOnly,
        font_names: config.fonts || "",
        fontSize_sizes: config.sizes || "",
        removePlugins: "contextmenu,liststyle,tabletools,tableselection,elementspath,resize,magicline,maximize",
        resize_enabled: false,
        height: Math.max(100, window.innerHeight - 80),
        toolbar: [
            ["Bold", "Italic", "Underline", "Strike"],
            ["Font", "FontSize"],
            ["TextColor", "BGColor"],
            ["JustifyLeft", "JustifyCenter", "JustifyRight", "JustifyBlock"],
            ["NumberedList", "BulletedList"],
            ["RemoveFormat"],
            ["Undo", "Redo"]
        ]
    });
    // A double click on a link or an image asks the application for its sheet.
    editor.on("doubleclick", function (event) {
        var element = event.data.element;
        event.data.dialog = null;
        if (editor.readOnly)
            return;
        if (element.getName() === "img") {
            mark(element, "imgid", "imgedit");
            return;
        }
        var link = element.getAscendant("a", true);
        if (link)
            mark(link, "linkid", "linkedit");
    }, null, null, 100);
    editor.on("instanceReady", function () {
        ready = true;
        var resize = function () { editor.resize("100%", Math.max(100, window.innerHeight)); };
        window.addEventListener("resize", resize);
        resize();
        if (queuedData !== null) {
            load(queuedData);
            queuedData = null;
        }
        log("ready");
    });
})();
