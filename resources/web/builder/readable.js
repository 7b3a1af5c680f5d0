// Texts a reader cannot see: a text whose own colour is (nearly) the colour of the
// background it sits on, as an older theme could leave in a stored message (the terms
// colour on every text, a dark theme's module background). Only such a text changes:
// it takes the design's colour of its kind when that one reads there, else the colour it
// would inherit without its own, else black or white. Every other colour stays.
// Where the design has just painted (a theme, a dropped module, a header or footer
// shown), the texts it painted must read well: below a given contrast they change too,
// unless their colour was chosen by hand.
(function () {
    "use strict";
    // Contrast ratios (1: the same colour, 21: black on white). Below HIDDEN the text is
    // taken for its background's colour; a new colour must reach READABLE.
    var HIDDEN = 1.4;
    var READABLE = 3;
    // What a text the design paints must reach (the application's own rule for theme
    // colours).
    window.builderReadableContrast = READABLE;
    var OVERLAY_CLASS = "tarvonel-overlay";

    var parse = function (text) {
        var parts = /rgba?\(\s*([\d.]+)[,\s]+([\d.]+)[,\s]+([\d.]+)(?:[,\s\/]+([\d.]+))?/.exec(String(text || ""));
        if (parts)
            return { r: +parts[1], g: +parts[2], b: +parts[3], a: parts[4] === undefined ? 1 : +parts[4] };
        var hex = /^#([0-9a-f]{6})$/i.exec(String(text || "").trim());
        if (!hex)
            return null;
        var value = parseInt(hex[1], 16);
        return { r: (value >> 16) & 255, g: (value >> 8) & 255, b: value & 255, a: 1 };
    };
    var luminance = function (colour) {
        var linear = function (channel) {
            var c = channel / 255;
            return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
    };
    var contrast = function (first, second) {
        var a = luminance(first);
        var b = luminance(second);
        return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    };
    // The colour painted under the element: the nearest background that shows, else the
    // white page of a mail program.
    var backgroundOf = function (element) {
        for (var current = element; current && current.nodeType === 1; current = current.parentElement) {
            var colour = parse(getComputedStyle(current).backgroundColor);
            if (colour && colour.a > 0.5)
                return colour;
        }
        return { r: 255, g: 255, b: 255, a: 1 };
    };
    var within = function (element, test) {
        for (var current = element; current && current.nodeType === 1; current = current.parentElement)
            if (test(current))
                return true;
        return false;
    };
    var classIs = function (name) {
        return function (element) { return element.getAttribute("class") === name; };
    };
    var idIs = function (id) {
        return function (element) { return element.id === id; };
    };
    var isLink = function (e) { return e.nodeName.toLowerCase() === "a"; };
    var inTerms = function (element) {
        return within(element, idIs("consultWebCopie")) || within(element, idIs("unsubscribe"));
    };
    // The colour kinds of the design a text may take, best first: button text, link (then
    // the text it sits in), terms, module text.
    var kindsOf = function (element) {
        if (within(element, classIs("editBouton")))
            return [10];
        if (within(element, isLink))
            return inTerms(element) ? [7, 9] : [7, 8];
        if (inTerms(element))
            return [9];
        return [8];
    };
    var hasClassName = function (element, name) {
        return (element.getAttribute("class") || "").split(/\s+/).indexOf(name) >= 0;
    };
    // The elements the design paints a text colour on (links, module texts, buttons and
    // their links, the terms).
    var painted = function (element) {
        return isLink(element) || hasClassName(element, "editContenu") || classIs("editBouton")(element) ||
            element.id === "consultWebCopie" || element.id === "unsubscribe";
    };
    // A colour chosen by hand: the element's marker, or its button's for a button's link.
    var chosenByHand = function (element) {
        var marked = function (e) { return String(e.getAttribute("customColor")).toLowerCase() === "true"; };
        if (marked(element))
            return true;
        var button = element.parentElement ? element.parentElement.closest(".editBouton") : null;
        return isLink(element) && button !== null && marked(button);
    };
    // The design's text colours last given, by kind.
    var known = {};
    var hex = function (colour) {
        return "#" + [colour.r, colour.g, colour.b].map(function (channel) {
            return ("0" + Math.round(channel).toString(16)).slice(-2);
        }).join("").toUpperCase();
    };

    // Repairs the hidden texts under the root (the whole body without one). `colours`
    // holds the design's text colours by kind (7 links, 8 module text, 9 terms, 10 button
    // text; without them, the last ones given); `before` is told each element just before
    // it changes. With `minimum`, a text the design paints whose colour was not chosen by
    // hand changes below that contrast too. Answers how many changed.
    window.builderReadableTexts = function (colours, before, root, minimum) {
        var scope = root || document.body;
        if (!scope)
            return 0;
        [7, 8, 9, 10].forEach(function (kind) {
            if (colours && parse(colours[kind]))
                known[kind] = colours[kind];
        });
        var goal = Math.max(READABLE, minimum || 0);
        var repaired = 0;
        var candidates = Array.prototype.slice.call(scope.querySelectorAll("[style]"));
        if (scope.getAttribute && scope.getAttribute("style") !== null)
            candidates.unshift(scope);
        candidates.forEach(function (element) {
            if (!element.style.getPropertyValue("color") || !element.textContent.trim() ||
                within(element, function (e) { return (e.getAttribute("class") || "").indexOf(OVERLAY_CLASS) >= 0; }))
                return;
            // A text hidden on purpose (a mail's preview line, often in the page's
            // colour and tiny or not shown) stays as it is.
            var style = getComputedStyle(element);
            if (style.visibility === "hidden" || parseFloat(style.opacity) === 0 || parseFloat(style.fontSize) <= 2 ||
                !element.getClientRects().length || element.getBoundingClientRect().height < 1)
                return;
            var under = backgroundOf(element);
            var shown = parse(style.color);
            var limit = minimum && painted(element) && !chosenByHand(element) ? minimum : HIDDEN;
            if (!shown || contrast(shown, under) >= limit)
                return;
            if (before)
                before(element);
            var own = element.style.getPropertyValue("color");
            var priority = element.style.getPropertyPriority("color");
            var design = null;
            kindsOf(element).some(function (kind) {
                var colour = parse(known[kind]);
                if (colour && contrast(colour, under) >= goal)
                    design = colour;
                return design !== null;
            });
            var chosen = null;
            if (design) {
                chosen = hex(design);
            } else {
                element.style.removeProperty("color");
                var inherited = parse(getComputedStyle(element).color);
                element.style.setProperty("color", own, priority);
                if (inherited && contrast(inherited, under) >= goal)
                    chosen = hex(inherited);
                else
                    chosen = contrast({ r: 0, g: 0, b: 0 }, under) >= contrast({ r: 255, g: 255, b: 255 }, under)
                        ? "#000000" : "#FFFFFF";
            }
            element.style.setProperty("color", chosen, priority);
            ++repaired;
        });
        if (repaired)
            log("builderReadableTexts : " + repaired + " texts of their background's colour made readable");
        return repaired;
    };
})();
