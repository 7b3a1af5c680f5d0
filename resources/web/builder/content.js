// The builder document's side of the content panel: what the panel's editor needs of a
// text element, and the text written back into it.
(function () {
    "use strict";
    // The nearest ancestor (from the parent up) whose class text contains the name, case aside.
    var nearestParentWithClass = function (element, name) {
        var wanted = name.toLowerCase();
        for (var node = element.parentElement; node; node = node.parentElement) {
            var classes = node.getAttribute("class");
            if (classes !== null && classes.toLowerCase().indexOf(wanted) >= 0)
                return node;
        }
        return null;
    };
    // An inline style value; null when the element's style does not set it.
    var inlineStyle = function (element, property) {
        if (!element)
            return null;
        var value = element.style.getPropertyValue(property);
        return value === "" ? null : value;
    };

    // The element's text and the values its editor starts from: the background of the
    // nearest "contenu" ancestor (inContenu says whether there is one), the element's own
    // text colour and the line height of the nearest "contenuModule" ancestor; null
    // values are not set inline. Null for an unknown element.
    tarvonelPage.define("builderContentForEdition", function (elementId) {
        var element = document.getElementById(elementId);
        if (!element)
            return null;
        var contenu = nearestParentWithClass(element, "contenu");
        return {
            html: element.innerHTML,
            inContenu: contenu !== null,
            background: inlineStyle(contenu, "background-color"),
            color: inlineStyle(element, "color"),
            lineHeight: inlineStyle(nearestParentWithClass(element, "contenuModule"), "line-height")
        };
    });

    // The width on screen of a text block (class exactly "editContenu" or "colone");
    // null for an unknown element or one of another class.
    tarvonelPage.define("builderContentWidth", function (elementId) {
        var element = document.getElementById(elementId);
        var classes = element ? element.getAttribute("class") : null;
        if (classes !== "editContenu" && classes !== "colone")
            return null;
        return element.getBoundingClientRect().width;
    });

    // Gives the element the inner HTML; false for an unknown element. Only the run of
    // child nodes that differs is replaced, so that a keystroke in a long text lays out
    // one block of the document again, not the whole text.
    tarvonelPage.define("builderSetContentHtml", function (elementId, html) {
        var element = document.getElementById(elementId);
        if (!element)
            return false;
        // The text comes from the content panel's editor: what could run never enters
        // the document. It is read as the sanitiser reads it, in a body of a document
        // that runs and loads nothing: a template would keep the table parts (a row, a
        // cell) that a body leaves out, with their handlers, and the recorded document
        // would read them as rows of the module's own table.
        var clean = window.tarvonelSanitiseText ? window.tarvonelSanitiseText(html) : String(html);
        var parsed = new DOMParser().parseFromString("<!DOCTYPE html><body>" + clean, "text/html");
        var fresh = parsed.body.childNodes;
        var old = element.childNodes;
        var first = 0;
        while (first < fresh.length && first < old.length && old[first].isEqualNode(fresh[first]))
            ++first;
        var endOld = old.length;
        var endFresh = fresh.length;
        while (endOld > first && endFresh > first && old[endOld - 1].isEqualNode(fresh[endFresh - 1])) {
            --endOld;
            --endFresh;
        }
        var anchor = endOld < old.length ? old[endOld] : null;
        for (var gone = endOld - 1; gone >= first; --gone)
            element.removeChild(old[gone]);
        var inserted = document.createDocumentFragment();
        Array.prototype.slice.call(fresh, first, endFresh).forEach(function (node) { inserted.appendChild(node); });
        element.insertBefore(inserted, anchor);
        return true;
    });
})();
