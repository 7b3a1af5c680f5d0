// The hover zones of the builder document: every editable element (global table, page,
// module, content block, text, image, button, social block) gets a zone; while the mouse
// is over a zone its overlay shows, and a module also shows its tool bar in its top
// corner. A press on an overlay asks the application to edit the zone's element; it
// reaches the application as one "edit" change. The zones are rebuilt in the page whenever the
// document changes, and the application hears of each change once ("documentChanged").
// Overlays carry the editor's marker class: recording leaves them out.
(function () {
    "use strict";
    var OVERLAY_CLASS = "tarvonel-overlay";
    var LAYER_ID = "tarvonel_overlays";
    var TOOL_HEIGHT = 26;
    var TOOL_BUTTON_WIDTH = 26;
    var TOOL_GAP = 2;
    var ICON_SIDE = 32;
    var IMAGE_CLASSES = ["img_float", "editImage", "img_table_x1_float", "img_table_x2_float"];
    var TOOL_OPERATIONS = ["delete", "up", "down", "duplicate", "edit"];
    var TOOL_WIDTH = TOOL_OPERATIONS.length * (TOOL_BUTTON_WIDTH + TOOL_GAP) - TOOL_GAP;
    var EDIT_ICON = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'><path fill='white' " +
        "d='M22.6 3.4l6 6L11 27H5v-6zM20 6l6 6 1.6-1.6-6-6z'/></svg>";

    var state = {
        zones: [],
        enabled: true,
        needRefresh: false,
        module: null,
        lastRebuildMs: 0,
        scheduled: false,
        pendingChange: false
    };
    var layer = null;
    var toolView = null;

    var classesOf = function (element) {
        var classes = element.getAttribute && element.getAttribute("class");
        return classes === null || classes === undefined ? "" : classes;
    };
    var exactClass = function (element, name) {
        return classesOf(element).split(/\s+/).indexOf(name) >= 0;
    };
    var byClass = function (name) {
        return Array.prototype.filter.call(document.getElementsByClassName(name),
            function (element) { return !isOverlay(element); });
    };
    var isOverlay = function (node) {
        for (var element = node; element; element = element.parentElement)
            if (element.id === LAYER_ID)
                return true;
        return false;
    };
    var paddingTop = function (element) {
        if (!element)
            return 0;
        var value = parseInt(element.style.paddingTop || window.getComputedStyle(element).paddingTop, 10);
        return isNaN(value) ? 0 : value;
    };
    var ancestor = function (element, levels) {
        var found = element;
        for (var i = 0; i < levels && found; ++i)
            found = found.parentElement;
        return found;
    };

    function ensureLayer() {
        if (layer && layer.parentNode === document.body)
            return layer;
        layer = document.createElement("div");
        layer.id = LAYER_ID;
        layer.className = OVERLAY_CLASS;
        layer.setAttribute("style", "position:absolute;left:0;top:0;width:0;height:0;z-index:2147483000;");
        document.body.appendChild(layer);
        toolView = null;
        return layer;
    }

    // A zone's rectangle in page coordinates, its height adjusted by kind.
    function zoneRect(element, kind) {
        var box = element.getBoundingClientRect();
        var rect = { x: box.left + window.scrollX, y: box.top + window.scrollY, w: box.width, h: box.height };
        if (kind === 2) {
            rect.h -= paddingTop(element.parentElement);
        } else if (kind === 3 || kind === 7) {
            var outer = ancestor(element, 5);
            if (outer) {
                var limit = outer.getBoundingClientRect().bottom - paddingTop(element.parentElement);
                if (box.bottom < limit)
                    rect.h += limit - box.bottom;
            }
        } else if (kind === 1) {
            rect.h = Math.max(rect.h, window.innerHeight);
        } else if (kind === 6) {
            // A button's pencil stands beside it, never over its caption: the zone takes
            // the room on its right, or on its left against the page's right edge.
            var extra = Math.min(ICON_SIDE, rect.h) + 4;
            var pageWidth = Math.max(document.documentElement.scrollWidth, window.innerWidth);
            rect.pencilLeft = rect.x + rect.w + extra > pageWidth && rect.x >= extra;
            if (rect.pencilLeft)
                rect.x -= extra;
            rect.w += extra;
        }
        return rect;
    }

    function addZone(element, kind) {
        if (!element)
            return;
        state.zones.push({ element: element, id: element.getAttribute("id") || "", kind: kind,
            rect: zoneRect(element, kind), overlay: null, visible: false });
    }

    function clearZones() {
        state.zones.forEach(function (zone) {
            if (zone.overlay && zone.overlay.parentNode)
                zone.overlay.parentNode.removeChild(zone.overlay);
        });
        state.zones = [];
        hideTool();
    }

    // The zones again, in the order of their kinds' search; answers how long it took.
    function rebuild() {
        var started = performance.now();
        clearZones();
        state.needRefresh = false;
        if (!state.enabled || !document.body)
            return 0;
        ensureLayer();
        addZone(document.getElementById("table_global"), 0);
        addZone(document.body, 1);
        byClass("module").forEach(function (element) { addZone(element, 2); });
        byClass("editContenu").forEach(function (element) {
            addZone(element, element.getAttribute("name") === "SocialNetworks" ? 7 : 3);
        });
        IMAGE_CLASSES.forEach(function (name) {
            byClass(name).forEach(function (element) {
                if (name !== "editImage" || exactClass(element, "editImage"))
                    addZone(element, 5);
            });
        });
        byClass("editBouton").forEach(function (element) { addZone(element, 6); });
        byClass("contenu").forEach(function (element) { addZone(element, 4); });
        state.lastRebuildMs = performance.now() - started;
        return state.lastRebuildMs;
    }

    function sendEdit(zone) {
        // The document may have changed since the zone was made: an element that is no
        // longer there is not asked for.
        if (zone.kind > 1) {
            var current = zone.id ? document.getElementById(zone.id) : null;
            if (!current || current !== zone.element || !document.contains(current)) {
                log("overlay of a removed element ignored");
                rebuild();
                return false;
            }
        }
        delegate.change({ event: "edit", kind: zone.kind, id: zone.kind > 1 ? zone.id : "" });
        return true;
    }

    function makeOverlay(zone) {
        var overlay = document.createElement("div");
        overlay.className = OVERLAY_CLASS + " tarvonel-zone";
        overlay.setAttribute("data-kind", String(zone.kind));
        overlay.setAttribute("data-node", zone.id);
        overlay.setAttribute("draggable", "true");
        var style = "position:absolute;box-sizing:border-box;cursor:pointer;background:rgba(128,128,128,0.5);";
        if (zone.kind !== 2) {
            var side = Math.min(ICON_SIDE, zone.rect.w, zone.rect.h);
            // A button's caption stays readable: its pencil stands in the room its zone
            // took beside it (see zoneRect), on a lighter veil.
            var button = zone.kind === 6;
            if (button)
                style += "background-color:rgba(128,128,128,0.25);";
            var position = !button ? "center" : zone.rect.pencilLeft ? "left 2px center" : "right 2px center";
            style += "border:1px solid white;background-image:url(\"data:image/svg+xml;utf8," +
                encodeURIComponent(EDIT_ICON) + "\");background-repeat:no-repeat;background-position:" +
                position + ";background-size:" + side + "px " + side + "px;";
        }
        overlay.setAttribute("style", style);
        overlay.addEventListener("mousedown", function (event) {
            if (event.button !== 0)
                return;
            event.preventDefault();
            event.stopPropagation();
            // The second press of a double click asks nothing more than the first.
            if (event.detail < 2)
                sendEdit(zone);
        });
        // The move handle: a drag carries the element's identifier as plain text.
        overlay.addEventListener("dragstart", function (event) {
            event.dataTransfer.setData("text/plain", zone.id);
            event.dataTransfer.effectAllowed = "move";
        });
        zone.overlay = overlay;
        return overlay;
    }

    function place(element, rect) {
        element.style.left = rect.x + "px";
        element.style.top = rect.y + "px";
        element.style.width = rect.w + "px";
        element.style.height = rect.h + "px";
    }

    function showZone(zone) {
        if (zone.visible || zone.kind < 2)
            return;
        var overlay = zone.overlay || makeOverlay(zone);
        place(overlay, zone.rect);
        overlay.style.zIndex = String(zone.kind);
        ensureLayer().appendChild(overlay);
        zone.visible = true;
        if (zone.kind === 2)
            placeTool(zone);
    }

    function hideZone(zone) {
        if (!zone.visible)
            return;
        if (zone.overlay && zone.overlay.parentNode)
            zone.overlay.parentNode.removeChild(zone.overlay);
        zone.visible = false;
        if (zone.kind === 2 && state.module === zone)
            hideTool();
    }

    function placeTool(zone) {
        if (!toolView) {
            toolView = document.createElement("div");
            toolView.className = OVERLAY_CLASS + " tarvonel-tool";
            toolView.setAttribute("style", "position:absolute;display:flex;justify-content:flex-end;gap:" + TOOL_GAP + "px;" +
                "opacity:0.9;z-index:20;height:" + TOOL_HEIGHT + "px;");
            TOOL_OPERATIONS.forEach(function (operation) {
                var button = document.createElement("button");
                button.className = OVERLAY_CLASS;
                button.setAttribute("data-operation", operation);
                button.textContent = { "delete": "\u2715", up: "\u2191", down: "\u2193", duplicate: "\u2750",
                    edit: "\u270E" }[operation];
                button.setAttribute("style", "width:" + TOOL_BUTTON_WIDTH + "px;height:" + TOOL_HEIGHT +
                    "px;border:0;cursor:pointer;flex:none;" +
                    "background:#3A3A3A;color:white;font-size:13px;padding:0;");
                button.addEventListener("mousedown", function (event) {
                    event.preventDefault();
                    event.stopPropagation();
                    var module = state.module;
                    if (!module)
                        return;
                    if (operation === "edit")
                        sendEdit(module);
                    else if (document.contains(module.element))
                        delegate.change({ event: "moduleTool", operation: operation, id: module.id });
                });
                toolView.appendChild(button);
            });
        }
        state.module = zone;
        place(toolView, toolRect(zone));
        ensureLayer().appendChild(toolView);
    }

    function hideTool() {
        if (toolView && toolView.parentNode)
            toolView.parentNode.removeChild(toolView);
        state.module = null;
    }

    var contains = function (rect, x, y) {
        return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
    };
    // The tool bar lies inside its own module's box, in its top right corner: whatever
    // lies above the module (another module, the page's top), the pointer reaches the
    // bar without leaving the module, even when the zones were made again on its way.
    var toolRect = function (zone) {
        var w = Math.min(TOOL_WIDTH, zone.rect.w);
        return { x: zone.rect.x + zone.rect.w - w, y: zone.rect.y, w: w, h: Math.min(TOOL_HEIGHT, zone.rect.h) };
    };

    // The zones under a point of the page: the module's shows with the innermost zone
    // that has a pencil (a text, image or button rather than its content block), the
    // others hide: one pencil under the pointer, never two on top of each other.
    function hoverAt(x, y) {
        if (!state.enabled)
            return [];
        // The zones of a changed document are made again first: the pointer resting on an
        // element shows its zone at once, not only at its next move.
        if (state.needRefresh)
            rebuild();
        // While the pointer is on the tool bar, its module keeps the hover and no pencil
        // of what lies beneath shows: the bar's buttons act on their module.
        var module = state.module;
        if (module && module.visible && contains(toolRect(module), x, y)) {
            state.zones.forEach(function (zone) {
                if (zone !== module)
                    hideZone(zone);
            });
            return [{ kind: module.kind, id: module.id }];
        }
        var under = state.zones.filter(function (zone) { return zone.kind > 1 && contains(zone.rect, x, y); });
        // The innermost zone with a pencil is the smallest one under the pointer.
        var area = function (zone) { return zone.rect.w * zone.rect.h; };
        var pencil = null;
        under.forEach(function (zone) {
            if (zone.kind > 2 && (!pencil || area(zone) < area(pencil)))
                pencil = zone;
        });
        var shown = under.filter(function (zone) { return zone.kind === 2 || zone === pencil; });
        state.zones.forEach(function (zone) {
            if (shown.indexOf(zone) < 0)
                hideZone(zone);
        });
        shown.forEach(showZone);
        return shown.map(function (zone) { return { kind: zone.kind, id: zone.id }; });
    }

    // Every move looks again at the zones under the pointer, over an overlay too: from a
    // text onto its button the pointer stays over the text block's overlay, and the
    // button's pencil must take over from the text's.
    document.addEventListener("mousemove", function (event) {
        hoverAt(event.pageX, event.pageY);
    }, true);
    document.addEventListener("mouseleave", function () {
        state.zones.forEach(hideZone);
    });
    // A press outside every overlay is one on the page zone: back to the general panel.
    // The second press of a double click belongs to the first, whose overlay the opened
    // panel may have taken away: it leaves the panel open.
    document.addEventListener("mousedown", function (event) {
        if (!state.enabled || event.button !== 0 || event.detail > 1 || isOverlay(event.target))
            return;
        var page = state.zones.filter(function (zone) { return zone.kind === 1; })[0];
        if (page)
            sendEdit(page);
    });

    // Every change of the document (not of the overlays) rebuilds the zones once, then
    // tells the application once.
    function documentChanged(records) {
        var onlyOverlays = function (nodes) {
            return Array.prototype.every.call(nodes, function (node) {
                return node.nodeType === 1 && (node.id === LAYER_ID || isOverlay(node) ||
                    classesOf(node).indexOf(OVERLAY_CLASS) >= 0);
            });
        };
        var relevant = records.some(function (record) {
            if (isOverlay(record.target))
                return false;
            return record.type !== "childList" || !onlyOverlays(record.addedNodes) ||
                !onlyOverlays(record.removedNodes);
        });
        if (!relevant || state.scheduled)
            return;
        state.scheduled = true;
        Promise.resolve().then(function () {
            state.scheduled = false;
            var took = rebuild();
            delegate.change({ event: "documentChanged", modules: byClass("module").length, rebuildMs: took });
        });
    }
    var observer = new MutationObserver(documentChanged);
    var observe = function () {
        if (document.body)
            observer.observe(document.body, { childList: true, subtree: true, characterData: true,
                attributes: true, attributeFilter: ["class", "style", "width", "height", "src"] });
    };
    observe();

    tarvonelPage.define("builderRefreshHovers", function () {
        return { zones: state.zones.length, ms: rebuild() };
    });
    tarvonelPage.define("builderSetHoversEnabled", function (enabled) {
        state.enabled = !!enabled;
        if (!state.enabled)
            clearZones();
        else
            rebuild();
        return state.enabled;
    });
    tarvonelPage.define("builderNeedRefreshHovers", function () {
        state.needRefresh = true;
        return true;
    });
    tarvonelPage.define("builderHoverAt", function (x, y) { return hoverAt(x, y); });
    // The page rectangle of the first zone of a kind holding the element, for tests and
    // pictures.
    tarvonelPage.define("builderZoneRect", function (elementId, kind) {
        var zone = state.zones.filter(function (z) { return z.id === elementId && z.kind === kind; })[0];
        return zone ? zone.rect : null;
    });
    // Replaces the inner markup of an element (the rich-text panel's text); false when
    // the element is no longer in the document.
    tarvonelPage.define("builderSetInnerHTML", function (elementId, html) {
        var element = elementId ? document.getElementById(elementId) : null;
        if (!element || isOverlay(element))
            return false;
        element.innerHTML = html;
        return true;
    });
    tarvonelPage.define("builderElementExists", function (elementId) {
        return !!elementId && !!document.getElementById(elementId);
    });
})();
