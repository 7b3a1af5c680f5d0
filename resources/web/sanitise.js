// The editors' filter of stored and outside HTML (after purify.js, the sanitiser Debian
// packages): what runs or embeds other documents, and style that older mail programs
// run, never reaches an editor. The messages' own markup stays: attributes the sanitiser
// does not know (merge tags, image sources, the editors' marks) unless they hold a
// script address, the placeholders in addresses ("{$WEBCOPY}",
// "about:{$UNSUBSCRIBEREAL}"), the application's own pictures (qrc:), a document's head
// and type declaration.
(function () {
    "use strict";
    if (window.tarvonelSanitise)
        return;
    var purifier = window.DOMPurify;
    if (!purifier || !purifier.isSupported) {
        // Without the sanitiser nothing of a document is trusted: only its text stays.
        window.tarvonelSanitise = function (html) {
            var holder = document.createElement("div");
            holder.textContent = String(html);
            return holder.innerHTML;
        };
        window.tarvonelSanitiseDocument = function () {
            document.documentElement.textContent = document.documentElement.textContent;
            return 1;
        };
        window.tarvonelSanitiseText = window.tarvonelSanitise;
        return;
    }
    var addresses = /^(?:(?:(?:f|ht)tps?|mailto|tel|callto|cid|about|file|qrc):|[^a-z]|[a-z+.\-]+(?:[^a-z+.\-:]|$))/i;
    var scriptAddress = /^(?:javascript|vbscript|data:text\/html)/i;
    var compact = function (value) { return String(value).replace(/[\u0000-\u0020]/g, "").toLowerCase(); };
    // What the hooks below took out themselves: the sanitiser does not count it.
    var hooksLeftOut = 0;
    // Style that older mail programs run (expressions, behaviours, bindings, script
    // addresses), read through the comments and escapes that hide it.
    var runningStyle = function (value) {
        var text = String(value).replace(/\/\*[\s\S]*?\*\//g, "")
            .replace(/\\([0-9a-f]{1,6})\s?/gi, function (all, hex) {
                var code = parseInt(hex, 16);
                return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : "";
            })
            .replace(/\\/g, "").replace(/[\s\u0000]+/g, "").toLowerCase();
        return /expression\(|javascript:|vbscript:|behavior:|-moz-binding/.test(text);
    };
    purifier.addHook("uponSanitizeElement", function (node, data) {
        var parent = node.parentNode;
        if (!parent || node.nodeType !== 1)
            return;
        var equiv = node.getAttribute("http-equiv") || "";
        var kinds = (node.getAttribute("rel") || "").toLowerCase().split(/\s+/);
        if ((data.tagName === "meta" && /refresh/i.test(equiv)) ||
            (data.tagName === "link" && kinds.indexOf("stylesheet") < 0 && kinds.indexOf("icon") < 0) ||
            (data.tagName === "style" && runningStyle(node.textContent))) {
            parent.removeChild(node);
            ++hooksLeftOut;
        }
    });
    // A value that ends a raw-text element or a comment: where another parser places the
    // element otherwise (in SVG or MathML, or out of them), its rest becomes markup.
    var endsRawTextOrComment = /<\/(?:style|title|textarea|xmp|noembed|noframes|noscript|script|iframe|plaintext)|--!?>|\]\]>/i;
    purifier.addHook("uponSanitizeAttribute", function (node, data) {
        var name = data.attrName;
        if (endsRawTextOrComment.test(String(data.attrValue)) ||
            (name === "style" && runningStyle(data.attrValue))) {
            data.keepAttr = false;
            return;
        }
        // The editors' own inert click handler of links and pictures stays, as it does in
        // the stored message.
        var inert = String(data.attrValue).trim();
        if (name === "onclick" && (inert === "return false" || inert === "false")) {
            data.forceKeepAttr = true;
            return;
        }
        if (data.allowedAttributes[name] || /^on/i.test(name) || name === "srcdoc" || name === "formaction")
            return;
        if (!scriptAddress.test(compact(data.attrValue)))
            data.forceKeepAttr = true;
    });
    var options = function (wholeDocument, inPlace) {
        return {
            WHOLE_DOCUMENT: !!wholeDocument,
            // A part of a message that starts with a script, a style or a meta is read
            // in the body, as where it is put, not in a head that is then left out
            // without being counted.
            FORCE_BODY: !wholeDocument,
            IN_PLACE: !!inPlace,
            // Comments stay: they hold the conditional markup of some mail programs.
            ADD_TAGS: ["meta", "title", "link", "#comment"],
            FORBID_TAGS: ["base"],
            ALLOWED_URI_REGEXP: addresses
        };
    };
    window.tarvonelSanitise = function (html, wholeDocument) {
        var text = html === null || html === undefined ? "" : String(html);
        var declared = /^\s*<!DOCTYPE[^>]*>/i.exec(text);
        var clean = purifier.sanitize(text, options(wholeDocument, false));
        return wholeDocument && declared ? declared[0].trim() + "\n" + clean : clean;
    };
    // A text of an editor (a part of a message): the text as it is given when there is
    // nothing to leave out, so that an editor's reads and writes keep its markup as
    // written (the sanitiser writes the attributes it keeps again, in another order).
    window.tarvonelSanitiseText = function (html) {
        var text = html === null || html === undefined ? "" : String(html);
        if (text.indexOf("<") < 0)
            return text;
        hooksLeftOut = 0;
        var clean = purifier.sanitize(text, options(false, false));
        // The first element left out is the sanitiser's own mark of the body's start.
        return purifier.removed.length <= 1 && hooksLeftOut === 0 ? text : clean;
    };
    // The page's own document, in place; the number of elements and attributes left out.
    // Cleaning in place writes every attribute again, in another order: a document with
    // nothing to leave out (read from a copy first) is left as it is, and the attributes
    // of one that had get their order back, so that what is recorded stays as written.
    window.tarvonelSanitiseDocument = function () {
        hooksLeftOut = 0;
        purifier.sanitize(document.documentElement.outerHTML, options(true, false));
        if (purifier.removed.length === 0 && hooksLeftOut === 0)
            return 0;
        var orders = [];
        Array.prototype.forEach.call(document.getElementsByTagName("*"), function (element) {
            orders.push({ element: element, names: Array.prototype.map.call(element.attributes, function (a) { return a.name; }) });
        });
        hooksLeftOut = 0;
        purifier.sanitize(document.documentElement, options(true, true));
        var removed = purifier.removed.length + hooksLeftOut;
        orders.forEach(function (order) {
            var element = order.element;
            if (!element.isConnected)
                return;
            var attributes = Array.prototype.slice.call(element.attributes);
            var rank = function (a) {
                var at = order.names.indexOf(a.name);
                return at < 0 ? order.names.length : at;
            };
            var sorted = attributes.slice().sort(function (a, b) { return rank(a) - rank(b); });
            if (sorted.every(function (a, i) { return a === attributes[i]; }))
                return;
            attributes.forEach(function (a) { element.removeAttributeNode(a); });
            sorted.forEach(function (a) { element.setAttributeNode(a); });
        });
        return removed;
    };
})();
