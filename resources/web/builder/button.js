// The builder document's side of the button panel: a button element read as plain data
// (its label, inline style and the link of its holder), and its label, style and link
// written back. The application builds the values; these functions only apply them.
(function () {
    "use strict";
    var byId = function (id) { return id ? document.getElementById(String(id)) : null; };
    var attribute = function (element, name) {
        var value = element ? element.getAttribute(name) : null;
        return value === null ? "" : value;
    };

    // The link of a button: the button itself when it is an a element (a template's
    // button), else the a element around it (a button inside a text), else the first one
    // inside it (a button cell of a module). None for a button without link.
    var linkOf = function (button) {
        if (button && button.tagName === "A")
            return button;
        var holder = button ? button.parentElement : null;
        if (holder && holder.tagName === "A")
            return holder;
        return button ? button.querySelector("a") : null;
    };
    // The element the label is written into: the link inside the button, so that a new
    // label keeps it, else the button itself.
    var labelOf = function (button) {
        var link = linkOf(button);
        return link && button.contains(link) ? link : button;
    };

    // The button of that id; null for no such element.
    tarvonelPage.define("builderButtonRead", function (buttonId) {
        var button = byId(buttonId);
        if (!button)
            return null;
        var holder = linkOf(button);
        // Earlier versions wrote a button cell's link tag on the cell's parent, where
        // nothing reads it: it goes to the link it was meant for.
        var parent = button.parentElement;
        if (holder && parent && parent !== holder && !holder.hasAttribute("qvtag") && parent.hasAttribute("qvtag")) {
            holder.setAttribute("qvtag", parent.getAttribute("qvtag"));
            parent.removeAttribute("qvtag");
        }
        var style = button.style;
        return {
            buttontype: attribute(button, "buttontype"),
            text: button.innerText,
            html: labelOf(button).innerHTML,
            fontFamily: style.getPropertyValue("font-family"),
            fontSize: style.getPropertyValue("font-size"),
            // The size the label is drawn with when the button's own style gives none
            // (a style sheet's, or its holder's).
            shownFontSize: Math.round(parseFloat(window.getComputedStyle(button).fontSize) || 0),
            minWidth: style.getPropertyValue("min-width"),
            // What a button sized by its padding and label measures.
            shownWidth: Math.round(button.getBoundingClientRect().width),
            borderWidth: style.getPropertyValue("border-width"),
            backgroundColor: style.getPropertyValue("background-color"),
            borderColor: style.getPropertyValue("border-color"),
            color: style.getPropertyValue("color"),
            qvtag: attribute(holder, "qvtag"),
            href: attribute(holder, "href")
        };
    });

    // Inline style properties on the button, in their order (null or "" removes one).
    tarvonelPage.define("builderButtonStyle", function (buttonId, properties) {
        var button = byId(buttonId);
        if (!button)
            return false;
        var set = function (element, pair) {
            if (pair[1] === null || pair[1] === "")
                element.style.removeProperty(pair[0]);
            else
                element.style.setProperty(pair[0], String(pair[1]));
        };
        properties.forEach(function (pair) {
            set(button, pair);
            // The caption is the link inside the button: its own colour would win (without
            // a colour, it keeps its own rather than the browsers' link blue).
            if (pair[0] === "color" && pair[1])
                Array.prototype.forEach.call(button.getElementsByTagName("a"), function (link) { set(link, pair); });
        });
        return true;
    });

    // The label's markup, already escaped by the application.
    tarvonelPage.define("builderButtonLabel", function (buttonId, html) {
        var button = byId(buttonId);
        if (!button)
            return false;
        labelOf(button).innerHTML = html;
        return true;
    });

    // A share button's label: every text node directly inside the button gets the text.
    tarvonelPage.define("builderButtonSocialText", function (buttonId, text) {
        var button = byId(buttonId);
        if (!button)
            return false;
        Array.prototype.forEach.call(button.childNodes, function (node) {
            if (node.nodeType === Node.TEXT_NODE)
                node.nodeValue = text;
        });
        return true;
    });

    // The button's link: its tag and, when given, its address.
    tarvonelPage.define("builderButtonLink", function (buttonId, qvtag, href) {
        var button = byId(buttonId);
        var holder = linkOf(button);
        if (!holder && button) {
            // A button without link gets one around its label.
            holder = document.createElement("a");
            while (button.firstChild)
                holder.appendChild(button.firstChild);
            button.appendChild(holder);
        }
        if (!holder)
            return false;
        holder.setAttribute("qvtag", qvtag);
        if (href !== null && href !== undefined)
            holder.setAttribute("href", href);
        return true;
    });
})();
