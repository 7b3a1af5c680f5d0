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

    // Replaces the element's inner HTML; false for an unknown element.
    tarvonelPage.define("builderSetContentHtml", function (elementId, html) {
        var element = document.getElementById(elementId);
        if (!element)
            return false;
        element.innerHTML = String(html);
        return true;
    });
})();
