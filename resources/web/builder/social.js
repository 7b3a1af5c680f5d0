// The builder document's side of the social links panel: the social zone of a module
// read as plain data, and its links added, changed, removed and aligned. The application
// decides what changes; these functions only apply it. Attribute lists are arrays of
// [name, value] pairs, set in their order.
(function () {
    "use strict";
    var lower = function (text) { return String(text === null || text === undefined ? "" : text).toLowerCase(); };
    var editContenus = function (element) {
        return Array.prototype.filter.call(element.getElementsByTagName("*"), function (node) {
            var classes = (node.getAttribute("class") || "").split(/\s+/);
            return classes.indexOf("editContenu") >= 0;
        });
    };
    var isZone = function (element) {
        return lower(element.getAttribute("class")) === "editcontenu" &&
            lower(element.getAttribute("name")) === "socialnetworks";
    };
    // The zone of the element: the element itself when it is one (unless told to search
    // inside), else its first "editContenu" when that is named as a zone, else its second.
    var zoneOf = function (element, inside) {
        if (!inside && isZone(element))
            return element;
        var found = editContenus(element);
        if (found.length && lower(found[0].getAttribute("name")) === "socialnetworks")
            return found[0];
        return found.length > 1 ? found[1] : null;
    };
    var zoneById = function (zoneId) {
        var zone = document.getElementById(String(zoneId));
        return zone && isZone(zone) ? zone : null;
    };
    var setAll = function (element, pairs) {
        (pairs || []).forEach(function (pair) { element.setAttribute(String(pair[0]), String(pair[1])); });
    };
    var counter = 0;

    // The zone of the element (or the element itself): its identifier (one is given when it
    // has none), its parent's alignment and, per child element in order, the first child
    // element's "src" and "width" and the child's `qvtag` and "href". Null without a zone.
    tarvonelPage.define("builderSocialRead", function (elementId, inside) {
        var element = document.getElementById(String(elementId));
        var zone = element ? zoneOf(element, String(inside) === "true") : null;
        if (!zone)
            return null;
        if (!zone.getAttribute("id")) {
            counter += 1;
            zone.setAttribute("id", "social" + Date.now().toString(36) + counter);
        }
        var links = Array.prototype.map.call(zone.children, function (child) {
            var image = child.firstElementChild;
            return {
                src: image ? image.getAttribute("src") : null,
                width: image ? image.getAttribute("width") : null,
                qvtag: child.getAttribute("qvtag"),
                href: child.getAttribute("href")
            };
        });
        var parent = zone.parentElement;
        return { zone: zone.getAttribute("id"), align: parent ? parent.getAttribute("align") : null, links: links };
    });
    // Removes every child of the zone, the last first.
    tarvonelPage.define("builderSocialClear", function (zoneId) {
        var zone = zoneById(zoneId);
        if (!zone)
            return false;
        while (zone.lastChild)
            zone.removeChild(zone.lastChild);
        return true;
    });
    // Appends a link holding one image.
    tarvonelPage.define("builderSocialAppend", function (zoneId, linkAttributes, imageAttributes) {
        var zone = zoneById(zoneId);
        if (!zone)
            return false;
        var link = document.createElement("a");
        setAll(link, linkAttributes);
        var image = document.createElement("img");
        setAll(image, imageAttributes);
        zone.appendChild(link);
        link.appendChild(image);
        return true;
    });
    // Removes the children at these positions (positions of the zone before the call).
    tarvonelPage.define("builderSocialRemove", function (zoneId, positions) {
        var zone = zoneById(zoneId);
        if (!zone)
            return false;
        var children = Array.prototype.slice.call(zone.children);
        (positions || []).forEach(function (position) {
            var child = children[Number(position)];
            if (child && child.parentNode === zone)
                zone.removeChild(child);
        });
        return true;
    });
    // Sets attributes of the child at a position and of its first child element.
    tarvonelPage.define("builderSocialUpdate", function (zoneId, position, linkAttributes, imageAttributes) {
        var zone = zoneById(zoneId);
        var child = zone ? zone.children[Number(position)] : null;
        if (!child)
            return false;
        setAll(child, linkAttributes);
        if (child.firstElementChild)
            setAll(child.firstElementChild, imageAttributes);
        return true;
    });
    tarvonelPage.define("builderSocialSetAlign", function (zoneId, align) {
        var zone = zoneById(zoneId);
        if (!zone || !zone.parentElement)
            return false;
        zone.parentElement.setAttribute("align", String(align));
        return true;
    });
})();
