// The content panel's editor page (after bridge.js): the rich-text editor over the text
// of one module, the functions the application calls, and the page's commands to it
// (window.Cocoa.dispatch). The editor tells the application that its text changed; the
// application then reads it with getTheData, one read at a time.
(function () {
    "use strict";
    if (!window.tarvonelPage || window.Cocoa)
        return;
    var config = window.edition || {};
    var texts = config.texts || {};

    // The page's commands: the application ignores the names it does not know.
    window.Cocoa = {
        dispatch: function (command, data) {
            delegate.change({ dispatch: [String(command), data === undefined || data === null ? "" : String(data)] });
        }
    };
    if (!window.CKEDITOR) {
        Cocoa.dispatch("log", "editor library not loaded");
        return;
    }
    if (!window.tarvonelSanitiseText) {
        Cocoa.dispatch("log", "sanitiser not loaded");
        return;
    }
    // A module's text comes from a stored or outside message and goes back into the
    // message: nothing that could run is taken in, nor given back (what the editor's
    // own processing or a paste brings). A text read again unchanged is not filtered again.
    var lastRead = null;
    var lastClean = null;
    function clean(html) {
        var text = html === null || html === undefined ? "" : String(html);
        if (text !== lastRead) {
            lastRead = text;
            lastClean = tarvonelSanitiseText(text);
        }
        return lastClean;
    }

    var editor = null;
    var blocks = null;
    var ready = false;
    // What the application asked before the editor was ready.
    var queuedData = null;
    // The text handed to the editor until it has taken it.
    var settingData = null;
    var surface = null;
    var noticeQueued = false;
    var counter = 0;

    // One text set at a time: the editor loads a text asynchronously, and a second
    // load started meanwhile could end before the first and be overwritten by it. The
    // latest text asked for meanwhile is set once the current one is in.
    var nextData = null;
    var loading = false;
    function setData(data) {
        settingData = data.content;
        if (loading) {
            nextData = data;
            return;
        }
        loading = true;
        var finished = false;
        // `confirmed`: the editor told that the text is in, so that its blocks are the
        // text's.
        var finish = function (confirmed) {
            if (finished)
                return;
            finished = true;
            if (confirmed)
                blocks.loaded(data.content);
            applySurface();
            if (String(data.freshHistory) === "true")
                editor.resetUndo();
            if (String(data.notify) === "true")
                changed();
            if (nextData === null) {
                loading = false;
                settingData = null;
                return;
            }
            // The latest text asked for meanwhile, outside the editor's own notice of
            // the text that just loaded.
            setTimeout(function () {
                var next = nextData;
                nextData = null;
                loading = false;
                setData(next);
            }, 0);
        };
        editor.setData(data.content, { callback: function () { finish(true); } });
        // The editor may drop a load's notice (a load it restarted itself): the text is
        // taken as in after a while, or every later read would give this text and the
        // user's typing would be lost.
        setTimeout(function () {
            if (!finished)
                Cocoa.dispatch("log", "text load not confirmed by the editor");
            finish(false);
        }, 5000);
    }

    // One notice per burst of changes, sent once the current event is handled.
    function changed() {
        if (!ready || noticeQueued)
            return;
        noticeQueued = true;
        setTimeout(function () {
            noticeQueued = false;
            delegate.change({ edited: true });
        }, 0);
    }

    function newId(prefix) {
        counter += 1;
        return prefix + Date.now().toString(36) + counter.toString(36) + Math.floor(Math.random() * 1e6).toString(36);
    }

    function selectedText() {
        var selection = editor && editor.getSelection();
        return selection ? selection.getSelectedText() : "";
    }

    function hasSelection() {
        var selection = editor && editor.getSelection();
        if (!selection)
            return false;
        var ranges = selection.getRanges();
        for (var i = 0; i < ranges.length; ++i) {
            if (!ranges[i].collapsed)
                return true;
        }
        return false;
    }

    function commandEnabled(name) {
        var command = editor && editor.getCommand(name);
        return !!command && command.state !== CKEDITOR.TRISTATE_DISABLED;
    }

    // The editing surface's colours, line height and link colour; set on every new
    // editing document (setData rebuilds it). Values go through the style objects, never
    // into style text.
    function applySurface() {
        if (!ready || !surface || !editor.document)
            return;
        var body = editor.document.getBody().$;
        var set = function (style, name, value) {
            if (value === null || value === undefined || value === "")
                style.removeProperty(name);
            else
                style.setProperty(name, String(value));
        };
        set(body.style, "background-color", surface.background);
        set(body.style, "color", surface.text);
        set(body.style, "line-height", surface.lineHeight);
        var document_ = editor.document.$;
        var sheet = document_.getElementById("tarvonel-links");
        if (!sheet) {
            sheet = document_.createElement("style");
            sheet.id = "tarvonel-links";
            document_.head.appendChild(sheet);
        }
        while (sheet.sheet.cssRules.length)
            sheet.sheet.deleteRule(0);
        sheet.sheet.insertRule("a {}", 0);
        set(sheet.sheet.cssRules[0].style, "color", surface.link);
    }

    // The icons a new share button starts with; the application copies the icon into
    // the message's folder.
    var shareIcons = {
        facebook: "qrc:/builder/social/facebookColor.png",
        twitter: "qrc:/builder/social/twitterColor.png"
    };

    function insertButton(kind, text) {
        var id = newId("btn");
        var span = editor.document.createElement("span");
        span.setAttribute("id", id);
        span.setAttribute("buttontype", kind);
        span.setAttribute("style", "display:inline-block;padding:6px 14px;border-radius:3px;" +
            "background-color:#2E7BCF;color:#FFFFFF;text-decoration:none;");
        var label = text || texts.button || "";
        if (shareIcons[kind]) {
            // A share button: its icon, its text, in the link that shares.
            var icon = editor.document.createElement("img");
            icon.setAttribute("src", shareIcons[kind]);
            icon.setAttribute("width", "16");
            icon.setAttribute("height", "16");
            icon.setAttribute("style", "border:0;vertical-align:middle;margin-right:4px;");
            span.append(icon);
            span.appendText(label);
            var link = editor.document.createElement("a");
            link.setAttribute("href", "#");
            link.append(span);
            editor.insertElement(link);
        } else {
            span.setText(label);
            editor.insertElement(span);
        }
        Cocoa.dispatch("btn", id);
    }

    // Whether the text is in, block by block. A replacement that fails half-way is made
    // whole by the full load that follows.
    function replaceBlocks(text) {
        try {
            return blocks.replace(text);
        } catch (e) {
            Cocoa.dispatch("log", "text not replaced block by block: " + e);
            return false;
        }
    }

    var functions = {
        getTheData: function () {
            if (!ready)
                return queuedData ? queuedData.content : "";
            // A text being set is the text: a read meanwhile never gives the old one.
            if (settingData !== null)
                return settingData;
            var read;
            try {
                read = blocks.read();
            } catch (e) {
                read = editor.getData();
            }
            return clean(read);
        },
        // Whether a text is still going into the editor: keys typed meanwhile would be
        // replaced by it.
        isLoadingText: function () {
            return !ready || loading || settingData !== null;
        },
        // The content, then whether the undo history starts again with it and whether
        // the application is told of it as of a change.
        setTheData: function (content, freshHistory, notify) {
            var text = clean(content);
            if (!ready) {
                queuedData = { content: text, freshHistory: freshHistory, notify: notify };
                return true;
            }
            // An edit of the text puts in place only the blocks it changed; a new text,
            // or one that is not made of whole blocks, is loaded whole.
            if (String(freshHistory) !== "true" && !loading && replaceBlocks(text)) {
                if (String(notify) === "true")
                    changed();
                return true;
            }
            setData({ content: text, freshHistory: freshHistory, notify: notify });
            return true;
        },
        setEditorConfiguration: function (background, text, link, lineHeight) {
            surface = { background: background, text: text, link: link, lineHeight: lineHeight };
            applySurface();
            return true;
        },
        insertLink: function (html) { editor.insertHtml(clean(html)); return true; },
        // The markup of a new image; it takes the place of the placeholder with that
        // identifier wherever it stands (at the selection when there is none).
        insertImageData: function (html, placeholderId) {
            var markup = clean(html);
            var placeholder = placeholderId ? editor.document.$.getElementById(String(placeholderId)) : null;
            if (!placeholder || !placeholder.parentNode) {
                editor.insertHtml(markup);
                return true;
            }
            editor.fire("saveSnapshot");
            var parsed = editor.document.$.createElement("template");
            parsed.innerHTML = markup;
            placeholder.parentNode.replaceChild(parsed.content, placeholder);
            editor.fire("saveSnapshot");
            changed();
            return true;
        },
        // Undo, redo, cut, copy and delete: whether each is possible now.
        hasCapabilities: function () {
            if (!ready)
                return "false,false,false,false,false";
            var selection = hasSelection();
            return [commandEnabled("undo"), commandEnabled("redo"), selection, selection, selection].join(",");
        },
        insertHorizontalLine: function () { editor.execCommand("horizontalrule"); return true; },
        insertImage: function () {
            var id = newId("img");
            var image = editor.document.createElement("img");
            image.setAttribute("id", id);
            image.setAttribute("src", config.images ? config.images.placeholder : "");
            editor.insertElement(image);
            Cocoa.dispatch("imgadd", id);
            return true;
        },
        insertClickLink: function () { Cocoa.dispatch("link", selectedText()); return true; },
        insertUnsubscribeLink: function () { Cocoa.dispatch("linkunsubscribe", selectedText()); return true; },
        insertWebCopyLink: function () { Cocoa.dispatch("linkwebcopy", selectedText()); return true; },
        insertFacebookButton: function () { insertButton("facebook", texts.facebookButton); return true; },
        insertTwitterButton: function () { insertButton("twitter", texts.twitterButton); return true; },
        insertGeneralButton: function () { insertButton("general", texts.button); return true; },
        undo: function () { editor.execCommand("undo"); return true; },
        redo: function () { editor.execCommand("redo"); return true; },
        selectAll: function () { editor.focus(); editor.execCommand("selectAll"); return true; },
        deleteSelection: function () {
            editor.fire("saveSnapshot");
            editor.document.$.execCommand("delete");
            editor.fire("saveSnapshot");
            changed();
            return true;
        },
        insertPersonalizedField: function (caption) {
            editor.insertText("{" + String(caption) + "}");
            return true;
        },
        // The lower-cased "buttontype" of the text's span with that identifier; null
        // when there is no such span.
        buttonTypeOf: function (id) {
            var element = ready ? editor.document.getById(String(id)) : null;
            if (!element || element.getName() !== "span")
                return null;
            return (element.getAttribute("buttontype") || "").toLowerCase();
        },
        focusEditor: function () { editor.focus(); return true; }
    };
    Object.keys(functions).forEach(function (name) { tarvonelPage.define(name, functions[name]); });

    CKEDITOR.disableAutoInline = true;
    editor = CKEDITOR.replace("editor", {
        customConfig: "",
        stylesSet: [],
        language: config.language || "en",
        font_names: config.fonts || "",
        fontSize_sizes: config.sizes || "",
        allowedContent: true,
        // The application's own context menu replaces the editor's.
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
    blocks = tarvonelEditionBlocks(editor);
    editor.on("change", changed);
    editor.on("contentDom", function () {
        var editable = editor.editable();
        editable.attachListener(editable, "input", changed);
        applySurface();
    });
    // A double click on a link, a button or an image of the text opens its editor in
    // the application (never the editor's own dialogs).
    editor.on("doubleclick", function (event) {
        var element = event.data.element;
        event.data.dialog = null;
        var link = element.getAscendant("a", true);
        var button = element.getAscendant(function (node) {
            return node.type === CKEDITOR.NODE_ELEMENT && node.getName() === "span" && node.hasAttribute("buttontype");
        }, true);
        var target = button || (element.getName() === "img" ? element : link);
        if (!target)
            return;
        if (!target.getAttribute("id"))
            target.setAttribute("id", newId(target.getName()));
        var command = target === button ? "btnedit" : target.getName() === "img" ? "imgedit" : "linkedit";
        Cocoa.dispatch(command, target.getAttribute("id"));
    }, null, null, 100);
    editor.on("instanceReady", function () {
        ready = true;
        var resize = function () { editor.resize("100%", Math.max(100, window.innerHeight)); };
        window.addEventListener("resize", resize);
        resize();
        var queued = queuedData;
        queuedData = null;
        if (queued)
            functions.setTheData(queued.content, queued.freshHistory, queued.notify);
        delegate.change({ editorReady: true });
    });
})();
