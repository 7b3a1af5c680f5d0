// The builder document: the page half of loading, recording and applying the design
// settings, and the element helpers the builder's panels use. The application hands
// values as JSON (settings by name, identifiers, style sheets); files and rows stay
// its work.
(function () {
    "use strict";
    // Elements the editor adds over the document (hover frames, insertion bar) carry
    // this class and never reach the recorded markup.
    var OVERLAY_CLASS = "tarvonel-overlay";
    // Classes whose elements need an identifier of their own, in the order they get one.
    var IDENTIFIED_CLASSES = ["module", "contenu", "editContenu", "contenuModule", "colone", "editImage",
        "editBouton", "social_mod", "editSocial", "table_x1", "table_x2", "table_x2_25", "table_x2_75",
        "table_x3", "table_x4", "table_niveau1", "table_niveau2", "img_float", "img_table_x1_float",
        "img_table_x2_float", "img_table_x1", "img_table_x2", "img_table_x3", "footer_link", "header_link"];

    var each = function (list, fn) { Array.prototype.forEach.call(Array.prototype.slice.call(list), fn); };
    var integer = function (value) {
        var parsed = parseInt(value, 10);
        return isNaN(parsed) ? 0 : parsed;
    };
    var px = function (value) { return integer(value) + "px"; };
    var has = function (settings, name) { return Object.prototype.hasOwnProperty.call(settings, name); };
    var filled = function (settings, name) { return has(settings, name) && String(settings[name]) !== ""; };

    // --- Element helpers --------------------------------------------------------------
    // Classes match by containment, case aside ("img_" matches "img_table_x1"); tag
    // names exactly, case aside. An empty search text matches nothing.
    var hasClass = function (element, text) {
        if (!text || !element || !element.getAttribute)
            return false;
        var classes = element.getAttribute("class");
        return classes !== null && classes.toLowerCase().indexOf(String(text).toLowerCase()) >= 0;
    };
    var sameTag = function (element, tag) {
        return !!tag && !!element && !!element.nodeName && element.nodeName.toLowerCase() === String(tag).toLowerCase();
    };
    var elements = {
        setRealWidth: function (element, width) {
            element.setAttribute("width", String(integer(width)));
            element.style.removeProperty("width");
            if (element.getAttribute("style") === "")
                element.removeAttribute("style");
        },
        firstChildWithTagName: function (element, tag) {
            if (!tag)
                return null;
            var found = element.getElementsByTagName(tag);
            return found.length ? found[0] : null;
        },
        tableNodeImgOfEditImage: function (element) {
            if (!hasClass(element, "editimage")) {
                log("tableNodeImgOfEditImage wrong class");
                return null;
            }
            return elements.firstChildWithTagName(element, "table");
        },
        imgNodeImgOfEditImage: function (element) {
            if (hasClass(element, "img_"))
                return element;
            var classes = element.getAttribute("class");
            if (classes === "editImage" || classes === "editContenu")
                return elements.firstChildWithTagName(element, "img");
            log("imgNodeImgOfEditImage wrong class");
            return null;
        },
        nearestParentOfElementWithClass: function (element, text) {
            for (var parent = element.parentElement; parent; parent = parent.parentElement)
                if (hasClass(parent, text))
                    return parent;
            return null;
        },
        nearestParentOfElementWithClassArray: function (element, texts, commonPart) {
            var start = element.parentElement ? element.parentElement.parentElement : null;
            for (var parent = start; parent; parent = parent.parentElement) {
                if (commonPart !== null && commonPart !== undefined && !hasClass(parent, commonPart))
                    continue;
                if (texts.some(function (text) { return hasClass(parent, text); }))
                    return parent;
            }
            return null;
        },
        nearestParentOfElementWithType: function (element, tag) {
            for (var parent = element.parentElement; parent; parent = parent.parentElement)
                if (sameTag(parent, tag))
                    return parent;
            return null;
        }
    };
    window.builderElements = elements;

    // --- Design settings --------------------------------------------------------------
    var insideButton = function (link) {
        for (var parent = link.parentElement; parent; parent = parent.parentElement)
            if (parent.getAttribute("class") === "editBouton")
                return true;
        return false;
    };

    function applyFontSettings(settings, element) {
        var line = new Array(37).join("-");
        log(line);
        log("FontFamilyTexts = " + settings.FontFamilyTexts);
        log("FontFamilyButtons = " + settings.FontFamilyButtons);
        log("FontFamilyLinks = " + settings.FontFamilyLinks);
        log(line);
        var font = function (list, family, size) {
            each(list, function (target) {
                if (filled(settings, family))
                    target.style.fontFamily = settings[family];
                if (filled(settings, size))
                    target.style.fontSize = px(settings[size]);
            });
        };
        font(element.getElementsByClassName("editContenu"), "FontFamilyTexts", "FontSizeTexts");
        font(element.getElementsByClassName("contenu"), "FontFamilyTexts", "FontSizeTexts");
        font(element.getElementsByClassName("editBouton"), "FontFamilyButtons", "FontSizeButtons");
        font(element.getElementsByTagName("a"), "FontFamilyLinks", "FontSizeLinks");
    }

    function applySettings(settings, element) {
        var conteneur = document.getElementById("conteneur");
        if (conteneur)
            conteneur.setAttribute("style", "width:" + (settings.AlignCenter ? "100%" : String(integer(settings.DeskWidth))));
        var global = document.getElementById("table_global");
        if (global)
            elements.setRealWidth(global, settings.DeskWidth);
        var content = document.getElementById("content_global");
        if (content) {
            content.style.paddingTop = px(settings.PaddingModules);
            content.style.paddingLeft = px(settings.PaddingModules);
            content.style.paddingRight = px(settings.PaddingModules);
            content.style.removeProperty("padding-bottom");
            content.style.borderWidth = px(settings.BorderTemplate);
        }
        var modules = element.getElementsByClassName("contenuModule");
        each(modules, function (module) {
            module.style.borderWidth = px(settings.BorderModules);
            module.style.borderStyle = "solid";
            module.style.lineHeight = px(settings.LineHeight);
        });
        applyFontSettings(settings, element);

        var colour = function (name, list, property) {
            if (!has(settings, name))
                return;
            each(list, function (target) { target.style.setProperty(property, String(settings[name])); });
        };
        var one = content ? [content] : [];
        colour("GeneralBackground", element.getElementsByTagName("body"), "background-color");
        colour("MainContainerBackground", one, "background-color");
        colour("MainContainerBorder", one, "border-color");
        colour("ModulesBackground", modules, "background-color");
        colour("ModulesBorder", modules, "border-color");
        colour("ButtonsBackground", element.getElementsByClassName("editBouton"), "background-color");
        colour("ButtonsBorder", element.getElementsByClassName("editBouton"), "border-color");
        colour("Links", Array.prototype.filter.call(element.getElementsByTagName("a"),
            function (link) { return !insideButton(link); }), "color");
        colour("TextModules", element.getElementsByClassName("editContenu"), "color");
        colour("TextButtons", element.getElementsByClassName("editBouton"), "color");
        // A button's caption is its link: the link's own colour would win over the button's.
        if (filled(settings, "TextButtons"))
            each(element.getElementsByClassName("editBouton"), function (button) {
                colour("TextButtons", button.getElementsByTagName("a"), "color");
            });
        // The terms are the web-copy header and the unsubscribe footer, on the page's
        // background; a module's texts take the module text colour of their block, never
        // this one (on a themed module it may be the module's own background).
        colour("TextTerms", ["consultWebCopie", "unsubscribe"].map(function (id) {
            return document.getElementById(id);
        }).filter(function (terms) { return terms !== null; }), "color");
    }

    var target = function (elementId) {
        return elementId ? document.getElementById(elementId) : document.documentElement;
    };
    var moduleCount = function () { return document.getElementsByClassName("module").length; };
    var styleSheet = function () { return document.getElementsByTagName("style")[0] || null; };
    var needsIdentifier = function (element) {
        var id = element.getAttribute("id");
        return !id || id.indexOf("Div") >= 0 || id.indexOf("contenu") >= 0;
    };

    tarvonelPage.define("builderApplySettings", function (settings, elementId) {
        var element = target(elementId);
        if (!element)
            return false;
        applySettings(settings, element);
        return true;
    });
    tarvonelPage.define("builderApplyFontSettings", function (settings, elementId) {
        var element = target(elementId);
        if (!element)
            return false;
        applyFontSettings(settings, element);
        return true;
    });

    // The body's markup (for the check of its links) and its module count.
    tarvonelPage.define("builderBodyHtml", function () {
        return { modules: moduleCount(), html: document.body ? document.body.innerHTML : "" };
    });

    // How many modules the document holds and how many identifiers the end of load needs.
    tarvonelPage.define("builderDocumentState", function () {
        // Before anything reads the document: what could run goes (the application's
        // pass already left out what it knows; the sanitiser reads it as the page does).
        var sanitised = window.tarvonelSanitiseDocument ? window.tarvonelSanitiseDocument() : 0;
        var missing = 0;
        IDENTIFIED_CLASSES.forEach(function (name) {
            each(document.getElementsByClassName(name), function (element) {
                if (needsIdentifier(element))
                    ++missing;
            });
        });
        return { modules: moduleCount(), missingIdentifiers: missing, sanitised: sanitised };
    });

    // The end of a load: an empty document gets the settings and the drop placeholder,
    // every identified class its identifiers, the container its width. Answers the
    // module count and the exterior spacing (padding-top of tdConteneur).
    tarvonelPage.define("builderFinishLoad", function (settings, identifiers, options) {
        var modules = moduleCount();
        if (modules < 1) {
            applySettings(settings, document.documentElement);
            var content = document.getElementById("content_global");
            if (content && !document.getElementById("dragndrop_placeholder") && options.placeholder) {
                var holder = document.createElement("div");
                holder.innerHTML = options.placeholder;
                while (holder.firstChild)
                    content.appendChild(holder.firstChild);
            }
        }
        if (typeof options.styleSheet === "string" && styleSheet())
            styleSheet().innerHTML = options.styleSheet;
        var next = 0;
        IDENTIFIED_CLASSES.forEach(function (name) {
            each(document.getElementsByClassName(name), function (element) {
                if (needsIdentifier(element) && next < identifiers.length)
                    element.setAttribute("id", identifiers[next++]);
            });
        });
        var conteneur = document.getElementById("conteneur");
        if (conteneur)
            conteneur.setAttribute("style", "width:" + (settings.AlignCenter ? "100%" : String(integer(settings.DeskWidth))));
        // A stored message may hold texts of their own background's colour: they read again.
        window.builderReadableTexts({ 7: settings.Links, 8: settings.TextModules, 9: settings.TextTerms,
            10: settings.TextButtons });
        var cell = document.getElementById("tdConteneur");
        return { modules: modules, exteriorSpace: cell ? integer(cell.style.paddingTop) : 0 };
    });

    tarvonelPage.define("builderSetStyleSheet", function (css) {
        var sheet = styleSheet();
        if (sheet)
            sheet.innerHTML = css;
        return sheet !== null;
    });

    tarvonelPage.define("builderHtmlMarkup", function () { return document.documentElement.outerHTML; });

    // The link tags of the document's links, in document order.
    tarvonelPage.define("builderLinkTags", function () {
        return Array.prototype.map.call(document.getElementsByTagName("a"), function (link) {
            return link.getAttribute("qvtag");
        });
    });

    // Prepares the live document for recording (links given a tag lose their address,
    // image sources lose their reload suffix) and answers the html element's markup
    // with the desktop style sheet and without the editor's overlays; the page keeps
    // the style sheet it shows.
    tarvonelPage.define("builderRecordingMarkup", function (linkTags, desktopCss) {
        var links = document.getElementsByTagName("a");
        Object.keys(linkTags).forEach(function (index) {
            var link = links[Number(index)];
            if (!link)
                return;
            link.setAttribute("qvtag", linkTags[index]);
            link.removeAttribute("href");
        });
        each(document.getElementsByTagName("img"), function (image) {
            var source = image.getAttribute("src");
            var at = source === null ? -1 : source.indexOf("?rand=");
            if (at >= 0)
                image.setAttribute("src", source.substring(0, at));
        });
        var sheet = styleSheet();
        var shown = sheet ? sheet.innerHTML : null;
        if (sheet)
            sheet.innerHTML = desktopCss;
        var copy = document.documentElement.cloneNode(true);
        if (sheet)
            sheet.innerHTML = shown;
        each(copy.getElementsByClassName(OVERLAY_CLASS), function (overlay) {
            if (overlay.parentNode)
                overlay.parentNode.removeChild(overlay);
        });
        return copy.outerHTML;
    });

    // The element helpers by element identifier: answers the found element's identifier
    // (null when none, or when it has none), or true for an operation without result.
    tarvonelPage.define("builderElement", function (operation, elementId, first, second) {
        var element = document.getElementById(elementId);
        var helper = elements[operation];
        if (!element || typeof helper !== "function")
            return null;
        var found = helper(element, first, second);
        if (found === undefined)
            return true;
        return found ? found.getAttribute("id") : null;
    });
})();
