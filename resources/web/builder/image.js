// The builder document's side of the image panel: what the panel reads of an image zone
// (an "editImage" zone, a text zone or the img itself) and the changes it writes back.
(function () {
    "use strict";

    var hasClass = function (element, name, exact) {
        var classes = element && element.getAttribute ? element.getAttribute("class") : null;
        if (classes === null || classes === undefined)
            return false;
        return exact ? classes === name : classes.toLowerCase().indexOf(name.toLowerCase()) >= 0;
    };
    var nearestParentWithClass = function (element, name) {
        for (var node = element.parentElement; node; node = node.parentElement) {
            if (hasClass(node, name, false))
                return node;
        }
        return null;
    };
    // The img of a zone: the zone itself when it is an image, else the first img inside a
    // zone whose class is exactly "editImage" or "editContenu".
    var imageOfZone = function (zone) {
        if (!zone)
            return null;
        if (zone.tagName.toLowerCase() === "img" || hasClass(zone, "img_", false))
            return zone.tagName.toLowerCase() === "img" ? zone : zone.getElementsByTagName("img")[0] || null;
        if (hasClass(zone, "editImage", true) || hasClass(zone, "editContenu", true))
            return zone.getElementsByTagName("img")[0] || null;
        return null;
    };
    var placeholderTable = function (zone) {
        if (!zone || !hasClass(zone, "editimage", false))
            return null;
        return zone.getElementsByTagName("table")[0] || null;
    };
    var boxWidth = function (element) {
        return element ? element.getBoundingClientRect().width : 0;
    };
    var freshId = function () {
        var letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        var text = "";
        for (var i = 0; i < 26; ++i)
            text += letters.charAt(Math.floor(Math.random() * letters.length));
        return text;
    };
    var attribute = function (element, name) {
        var value = element.getAttribute(name);
        return value === null ? "" : value;
    };
    var parentLink = function (img) {
        var parent = img.parentElement;
        return parent && parent.tagName.toLowerCase() === "a" ? parent : null;
    };

    // What the panel shows of a zone's image; null for an unknown zone. `img` is false when
    // the zone holds no image (a new module's placeholder table).
    tarvonelPage.define("builderImageRead", function (zoneId) {
        var zone = document.getElementById(zoneId);
        if (!zone)
            return null;
        var img = imageOfZone(zone);
        var contenu = img ? nearestParentWithClass(img, "editContenu") : null;
        var column = img ? nearestParentWithClass(img, "colone") : nearestParentWithClass(zone, "colone");
        var result = {
            img: img !== null,
            zoneIsImg: zone.tagName.toLowerCase() === "img",
            placeholder: placeholderTable(zone) !== null,
            contentWidth: boxWidth(contenu),
            inContent: contenu !== null,
            columnWidth: boxWidth(column)
        };
        if (!img)
            return result;
        var link = parentLink(img);
        var rect = img.getBoundingClientRect();
        result.id = attribute(img, "id");
        result.src = attribute(img, "src");
        result.className = attribute(img, "class");
        result.alt = attribute(img, "alt");
        result.title = attribute(img, "title");
        result.align = attribute(img, "align");
        result.hspace = attribute(img, "hspace");
        result.vspace = attribute(img, "vspace");
        result.width = attribute(img, "width");
        result.height = attribute(img, "height");
        result.linked = link !== null;
        result.qvtag = link ? attribute(link, "qvtag") : "";
        result.renderedWidth = rect.width;
        result.renderedHeight = rect.height;
        return result;
    });

    // Writes on the zone's image: `attributes` (null removes one), `style` properties
    // (null removes one); `place` gives the image a fresh identifier (and puts it in place
    // of a new module's placeholder table). Answers the image's identifier; null for an
    // unknown zone or a zone without image.
    tarvonelPage.define("builderImageWrite", function (zoneId, attributes, style, place) {
        var zone = document.getElementById(zoneId);
        if (!zone)
            return null;
        var img = imageOfZone(zone);
        var table = placeholderTable(zone);
        if (!img && !table)
            return null;
        if (!img)
            img = document.createElement("img");
        // A new module's placeholder table goes; its image stands in the zone alone.
        if (table && !place && table.contains(img))
            place = true;
        Object.keys(attributes || {}).forEach(function (name) {
            if (attributes[name] === null)
                img.removeAttribute(name);
            else
                img.setAttribute(name, String(attributes[name]));
        });
        Object.keys(style || {}).forEach(function (name) {
            if (style[name] === null)
                img.style.removeProperty(name);
            else
                img.style.setProperty(name, String(style[name]));
        });
        if (place || !img.getAttribute("id"))
            img.setAttribute("id", freshId());
        if (table && table.parentNode && (table.contains(img) || !img.parentNode)) {
            table.parentNode.removeChild(table);
            zone.appendChild(img);
        }
        return img.getAttribute("id");
    });

    // Puts the zone's image in a link ({href, qvtag, onclick}), updates its link, or, with
    // null, takes it out of its link. Answers the image's identifier; null for an unknown
    // zone or one without image.
    tarvonelPage.define("builderImageLink", function (zoneId, link) {
        var zone = document.getElementById(zoneId);
        var img = zone ? imageOfZone(zone) : null;
        if (!img)
            return null;
        var holder = parentLink(img);
        if (link === null) {
            if (holder)
                holder.parentNode.replaceChild(img, holder);
            return img.getAttribute("id");
        }
        if (!holder) {
            holder = document.createElement("a");
            img.parentNode.replaceChild(holder, img);
            holder.appendChild(img);
        }
        holder.setAttribute("onclick", link.onclick || "return false");
        holder.setAttribute("qvtag", link.qvtag);
        holder.setAttribute("href", link.href);
        return img.getAttribute("id");
    });
})();
