// The content panel editor's text, top-level node by top-level node (after bridge.js,
// before edition/edition.js). tarvonelEditionBlocks(editor) gives:
// - read(): the editor's text. Each top-level node keeps its processed text until
//   something inside it changes, and the whole text is kept while nothing changes, so
//   that a read after a keystroke processes one block and a read after none processes
//   nothing.
// - replace(html): puts a new text in the editing view in place, keeping the node of
//   every block that stays the same and making only the blocks that differ; false (and
//   nothing done) when the text or the view holds anything else than whole blocks, or
//   the editor is not in its editing view. The editor's full load of a text rebuilds
//   its whole document, which on a long text takes far longer than the edit it shows.
// - loaded(html): tells that the editor's full load of that text is in, so that its
//   blocks are known by their markup.
(function () {
    "use strict";
    if (window.tarvonelEditionBlocks)
        return;

    // The elements that stand at the top level of a text by themselves: the editor makes
    // the same node of one of them whatever blocks are around it.
    var wholeBlocks = {
        address: 1, article: 1, aside: 1, blockquote: 1, div: 1, dl: 1, figure: 1, footer: 1, h1: 1, h2: 1,
        h3: 1, h4: 1, h5: 1, h6: 1, header: 1, hr: 1, nav: 1, ol: 1, p: 1, pre: 1, section: 1, table: 1, ul: 1
    };

    function isSpace(node) {
        return node.nodeType === 3 && !/[^ \t\n\r\f]/.test(node.data);
    }

    window.tarvonelEditionBlocks = function (editor) {
        // The editing view's element being watched, and the watch on it.
        var root = null;
        var observer = null;
        // Top-level node -> { raw: its markup when read, text: its processed text, key:
        // the markup of the block it shows }; an entry goes as soon as its node changes.
        var known = new WeakMap();
        // Markup -> processed text, from the last read.
        var processed = new Map();
        // The last read's text, while nothing changed since.
        var lastText = null;
        // Texts are parsed here, away from the page: nothing in them loads or runs.
        var scratch = document.implementation.createHTMLDocument("");

        function forget(records) {
            for (var i = 0; i < records.length; ++i) {
                lastText = null;
                var node = records[i].target;
                while (node && node.parentNode !== root)
                    node = node.parentNode;
                if (node)
                    known.delete(node);
            }
        }

        // The editing view's element, every change to it so far accounted for; null
        // outside the editing view.
        function sync() {
            var editable = editor.editable();
            var element = editor.mode === "wysiwyg" && editable ? editable.$ : null;
            if (element !== root) {
                if (observer)
                    observer.disconnect();
                observer = null;
                root = element;
                known = new WeakMap();
                lastText = null;
                if (root) {
                    observer = new MutationObserver(forget);
                    observer.observe(root, { childList: true, subtree: true, attributes: true, characterData: true });
                }
            } else if (observer) {
                forget(observer.takeRecords());
            }
            return root;
        }

        function entryOf(node) {
            var entry = known.get(node);
            if (!entry) {
                entry = {};
                known.set(node, entry);
            }
            return entry;
        }

        function rawOf(node) {
            return node.nodeType === 1 ? node.outerHTML
                : node.nodeType === 3 ? CKEDITOR.tools.htmlEncode(node.data)
                : node.nodeType === 8 ? "<!--" + node.data + "-->" : "";
        }

        // The processed text of a top-level node; `next` gathers the markup read.
        function textOf(node, next) {
            var entry = entryOf(node);
            if (entry.text === undefined) {
                var raw = rawOf(node);
                entry.raw = raw;
                entry.text = next.has(raw) ? next.get(raw) : processed.has(raw) ? processed.get(raw)
                    : editor.dataProcessor.toDataFormat(raw);
            }
            next.set(entry.raw, entry.text);
            return entry.text;
        }

        function read() {
            if (!sync())
                return editor.getData();
            if (lastText !== null)
                return lastText;
            var next = new Map();
            var parts = [];
            for (var node = root.firstChild; node; node = node.nextSibling)
                parts.push(textOf(node, next));
            processed = next;
            lastText = parts.join("");
            return lastText;
        }

        // The blocks of a text as the page's parser reads it: the markup and the name of
        // each; null when the text holds anything else than whole blocks with white
        // space between them.
        function blocksOf(html) {
            var holder = scratch.createElement("div");
            holder.innerHTML = html;
            var markup = [];
            var names = [];
            for (var node = holder.firstChild; node; node = node.nextSibling) {
                if (isSpace(node))
                    continue;
                if (node.nodeType !== 1 || !wholeBlocks.hasOwnProperty(node.localName))
                    return null;
                markup.push(node.outerHTML);
                names.push(node.localName);
            }
            return { markup: markup, names: names };
        }

        // The markup of the block a top-level node shows (as its processed text reads);
        // null when it is not one whole block.
        function keyOf(node) {
            var entry = entryOf(node);
            if (entry.key === undefined) {
                var blocks = node.nodeType === 1 ? blocksOf(textOf(node, new Map())) : null;
                entry.key = blocks && blocks.markup.length === 1 ? blocks.markup[0] : null;
            }
            return entry.key;
        }

        // The editing view's nodes of a block.
        function nodesOf(block) {
            var holder = editor.document.$.createElement("div");
            holder.innerHTML = editor.dataProcessor.toHtml(block);
            return Array.prototype.slice.call(holder.childNodes);
        }

        // The processed text of a top-level node read since its last change; undefined
        // when there is none.
        function readText(node) {
            var entry = known.get(node);
            return entry ? entry.text : undefined;
        }

        // The blocks of a new text, given the page's top-level nodes: the nodes whose
        // processed text starts or ends the new text as it is show their own blocks, and
        // only the text between them is parsed. Null when the text is not made of whole
        // blocks.
        function incomingBlocks(html, current, keys) {
            var head = 0;
            var from = 0;
            for (var text; head < current.length; ++head) {
                text = readText(current[head]);
                if (text === undefined || !html.startsWith(text, from))
                    break;
                from += text.length;
            }
            // Spaces at the very end are the writer's own.
            var to = html.length;
            while (to > from && /[ \t\n\r\f]/.test(html[to - 1]))
                --to;
            var tail = 0;
            for (var last; tail < current.length - head; ++tail) {
                last = readText(current[current.length - 1 - tail]);
                if (last === undefined)
                    break;
                if (tail === 0)
                    last = last.replace(/[ \t\n\r\f]+$/, "");
                if (to - last.length < from || !html.endsWith(last, to))
                    break;
                to -= last.length;
            }
            var middle = blocksOf(html.substring(from, to));
            if (middle)
                return keys.slice(0, head).concat(middle.markup, keys.slice(current.length - tail));
            var whole = blocksOf(html);
            return whole ? whole.markup : null;
        }

        function replace(html) {
            if (!sync())
                return false;
            var current = [];
            var keys = [];
            for (var node = root.firstChild; node; node = node.nextSibling) {
                var key = keyOf(node);
                if (key === null)
                    return false;
                current.push(node);
                keys.push(key);
            }
            var blocks = incomingBlocks(html, current, keys);
            if (!blocks || !blocks.length)
                return false;
            // The same blocks at both ends stay as they are.
            var start = 0;
            while (start < blocks.length && start < keys.length && blocks[start] === keys[start])
                ++start;
            var end = blocks.length;
            var currentEnd = keys.length;
            while (end > start && currentEnd > start && blocks[end - 1] === keys[currentEnd - 1]) {
                --end;
                --currentEnd;
            }
            if (start === end && start === currentEnd)
                return true;
            // Between them, a node showing the same block is moved, the others made.
            var spare = new Map();
            for (var i = start; i < currentEnd; ++i) {
                var list = spare.get(keys[i]);
                if (!list)
                    spare.set(keys[i], list = []);
                list.push(current[i]);
            }
            var placed = [];
            var made = [];
            for (var j = start; j < end; ++j) {
                var same = spare.get(blocks[j]);
                if (same && same.length) {
                    placed.push(same.shift());
                    continue;
                }
                var nodes = nodesOf(blocks[j]);
                if (nodes.length === 1)
                    made.push([nodes[0], blocks[j]]);
                Array.prototype.push.apply(placed, nodes);
            }
            editor.fire("saveSnapshot");
            spare.forEach(function (left) {
                left.forEach(function (node) { root.removeChild(node); });
            });
            var next = currentEnd < current.length ? current[currentEnd] : null;
            for (var k = placed.length - 1; k >= 0; --k) {
                if (placed[k].parentNode !== root || placed[k].nextSibling !== next)
                    root.insertBefore(placed[k], next);
                next = placed[k];
            }
            forget(observer.takeRecords());
            made.forEach(function (pair) { entryOf(pair[0]).key = pair[1]; });
            editor.fire("saveSnapshot");
            return true;
        }

        // Knowing the loaded blocks only saves work later: a failure here loses nothing.
        function loaded(html) {
            try {
                if (!sync())
                    return;
                var blocks = blocksOf(html);
                var nodes = root.childNodes;
                if (!blocks || blocks.names.length !== nodes.length)
                    return;
                for (var i = 0; i < nodes.length; ++i) {
                    if (nodes[i].nodeType !== 1 || nodes[i].localName !== blocks.names[i])
                        return;
                }
                for (var j = 0; j < nodes.length; ++j)
                    entryOf(nodes[j]).key = blocks.markup[j];
            } catch (e) {
                known = new WeakMap();
            }
        }

        return { read: read, replace: replace, loaded: loaded };
    };
})();
