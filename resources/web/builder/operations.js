// The builder document's operations: the drop position under a drag with its insertion
// bar (all in the page: a drag over the document never calls the application), the
// drop, and the module, placeholder, header and footer edits. A drop tells the
// application what was dropped and where; the application decides what it is.
(function () {
    "use strict";
    var OVERLAY_CLASS = "tarvonel-overlay";
    var drop = { enabled: true, barMargin: "10px", top: null, bottom: null };

    var content = function () { return document.getElementById("content_global"); };
    var modules = function () { return document.getElementsByClassName("module"); };
    var middle = function (element) {
        var box = element.getBoundingClientRect();
        return Math.fround(box.top + window.scrollY + box.height / 2);
    };

    // The module element holding the node: the first one up whose class is exactly "module".
    var moduleOfNode = function (node) {
        for (var current = node; current; current = current.parentNode)
            if (current.nodeType === 1 && current.getAttribute("class") === "module")
                return current;
        return null;
    };

    function removeBar() {
        var bar = document.getElementById("insertionBar");
        if (bar && bar.parentNode)
            bar.parentNode.removeChild(bar);
    }

    function clearDrop() {
        drop.top = null;
        drop.bottom = null;
        removeBar();
    }

    function placeBar() {
        var target = content();
        if (!target)
            return;
        var bar = document.getElementById("insertionBar");
        if (!bar) {
            bar = document.createElement("div");
            bar.id = "insertionBar";
            bar.className = OVERLAY_CLASS;
            bar.setAttribute("style", "background:#666;border:#FFF 1px dashed;height:10px; margin-bottom:" +
                drop.barMargin + ";");
            // Laid over the gap between the modules rather than in their flow: moving
            // it never lays the document out again.
            bar.style.position = "absolute";
            bar.style.marginTop = "-11px";
            bar.style.zIndex = "10";
        }
        var before = drop.bottom && drop.bottom.parentNode === target ? drop.bottom : null;
        if (bar.parentNode === target && bar.nextSibling === before)
            return; // already there
        var module = modules()[0];
        bar.style.width = (module ? module.offsetWidth - 2 : 0) + "px";
        if (bar.parentNode)
            bar.parentNode.removeChild(bar);
        target.insertBefore(bar, before);
    }

    // The nearest modules above and below the document height y; the insertion bar
    // goes before the one below (at the end without one).
    function dragOverAt(y) {
        y = Math.fround(y);
        var found = false;
        var list = Array.prototype.slice.call(modules());
        // Every box is read once a move, in one layout.
        var centres = list.map(middle);
        var centreOf = function (module) { return centres[list.indexOf(module)]; };
        var away = function (module) { return Math.fround(Math.abs(y - centreOf(module))); };
        list.forEach(function (module, i) {
            var centre = centres[i];
            if (drop.top && y < centreOf(drop.top))
                drop.top = null;
            if (drop.bottom && y > centreOf(drop.bottom))
                drop.bottom = null;
            if (y <= centre) {
                if (!drop.bottom || y > centreOf(drop.bottom) || away(module) < away(drop.bottom)) {
                    drop.bottom = module;
                    found = true;
                }
            } else if (!drop.top || y < centreOf(drop.top) || away(module) < away(drop.top)) {
                drop.top = module;
                found = true;
            }
        });
        if (found)
            placeBar();
        return { top: drop.top ? drop.top.id : null, bottom: drop.bottom ? drop.bottom.id : null };
    }

    // The drop of a text: the application is told the text and the module the drop
    // lands before; the bar goes.
    function dropText(text) {
        var before = drop.bottom ? drop.bottom.id : null;
        clearDrop();
        if (typeof text !== "string" || text === "")
            return null;
        delegate.change({ drop: text, before: before });
        return before;
    }

    var dragText = function (event) {
        return event.dataTransfer ? event.dataTransfer.getData("text/plain") : "";
    };
    window.addEventListener("dragover", function (event) {
        if (!drop.enabled)
            return; // no drop here: the engine answers none
        event.preventDefault();
        if (event.dataTransfer)
            event.dataTransfer.dropEffect = "copy";
        dragOverAt(event.pageY);
    }, true);
    window.addEventListener("dragleave", function (event) {
        if (!event.relatedTarget)
            clearDrop();
    }, true);
    window.addEventListener("drop", function (event) {
        event.preventDefault();
        if (drop.enabled)
            dropText(dragText(event));
        else
            clearDrop();
    }, true);

    function erasePlaceholder() {
        var placeholder = document.getElementById("dragndrop_placeholder");
        if (!placeholder)
            return;
        if (placeholder.parentNode && placeholder.parentNode.style)
            placeholder.parentNode.style.height = "";
        placeholder.parentNode.removeChild(placeholder);
    }

    function moduleIds() {
        return Array.prototype.map.call(modules(), function (module) { return module.id; });
    }

    var insertionPoint = function (beforeId) {
        var target = content();
        var before = beforeId ? document.getElementById(beforeId) : null;
        return before && before.parentNode === target ? before : null;
    };

    tarvonelPage.define("builderSetDropEnabled", function (enabled, barMargin) {
        drop.enabled = !!enabled;
        if (typeof barMargin === "string" && barMargin !== "")
            drop.barMargin = barMargin;
        if (!drop.enabled)
            clearDrop();
        return true;
    });
    tarvonelPage.define("builderDragOverAt", dragOverAt);
    // A drag the application follows itself (the palette's, under the pointer): the
    // point is in the view's pixels; nothing where drops are off.
    tarvonelPage.define("builderDragOverViewPoint", function (x, y) {
        if (!drop.enabled)
            return null;
        return dragOverAt(y + window.scrollY);
    });
    tarvonelPage.define("builderDropAtViewPoint", function (x, y, text) {
        if (!drop.enabled) {
            clearDrop();
            return false;
        }
        dragOverAt(y + window.scrollY);
        return { before: dropText(text) };
    });
    tarvonelPage.define("builderDropText", dropText);
    tarvonelPage.define("builderClearDrop", function () { clearDrop(); return true; });
    tarvonelPage.define("builderModuleIds", moduleIds);

    // A new module from its template: a div before the module `beforeId` (at the end
    // of the document without it), filled and given the identifiers in fill order (see
    // TarvonelModule::identifiedClasses) and the design settings. Answers the module's
    // identifier, its count of body cells and the module count.
    tarvonelPage.define("builderInsertModule", function (code, html, beforeId, identifiers, classes, settings) {
        var target = content();
        if (!target)
            return null;
        erasePlaceholder();
        var module = document.createElement("div");
        target.insertBefore(module, insertionPoint(beforeId));
        module.innerHTML = html;
        module.className = "module";
        module.id = identifiers[0];
        module.setAttribute("wizardid", code);
        var next = 1;
        var bodies = 0;
        classes.forEach(function (name) {
            Array.prototype.slice.call(module.getElementsByClassName(name)).forEach(function (element) {
                if (name === "colone")
                    element.style.padding = "10px";
                if (name === "contenuModule") {
                    ++bodies;
                    element.style.borderWidth = "0px";
                    element.style.borderStyle = "solid";
                }
                if (next < identifiers.length)
                    element.id = identifiers[next++];
            });
        });
        if (settings) {
            tarvonelPage.call("builderApplySettings", JSON.stringify([settings, module.id]));
            // The design's colours read on the module's own background.
            window.builderReadableTexts({ 7: settings.Links, 8: settings.TextModules, 9: settings.TextTerms,
                10: settings.TextButtons }, null, module, window.builderReadableContrast);
        }
        clearDrop();
        return { id: module.id, bodies: bodies, modules: modules().length };
    });

    // Moves the module holding the element before the module `beforeId` (at the end
    // without it); a module dropped on itself stays. False when no module holds it.
    tarvonelPage.define("builderMoveModule", function (elementId, beforeId) {
        var element = elementId ? document.getElementById(elementId) : null;
        var module = element ? moduleOfNode(element) : null;
        var target = content();
        if (module && target) {
            erasePlaceholder();
            var before = insertionPoint(beforeId);
            if (before !== module) {
                module.parentNode.removeChild(module);
                target.insertBefore(module, before);
            }
        }
        clearDrop();
        return module !== null && target !== null;
    });

    // One place up or down among the sibling nodes (of any kind); false without the module.
    tarvonelPage.define("builderModuleUp", function (moduleId) {
        var module = document.getElementById(moduleId);
        if (!module)
            return false;
        if (module.previousSibling)
            module.parentNode.insertBefore(module, module.previousSibling);
        return true;
    });
    tarvonelPage.define("builderModuleDown", function (moduleId) {
        var module = document.getElementById(moduleId);
        if (!module)
            return false;
        var next = module.nextSibling;
        if (next && next.nextSibling)
            module.parentNode.insertBefore(module, next.nextSibling);
        else if (next)
            module.parentNode.appendChild(module);
        return true;
    });

    // After a module went: the drop placeholder comes back once no module is left.
    // Answers the module count.
    tarvonelPage.define("builderAfterModuleRemoved", function (placeholder) {
        var count = modules().length;
        var target = content();
        if (count === 0 && target) {
            erasePlaceholder();
            target.innerHTML = placeholder;
        }
        return count;
    });

    // The web-copy header ("consultWebCopie") and the unsubscribe footer ("unsubscribe"):
    // a block is hidden when its grandparent's display is "none"; a missing block reads
    // as shown.
    var grandparent = function (block) {
        return block.parentElement ? block.parentElement.parentElement : null;
    };
    tarvonelPage.define("builderBlockShown", function (blockId) {
        var block = document.getElementById(blockId);
        var above = block ? grandparent(block) : null;
        return !above || above.style.display.toLowerCase() !== "none";
    });
    // Empties the block, then hides it or puts the leading text and the link in.
    // Answers whether there is such a block and the link tags of the links it removed.
    tarvonelPage.define("builderSetBlock", function (blockId, visible, link) {
        var block = document.getElementById(blockId);
        if (!block)
            return { found: false, removed: [] };
        var removed = Array.prototype.map.call(block.getElementsByTagName("a"), function (old) {
            return old.getAttribute("qvtag");
        }).filter(function (qvtag) { return !!qvtag; });
        while (block.firstChild)
            block.removeChild(block.firstChild);
        var above = grandparent(block);
        if (!visible) {
            if (above)
                above.style.display = "none";
            return { found: true, removed: removed };
        }
        if (link.leading)
            block.appendChild(document.createTextNode(link.leading));
        var anchor = document.createElement("a");
        anchor.setAttribute("href", "");
        anchor.setAttribute("id", link.id);
        anchor.setAttribute("qvtag", link.qvtag);
        anchor.setAttribute("class", link.className);
        anchor.setAttribute("onclick", "return false");
        if (link.color)
            anchor.style.color = link.color;
        anchor.style.fontSize = "14px";
        anchor.style.fontFamily = "Arial";
        anchor.appendChild(document.createTextNode(link.text));
        block.appendChild(anchor);
        if (above)
            above.style.removeProperty("display");
        // The link's colour (the design's links colour) reads on the page's background.
        window.builderReadableTexts(null, null, block, window.builderReadableContrast);
        return { found: true, removed: removed };
    });
})();
