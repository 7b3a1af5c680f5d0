// The builder document's side of the global settings panel and of the module settings
// panel: the design values written into the document, the widths laid out again from
// the design settings, and one module's frame read and written. The application decides
// the values; these functions only apply them. Image files stay the application's work.
(function () {
    "use strict";
    var each = function (list, fn) { Array.prototype.forEach.call(Array.prototype.slice.call(list), fn); };
    var integer = function (value) {
        var parsed = parseInt(value, 10);
        return isNaN(parsed) ? 0 : parsed;
    };
    var px = function (value) { return integer(value) + "px"; };
    var lower = function (text) { return String(text === null || text === undefined ? "" : text).toLowerCase(); };
    var byId = function (id) { return id ? document.getElementById(String(id)) : null; };
    var classTokens = function (element) {
        return lower(element.getAttribute("class")).split(/\s+/).filter(function (token) { return token; });
    };
    var nearest = function (element, test, from) {
        for (var parent = from || element.parentElement; parent; parent = parent.parentElement)
            if (test(parent))
                return parent;
        return null;
    };
    var classContains = function (text) {
        return function (element) { return lower(element.getAttribute("class")).indexOf(lower(text)) >= 0; };
    };
    var randomId = function () {
        var letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        var text = "";
        for (var i = 0; i < 22; ++i)
            text += letters.charAt(Math.floor(Math.random() * letters.length));
        return text;
    };
    var setRealWidth = function (element, width) { window.builderElements.setRealWidth(element, width); };
    var isEmptyImage = function (element) {
        return lower(element.nodeName) === "img" && element.getAttribute("name") === "emptyImage";
    };

    // --- Global settings -----------------------------------------------------------------
    // One numeric design value: "width" (the centred flag given), "moduleSpacing",
    // "exterior", "containerBorder", "modulesBorder" or "lineSpacing".
    tarvonelPage.define("builderDesignValue", function (name, value, centred) {
        var global = byId("table_global");
        var content = byId("content_global");
        var modules = document.getElementsByClassName("contenuModule");
        if (name === "width") {
            if (global)
                global.setAttribute("width", String(integer(value)));
            var conteneur = byId("conteneur");
            if (conteneur && !centred)
                conteneur.setAttribute("width", String(integer(value)));
        } else if (name === "moduleSpacing") {
            if (content) {
                content.style.padding = "0px";
                content.style.paddingTop = px(value);
                content.style.paddingLeft = px(value);
                content.style.paddingRight = px(value);
                content.style.paddingBottom = "0px";
            }
            each(document.getElementsByClassName("PaddingBottomModule"), function (spacer) {
                spacer.setAttribute("height", String(integer(value)));
                each(spacer.getElementsByTagName("td"), function (cell) {
                    cell.style.fontSize = px(value);
                    cell.style.lineHeight = px(value);
                });
            });
        } else if (name === "exterior") {
            var cell = byId("tdConteneur");
            if (cell) {
                cell.style.paddingTop = px(value);
                cell.style.paddingBottom = px(value);
                cell.style.paddingLeft = px(value);
                cell.style.paddingRight = px(value);
            }
        } else if (name === "containerBorder") {
            if (content) {
                content.style.borderWidth = px(value);
                content.style.borderStyle = "solid";
            }
        } else if (name === "modulesBorder") {
            each(modules, function (module) {
                module.style.borderWidth = px(value);
                module.style.borderStyle = "solid";
            });
        } else if (name === "lineSpacing") {
            each(modules, function (module) { module.style.lineHeight = px(value); });
            ["consultWebCopie", "unsubscribe"].forEach(function (id) {
                var element = byId(id);
                var cell = element ? nearest(element, function (parent) { return lower(parent.nodeName) === "td"; }) : null;
                if (cell)
                    cell.style.lineHeight = px(value);
            });
        } else {
            return false;
        }
        return true;
    });

    tarvonelPage.define("builderAlignCentered", function (centred, width) {
        var conteneur = byId("conteneur");
        if (!conteneur)
            return false;
        conteneur.style.width = centred ? "100%" : px(width);
        return true;
    });

    // Walks the element and its descendants breadth first: a span with an inline font
    // family (or size) and a class other than "editBouton" is replaced by its children.
    var removeNestedStyle = function (root, size) {
        var walk = [root];
        while (walk.length) {
            var element = walk.shift();
            var styled = size ? element.style.fontSize : element.style.fontFamily;
            var replaced = false;
            if (lower(element.nodeName) === "span" && styled && lower(element.getAttribute("class")) !== "editbouton" &&
                element.parentNode) {
                while (element.firstChild)
                    element.parentNode.insertBefore(element.firstChild, element);
                element.parentNode.removeChild(element);
                replaced = true;
            }
            if (!replaced)
                each(element.children, function (child) { walk.push(child); });
        }
    };
    var linksOutsideSpans = function () {
        return Array.prototype.filter.call(document.getElementsByTagName("a"), function (link) {
            var first = link.firstElementChild;
            return !first || lower(first.nodeName) !== "span";
        });
    };

    // A font family ("family") or size ("size") on texts (2), buttons (3) or links (4).
    tarvonelPage.define("builderDesignFont", function (kind, target, value) {
        var size = kind === "size";
        var property = size ? "font-size" : "font-family";
        var written = size ? px(value) : String(value);
        var set = function (element) { element.style.setProperty(property, written); };
        if (target === 2) {
            each(document.getElementsByClassName("editContenu"), function (zone) {
                set(zone);
                removeNestedStyle(zone, size);
            });
            each(document.getElementsByClassName("contenu"), set);
        } else if (target === 3) {
            each(document.getElementsByClassName("editBouton"), set);
        } else if (target === 4) {
            linksOutsideSpans().forEach(set);
        } else {
            return false;
        }
        return true;
    });

    // The share of the message width of the module table that holds an image: the table
    // is the nearest ancestor, from the image's grandparent up, whose class holds "table"
    // and one of the module table classes; its share is that of the module table class
    // among its class names (0 when none).
    var tableShare = function (img, percents) {
        var names = Object.keys(percents);
        var start = img.parentElement ? img.parentElement.parentElement : null;
        var table = nearest(img, function (parent) {
            var classes = lower(parent.getAttribute("class"));
            return classes.indexOf("table") >= 0 && names.some(function (name) { return classes.indexOf(name) >= 0; });
        }, start);
        if (!table || !start)
            return 0;
        var tokens = classTokens(table);
        for (var i = 0; i < tokens.length; ++i)
            if (Object.prototype.hasOwnProperty.call(percents, tokens[i]))
                return percents[tokens[i]];
        return 0;
    };
    var unfloatingWidth = function (img, layout) {
        var column = nearest(img, classContains("colone"));
        var module = nearest(img, classContains("contenuModule"));
        var base = layout.deskWidth - 2 * layout.borderTemplate - 2 * layout.paddingModules -
            2 * (module ? integer(module.style.borderWidth) : 0);
        return Math.floor(tableShare(img, layout.percents) * base) - 2 * (column ? integer(column.style.padding) : 0);
    };

    // Lays the document's widths out again from the design values ({deskWidth,
    // borderTemplate, paddingModules, percents: module table class → share, classes: the
    // module table classes in their order}). Answers the images that do not float, with
    // their box once laid out, for the application to size their final files.
    tarvonelPage.define("builderRelayout", function (layout) {
        var width = layout.deskWidth - 2 * layout.borderTemplate - 2 * layout.paddingModules;
        each(document.getElementsByClassName("table_niveau2"), function (table) { setRealWidth(table, width); });
        each(document.getElementsByClassName("contenuModule"), function (module) {
            var border = integer(module.style.borderWidth);
            layout.classes.forEach(function (name) {
                var share = Math.fround(layout.percents[name] || 0);
                each(module.getElementsByClassName(name), function (element) {
                    if (!isEmptyImage(element))
                        setRealWidth(element, Math.trunc(Math.fround(share * (width - 2 * border))));
                });
            });
        });
        var images = [];
        each(document.getElementsByClassName("editImage"), function (zone) {
            each(zone.getElementsByTagName("img"), function (img) {
                if (lower(img.getAttribute("class")).indexOf("float") >= 0 || isEmptyImage(img))
                    return;
                var width = unfloatingWidth(img, layout);
                setRealWidth(img, width);
                if (!img.getAttribute("id"))
                    img.setAttribute("id", randomId());
                images.push({ id: img.getAttribute("id"), src: img.getAttribute("src") || "", width: width });
            });
        });
        // The box's width is the one just set; its height is the shown picture's, or 0 while
        // the picture is not shown (not loaded yet, or missing): its size would be the
        // placeholder's.
        images.forEach(function (image) {
            var img = byId(image.id);
            var shown = img.complete && img.naturalWidth > 0;
            image.boxWidth = image.width;
            image.boxHeight = shown ? img.getBoundingClientRect().height : 0;
        });
        return images;
    });

    // The sizes found for the images laid out: [{id, height (absent: kept), src}].
    tarvonelPage.define("builderSetImageSizes", function (images) {
        images.forEach(function (image) {
            var img = byId(image.id);
            if (!img)
                return;
            if (typeof image.height === "number")
                img.setAttribute("height", String(Math.trunc(image.height)));
            if (typeof image.src === "string")
                img.setAttribute("src", image.src);
        });
        return true;
    });

    // --- One module's frame ----------------------------------------------------------------
    var moduleParts = function (module, name) {
        return Array.prototype.slice.call(module.getElementsByClassName(name));
    };

    // The module's column padding (the last column's), its content elements' border,
    // line height and colours (in document order) and its class; null for no module.
    tarvonelPage.define("builderModuleRead", function (moduleId) {
        var module = byId(moduleId);
        if (!module)
            return null;
        var columns = moduleParts(module, "colone");
        return {
            padding: columns.length ? integer(columns[columns.length - 1].style.padding) : null,
            contents: moduleParts(module, "contenuModule").map(function (content) {
                return {
                    borderWidth: integer(content.style.borderWidth),
                    lineHeight: content.style.lineHeight,
                    backgroundColor: content.style.backgroundColor,
                    borderColor: content.style.borderColor
                };
            }),
            className: module.getAttribute("class") || ""
        };
    });

    // Inline style (a null value removes the property) and attributes on every element of
    // a class ("colone" or "contenuModule") inside the module.
    tarvonelPage.define("builderModuleStyle", function (moduleId, className, style, attributes) {
        var module = byId(moduleId);
        if (!module)
            return false;
        moduleParts(module, className).forEach(function (element) {
            Object.keys(style || {}).forEach(function (name) {
                if (style[name] === null || style[name] === "")
                    element.style.removeProperty(name);
                else
                    element.style.setProperty(name, String(style[name]));
            });
            Object.keys(attributes || {}).forEach(function (name) {
                element.setAttribute(name, String(attributes[name]));
            });
        });
        return true;
    });

    // Hides the module on mobile devices, or shows it: only the "mobilehiddenmodule" class
    // name comes or goes, the module's other classes stay.
    tarvonelPage.define("builderModuleHideMobile", function (moduleId, hidden) {
        var module = byId(moduleId);
        if (!module)
            return null;
        var names = (module.getAttribute("class") || "").split(/\s+/).filter(function (name) {
            return name && name !== "mobilehiddenmodule";
        });
        if (hidden)
            names.push("mobilehiddenmodule");
        module.setAttribute("class", names.join(" "));
        return module.getAttribute("class");
    });
})();
