// Builder modules: the DOM half of copying and removing a module. The application
// keeps the files and rows; it gives the fresh identifiers and names in a plan.
(function () {
    "use strict";
    var each = function (list, fn) { Array.prototype.forEach.call(list, fn); };
    var attributes = function (list, name) {
        return Array.prototype.map.call(list, function (element) { return element.getAttribute(name); });
    };

    // The number of identifiers a copy needs for the classes, and the module's image
    // sources and link tags in document order; null without such a module.
    tarvonelPage.define("moduleParts", function (moduleId, classes) {
        var module = document.getElementById(moduleId);
        if (!module)
            return null;
        var slots = 0;
        classes.forEach(function (name) { slots += module.getElementsByClassName(name).length; });
        return {
            slots: slots,
            images: attributes(module.getElementsByTagName("img"), "src"),
            links: attributes(module.getElementsByTagName("a"), "qvtag")
        };
    });

    // Builds the copy from the plan and inserts it just before the module; answers its
    // identifier and markup.
    tarvonelPage.define("insertModuleCopy", function (moduleId, plan) {
        var module = document.getElementById(moduleId);
        if (!module)
            return null;
        var copy = document.createElement("div");
        copy.innerHTML = module.innerHTML;
        copy.id = plan.id;
        copy.className = module.className;
        var wizardId = module.getAttribute("wizardid");
        if (wizardId !== null)
            copy.setAttribute("wizardid", wizardId);
        var next = 0;
        plan.classes.forEach(function (name) {
            each(copy.getElementsByClassName(name), function (element) { element.id = plan.elementIds[next++]; });
        });
        each(copy.getElementsByTagName("img"), function (image, i) {
            var change = plan.images[i];
            image.id = change.id;
            if (change.src) {
                image.setAttribute("guid", change.guid);
                image.setAttribute("src", change.src);
            }
        });
        each(copy.getElementsByTagName("a"), function (link, i) { link.setAttribute("qvtag", plan.links[i]); });
        module.parentNode.insertBefore(copy, module);
        return { id: copy.id, html: copy.outerHTML };
    });

    tarvonelPage.define("removeModule", function (moduleId) {
        var module = document.getElementById(moduleId);
        if (module)
            module.parentNode.removeChild(module);
        return module !== null;
    });

    tarvonelPage.define("elementHtml", function (elementId) {
        var element = document.getElementById(elementId);
        return element ? element.outerHTML : null;
    });
})();
