// The editors' filter of stored and outside HTML (after purify.js, the sanitiser Debian
// packages): what runs or embeds other documents never reaches the editor. Whole
// documents keep their type declaration; the messages' own attributes (merge tags,
// image sources, editor marks) and their placeholders in addresses ("{$WEBCOPY}",
// "about:{$UNSUBSCRIBEREAL}") stay.
(function () {
    "use strict";
    if (window.tarvonelSanitise)
        return;
    var purifier = window.DOMPurify;
    if (!purifier || !purifier.isSupported) {
        // Without the sanitiser nothing of the document is trusted: only its text stays.
        window.tarvonelSanitise = function (html) {
            var holder = document.createElement("div");
            holder.textContent = String(html);
            return holder.innerHTML;
        };
        return;
    }
    var keptAttributes = ["qvtag", "qvsrc", "target", "tarvonel", "linkid", "imgid", "guid", "http-equiv",
        "content", "charset", "frame", "rules", "hspace", "vspace", "bordercolor", "leftmargin", "topmargin",
        "marginwidth", "marginheight", "link", "vlink", "alink", "text"];
    var addresses = /^(?:(?:(?:f|ht)tps?|mailto|tel|callto|cid|about|file):|[^a-z]|[a-z+.\-]+(?:[^a-z+.\-:]|$))/i;
    purifier.addHook("uponSanitizeElement", function (node, data) {
        if (data.tagName === "meta" && /refresh/i.test(node.getAttribute("http-equiv") || ""))
            node.parentNode && node.parentNode.removeChild(node);
    });
    window.tarvonelSanitise = function (html, wholeDocument) {
        var text = html === null || html === undefined ? "" : String(html);
        var declaration = "";
        var declared = /^\s*<!DOCTYPE[^>]*>/i.exec(text);
        if (declared)
            declaration = declared[0].trim();
        var clean = purifier.sanitize(text, {
            WHOLE_DOCUMENT: !!wholeDocument,
            ADD_TAGS: ["meta", "title"],
            ADD_ATTR: keptAttributes,
            FORBID_TAGS: ["base", "link"],
            ALLOWED_URI_REGEXP: addresses
        });
        return wholeDocument && declaration ? declaration + "\n" + clean : clean;
    };
})();
