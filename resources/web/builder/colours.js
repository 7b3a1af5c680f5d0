// The builder document's side of the colour theme panel: each colour kind's elements
// take an inline colour and carry a marker ("true" when the user chose that colour by
// hand). The application decides the colours; these functions apply them in one batch
// and answer the markers it asks about. A batch may first keep the colours and markers
// as they are, so that a later "undo" puts them back on the same elements.
(function () {
    "use strict";
    var BACKGROUND = "customBackgroundColor";
    var BORDER = "customBorderColor";
    var COLOR = "customColor";
    // Style property and marker of each kind (0 to 10).
    var targets = [
        ["background-color", BACKGROUND], ["background-color", BACKGROUND], ["border-color", BORDER],
        ["background-color", BACKGROUND], ["border-color", BORDER], ["background-color", BACKGROUND],
        ["border-color", BORDER], ["color", COLOR], ["color", COLOR], ["color", COLOR], ["color", COLOR]
    ];
    var list = function (nodes) { return Array.prototype.slice.call(nodes); };
    var byId = function (id) {
        var element = document.getElementById(id);
        return element ? [element] : [];
    };
    var byClass = function (name) { return list(document.getElementsByClassName(name)); };
    var validKind = function (kind) {
        if (kind >= 0 && kind < targets.length)
            return true;
        log("wrong index in ModuleTheme : " + kind);
        return false;
    };
    var elements = function (kind) {
        switch (kind) {
        case 0: return byId("tdConteneur").concat(list(document.getElementsByTagName("body")));
        case 1: case 2: return byId("content_global");
        case 3: case 4: return byClass("contenuModule");
        case 5: case 6: case 10: return byClass("editBouton");
        case 7: return list(document.getElementsByTagName("a"));
        case 8: return byClass("editContenu");
        default: return byId("consultWebCopie").concat(byId("unsubscribe"));
        }
    };
    var marked = function (kind) {
        if (kind === 0)
            return byId("tdConteneur");
        if (kind === 9)
            return byId("consultWebCopie");
        return elements(kind);
    };
    var markerIs = function (element, name, value) {
        var present = element.getAttribute(name);
        return present !== null && (value === "true" ? present === "true" : present.toLowerCase() === "true");
    };
    var insideButton = function (element) {
        for (var parent = element.parentElement; parent; parent = parent.parentElement)
            if (parent.getAttribute("class") === "editBouton")
                return true;
        return false;
    };
    var setColour = function (element, property, colour) {
        if (colour)
            element.style.setProperty(property, colour);
        else
            element.style.removeProperty(property);
        if (!element.getAttribute("style"))
            element.removeAttribute("style");
    };

    var applyColor = function (colour, kind, erase) {
        if (!validKind(kind))
            return;
        var target = targets[kind];
        if (kind === 9) {
            var webCopy = byId("consultWebCopie");
            if (!erase && webCopy.length && markerIs(webCopy[0], target[1], "any"))
                return;
            elements(9).forEach(function (element) { setColour(element, target[0], colour); });
            return;
        }
        elements(kind).forEach(function (element) {
            if (!erase && markerIs(element, target[1], "any"))
                return;
            if (kind === 7 && insideButton(element))
                return;
            setColour(element, target[0], colour);
            // A button's caption is its link, whose own colour would win over the
            // button's: the link takes the button text colour too (without one, the
            // link keeps its own rather than the browsers' link blue).
            if (kind === 10 && colour)
                list(element.getElementsByTagName("a")).forEach(function (link) {
                    setColour(link, target[0], colour);
                });
        });
    };
    var applyCustom = function (custom, kind) {
        if (!validKind(kind))
            return;
        var nodes = kind === 9 ? byId("consultWebCopie") : elements(kind);
        nodes.forEach(function (element) { element.setAttribute(targets[kind][1], custom ? "true" : "false"); });
    };
    var indexIsCustom = function (kind) {
        return marked(kind).some(function (element) { return markerIs(element, targets[kind][1], "any"); });
    };
    var isDocumentCustomed = function () {
        var any = function (nodes, names) {
            return nodes.some(function (element) {
                return names.some(function (name) { return markerIs(element, name, "true"); });
            });
        };
        return any(byId("tdConteneur"), [BACKGROUND]) || any(byId("content_global"), [BACKGROUND, BORDER]) ||
            any(byClass("contenuModule"), [BACKGROUND, BORDER]) ||
            any(byClass("editBouton"), [BACKGROUND, BORDER, COLOR]) || any(byClass("editContenu"), [COLOR]) ||
            any(list(document.getElementsByTagName("a")), [COLOR]);
    };
    var state = function () {
        var kinds = [];
        for (var kind = 0; kind < targets.length; ++kind)
            kinds.push(indexIsCustom(kind));
        return { customed: isDocumentCustomed(), kinds: kinds };
    };

    // The colours and markers of every element a kind touches, by element.
    var undoSteps = [];
    var PROPERTIES = ["background-color", "border-color", "color"];
    var MARKERS = [BACKGROUND, BORDER, COLOR];
    var entryOf = function (element) {
        return {
            element: element,
            colours: PROPERTIES.map(function (p) {
                return [element.style.getPropertyValue(p), element.style.getPropertyPriority(p)];
            }),
            markers: MARKERS.map(function (m) { return element.getAttribute(m); })
        };
    };
    var keep = function () {
        var seen = [];
        var kept = [];
        for (var kind = 0; kind < targets.length; ++kind) {
            elements(kind).forEach(function (element) {
                if (seen.indexOf(element) >= 0)
                    return;
                seen.push(element);
                kept.push(entryOf(element));
            });
        }
        undoSteps.push(kept);
    };
    // The text colours last painted, by kind: a hidden text takes its kind's when it reads.
    var painted = {};
    // After a theme: the texts it painted read well, and texts left of their
    // background's colour read again; the step kept in this batch, if any, takes them
    // back with the rest.
    var keepReadable = function (stepKept) {
        var step = stepKept ? undoSteps[undoSteps.length - 1] : null;
        window.builderReadableTexts(painted, function (element) {
            if (step && !step.some(function (entry) { return entry.element === element; }))
                step.push(entryOf(element));
        }, null, window.builderReadableContrast);
    };
    var undo = function () {
        var kept = undoSteps.pop();
        if (!kept)
            return false;
        kept.forEach(function (entry) {
            var element = entry.element;
            PROPERTIES.forEach(function (p, i) {
                if (entry.colours[i][0])
                    element.style.setProperty(p, entry.colours[i][0], entry.colours[i][1]);
                else
                    element.style.removeProperty(p);
            });
            if (!element.getAttribute("style"))
                element.removeAttribute("style");
            MARKERS.forEach(function (m, i) {
                if (entry.markers[i] === null)
                    element.removeAttribute(m);
                else
                    element.setAttribute(m, entry.markers[i]);
            });
        });
        return true;
    };

    // The operations in order: ["keep"], ["undo"], ["colour", text, kind, erase],
    // ["custom", flag, kind] and ["readable"]. Answers the markers afterwards: whether
    // the document holds any colour chosen by hand, and each kind's.
    tarvonelPage.define("builderThemeColours", function (operations) {
        var stepKept = false;
        (operations || []).forEach(function (operation) {
            switch (operation[0]) {
            case "keep": keep(); stepKept = true; break;
            case "undo": undo(); stepKept = false; break;
            case "readable": keepReadable(stepKept); break;
            case "colour":
                if (operation[2] >= 7 && operation[2] <= 10)
                    painted[operation[2]] = String(operation[1] || "");
                applyColor(String(operation[1] || ""), operation[2], !!operation[3]);
                break;
            case "custom": applyCustom(!!operation[1], operation[2]); break;
            default: log("builderThemeColours : unknown operation " + operation[0]);
            }
        });
        return state();
    });
})();
