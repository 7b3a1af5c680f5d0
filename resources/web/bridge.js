// The page side of the bridge (after qwebchannel.js). The application calls page
// functions through tarvonelPage.call with JSON text and gets JSON text back; the page
// reaches the application through the channel object "tarvonel", and through the
// names the builder's pages expect: log() and delegate.ready/change/log.
(function () {
    "use strict";
    // The bridge's names are defined over whatever the document put there first (an
    // element's id, a global of its own) and fixed, so that no script of the document
    // can stand in for them. A name that cannot be fixed (the document's script ran first
    // and fixed it) ends the scripts here: the page never calls ready and its load fails.
    // Every call to the application carries the bridge's secret, which the
    // application writes here when it injects this script; it stays inside this
    // function and is never put in the document.
    var secret = "@BRIDGE_SECRET@";
    var functions = {};
    var host = null;
    var pending = [];

    function send(method, argument) {
        if (host)
            host[method](secret, argument);
        else
            pending.push([method, argument]);
    }

    function fix(name, value) {
        Object.defineProperty(window, name, { value: value, writable: false, configurable: false, enumerable: false });
    }

    fix("tarvonelPage", Object.freeze({
        define: function (name, fn) { functions[name] = fn; },
        call: function (name, argumentsJson) {
            var fn = functions[name];
            if (typeof fn !== "function")
                return JSON.stringify({ error: "unknown page function " + name });
            try {
                var value = fn.apply(null, JSON.parse(argumentsJson));
                return JSON.stringify({ value: value === undefined ? null : value });
            } catch (e) {
                return JSON.stringify({ error: String(e) });
            }
        }
    }));

    var log = function (message) { send("log", String(message)); };
    fix("log", log);
    fix("delegate", Object.freeze({
        ready: function () { send("ready", ""); },
        change: function (detail) { send("change", JSON.stringify(detail === undefined ? null : detail)); },
        log: log
    }));

    new QWebChannel(qt.webChannelTransport, function (channel) {
        host = channel.objects.tarvonel;
        pending.forEach(function (call) { host[call[0]](secret, call[1]); });
        pending = [];
        host.ready(secret, "");
    });
})();
