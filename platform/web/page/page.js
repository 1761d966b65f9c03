//# allFunctionsCalledOnLoad
// (That line has V8 compile each function of this file with the file: nearly all of them run as
// the page starts, and a function compiled on its first call is parsed twice.)
// The page's side of the browser backend (platform/web/): it draws the windows, controls and
// message boxes that the core asks for as HTML elements, and queues what the player does for the
// core's message loop. It holds no rule of the game: the texts, names and rectangles come from the
// core; keys that the core's rules handle (Tab, Esc, Enter) only reach the core.
"use strict";

var DraveloPage = (() => {
  // The numbers the page shares with the C++, and the core's key rule: tests/web/page_constants
  // checks each of these copies against the C++. As platform/platform.h numbers them:
  const Kind = { window: 0, edit: 1, label: 2, button: 3 };
  const Keys = ["Tab", "Escape", "Enter", " ", "F4", "ArrowLeft", "ArrowRight", "ArrowUp",
                "ArrowDown", "Home", "End"];
  const kOtherKey = Keys.length;
  // As platform/web/page_events.h numbers them.
  const EventKind = { click: 1, key: 2, close: 3, changed: 4, pageFocus: 5, pageBlur: 6 };
  const kShift = 1;
  const kCtrl = 2;
  const kAlt = 4;
  // The classic frame (platform/classic_window.h), as the backend gives it (setFrame): a fixed
  // window's border and caption bar, an edit box's sunken edge; and how much of its text a box
  // shows (setBoxLimits).
  const classic = { border: 0, caption: 0, editEdge: 0, boxCharacters: 0, boxLines: 0 };
  // The keys whose browser handling is replaced by the core's: those its rule may take
  // (app/keyboard.cpp).
  const kCoreKeys = new Set(["Tab", "Escape", "Enter"]);
  // The system's sans-serif, and the page's own glyphs where the system lacks some (glyphs.js).
  const kFontFamily = DraveloGlyphs.family;

  const elements = new Map(); // handle -> { kind, element, shown, window }
  const queue = [];
  let wakeLoop = null;
  const boxes = new Map(); // id -> the open box ({ dialog, finish })
  const boxResults = new Map(); // id -> the promise of its result, until the program asks for it
  let nextBox = 1;
  let lastEncoded = null; // { text, bytes }: encodedText
  let awaitedBoxes = 0; // boxes the program waits for
  let ended = false;
  let failed = null; // why the game could not start or go on: { cause, detail }
  let started = false; // a window of the program has been made
  let idleWorkPlanned = false; // what the page does once idle after start-up
  // Touch screens (phones, tablets) get their window scaled to fit; a desktop keeps it 1:1.
  const touchScreen = matchMedia("(pointer: coarse)");
  // The least size, each way, in CSS pixels, of where a finger can tap a control (WCAG 2.2,
  // 2.5.8).
  const kTarget = 24;

  function font(pixels) {
    return `${pixels}px ${kFontFamily}`;
  }

  // The smallest font size the browser draws, in CSS pixels: players with low vision set one
  // (Chromium's minimum font size, Firefox's font.minimum-size). What it makes of a 1 px text,
  // against a 100 px one; 1 where it enforces none. The browser may apply its setting after the
  // page has started (Chromium, in a window it has just opened), and a zoom changes it: a change
  // of the 1 px text's size is one of the minimum, and the windows follow it (minimumChanged).
  let minimumFont = 0;
  let fontSamples = null;
  function enforcedMinimum() {
    if (!fontSamples) {
      const samples = document.createElement("div");
      samples.className = "font-samples";
      samples.setAttribute("aria-hidden", "true");
      fontSamples = [1, 100].map((pixels) => {
        const sample = document.createElement("span");
        sample.style.font = font(pixels);
        sample.textContent = "MMMMMMMMMM";
        samples.append(sample);
        return sample;
      });
      document.getElementById("desktop").append(samples);
      new ResizeObserver(minimumChanged).observe(fontSamples[0]);
    }
    if (!minimumFont) {
      const [small, large] = fontSamples.map((each) => each.getBoundingClientRect().width);
      minimumFont = large > 0 ? Math.max(100 * small / large, 1) : 1;
    }
    return minimumFont;
  }

  function minimumChanged() {
    minimumFont = 0;
    for (const entry of elements.values()) {
      const zoom = entry.kind === Kind.window ? textZoom(entry.pixels) : entry.textZoom;
      if (zoom !== entry.textZoom) {
        entry.textZoom = zoom;
        zoomText(entry.element, zoom);
        placeWindow(entry, entry.left, entry.top, entry.width, entry.height);
      }
    }
  }

  // The minimum applies to the font size as written, before any zoom or transform. Where it is
  // larger than a window's font, the window is laid out that many times larger (CSS zoom) and
  // its texts are written that many times larger and zoomed back (page.css, .text-zoomed): the
  // minimum leaves them as they are, and the window draws as it would with that font, scaled.
  function textZoom(pixels) {
    const minimum = enforcedMinimum();
    return minimum > pixels + 0.01 ? minimum / pixels : 1;
  }

  function zoomText(element, zoom) {
    element.classList.toggle("text-zoomed", zoom !== 1);
    element.style.setProperty("--text-zoom", zoom);
  }

  // Texts are measured as the windows draw them: in a label of a window's client area, in the
  // page, by the engine that draws it, with the page's language and font (a canvas apart from the
  // page may pick another font for them). Never seen.
  let probe = null;
  function measuring(pixels) {
    if (!probe) {
      const client = document.createElement("div");
      client.className = "client measure";
      client.setAttribute("aria-hidden", "true");
      const label = document.createElement("div");
      label.className = "label";
      label.append(document.createElement("span"));
      // A line of an edit box: its height is the font's, as an inline box of text has it.
      const line = document.createElement("div");
      line.className = "line";
      line.append(document.createElement("span"));
      client.append(label, line);
      document.getElementById("desktop").append(client);
      probe = { client, text: label.firstChild, line: line.firstChild };
    }
    probe.client.style.font = font(pixels);
    // Measured as a window of that font draws (placeWindow): in window pixels.
    const zoom = textZoom(pixels);
    probe.client.style.zoom = zoom;
    zoomText(probe.client, zoom);
    probe.zoom = zoom;
    return probe;
  }
  const lineHeights = new Map(); // pixels -> the line height of that font, as measured

  function post(event) {
    queue.push(event);
    if (wakeLoop) {
      const wake = wakeLoop;
      wakeLoop = null;
      wake();
    }
  }

  function handleOf(element) {
    for (let at = element; at; at = at.parentElement) {
      if (at.dataset && at.dataset.handle) {
        return Number(at.dataset.handle);
      }
    }
    return 0;
  }

  // The key's name. Where the browser has none for it, the key at its place on the keyboard:
  // WebKitGTK names Shift+Tab "Unidentified" (GTK's ISO_Left_Tab), with the code "Tab".
  function keyName(event) {
    return event.key === "Unidentified" && Keys.includes(event.code) ? event.code : event.key;
  }

  function modifiersOf(event) {
    return (event.shiftKey ? kShift : 0) | (event.ctrlKey ? kCtrl : 0) | (event.altKey ? kAlt : 0);
  }

  function shownWindow() {
    for (const [handle, entry] of elements) {
      if (entry.kind === Kind.window && entry.shown) {
        return handle;
      }
    }
    return 0;
  }

  // The line of text in an edit box: inside the edge, one line high, its top (inner height - line
  // height) / 2 below the inner top; the bands above and below it take no part in editing by a
  // mouse.
  function placeTextLine(entry, px) {
    const input = entry.element;
    const line = entry.line;
    const inner = Math.max(entry.height - 2 * classic.editEdge, 0);
    const band = inner > line ? Math.floor((inner - line) / 2) : 0;
    entry.lineTop = classic.editEdge + band;
    entry.lineHeight = Math.min(line, inner);
    input.style.paddingTop = px(entry.lineTop);
    input.style.paddingBottom = px(Math.max(entry.height - entry.lineTop - entry.lineHeight, 0));
    input.style.lineHeight = px(entry.lineHeight);
  }

  const noMargin = { top: 0, right: 0, bottom: 0, left: 0 };

  // A control where the core placed it, in its window's pixels, with its hit margin (fitTargets)
  // around it as a transparent border. An edit box holds its text itself: where its window's
  // text is zoomed (textZoom), so is the box, and its own lengths are written that many times
  // larger.
  function place(entry, left, top, width, height) {
    Object.assign(entry, { left, top, width, height });
    const owner = elements.get(entry.window);
    const unit = entry.kind === Kind.edit && owner ? owner.textZoom : 1;
    const px = (value) => `${value * unit}px`;
    const margin = entry.hit || noMargin;
    const style = entry.element.style;
    style.left = px(left - margin.left);
    style.top = px(top - margin.top);
    style.width = px(width + margin.left + margin.right);
    style.height = px(height + margin.top + margin.bottom);
    const sides = [margin.top, margin.right, margin.bottom, margin.left];
    style.borderWidth = entry.hit ? sides.map(px).join(" ") : "";
    if (entry.kind === Kind.edit) {
      placeTextLine(entry, px);
    }
  }

  // The page is the windows' screen, and keeps each window where every part of it can be reached:
  // never at a negative offset (where the viewport is smaller, the page scrolls to the rest). On
  // a touch screen the window is scaled to the largest size at which it fits whole, centred; where
  // the browser enforces a minimum font size, it is zoomed (textZoom), centred, at least as large
  // as that needs. Its own coordinates, and so its controls' sizes, stay as the core set them.
  function placeWindow(entry, left, top, width, height) {
    const zoom = entry.textZoom;
    // Only a window drawn at another scale than 1 is centred: reading the viewport lays the page
    // out, and the window that starts the game is placed 1:1 on a desktop.
    const view = touchScreen.matches || zoom !== 1 ? page.viewport() : null;
    let scale = zoom; // as drawn
    if (touchScreen.matches && width > 0 && height > 0) {
      const fits = Math.min(view.width / width, view.height / height);
      scale = zoom === 1 ? fits : Math.max(fits, zoom);
    }
    if (scale !== 1) {
      left = (view.width - width * scale) / 2;
      top = (view.height - height * scale) / 2;
    }
    Object.assign(entry, { left: Math.max(Math.floor(left), 0), top: Math.max(Math.floor(top), 0),
                           width, height, scale });
    const style = entry.element.style;
    style.left = `${entry.left / zoom}px`; // the frame's own lengths are zoomed
    style.top = `${entry.top / zoom}px`;
    style.width = `${width}px`;
    style.height = `${height}px`;
    style.zoom = zoom === 1 ? "" : zoom;
    style.transform = scale === zoom ? "" : `scale(${scale / zoom})`;
    entry.client.style.width = `${Math.max(width - 2 * classic.border, 0)}px`;
    entry.client.style.height = `${Math.max(height - 2 * classic.border - classic.caption, 0)}px`;
    fitWindowTargets(entry);
    for (const [, box] of boxes) {
      box.place(boxScale());
    }
  }

  // A box takes its window's scale.
  function boxScale() {
    const entry = elements.get(shownWindow());
    return entry ? { scale: entry.scale, textZoom: entry.textZoom } : { scale: 1, textZoom: 1 };
  }

  // Where a finger can tap each of `items` (rectangles: left, top, right, bottom, in one element's
  // own pixels): what it draws and a margin around it, so that each takes taps in at least
  // `target` x `target`. A side's margin stays within the item's `bound` and within half the gap
  // to every item that it may face (whose margins across may overlap its own), so that no two
  // items' margins meet and a tap goes to the one it is nearer; what one side cannot have goes to
  // the opposite side. Margins are whole pixels, as browsers draw borders. Returns each item's
  // margins: { top, right, bottom, left }.
  function fitTargets(items, target) {
    const across = { left: ["top", "bottom"], right: ["top", "bottom"], top: ["left", "right"],
                     bottom: ["left", "right"] };
    // The most margin an item may want on a side, between `near` and `far`.
    const most = (item, [near, far]) => Math.max(Math.ceil(target - (item[far] - item[near])), 0);
    // Whether two items' margins may meet across a side.
    const overlap = (item, other, [near, far]) =>
      other[near] - most(other, [near, far]) < item[far] + most(item, [near, far]) &&
      other[far] + most(other, [near, far]) > item[near] - most(item, [near, far]);
    const gap = (inner, outer, side) => ({ left: inner.left - outer.left,
                                           right: outer.right - inner.right,
                                           top: inner.top - outer.top,
                                           bottom: outer.bottom - inner.bottom }[side]);
    const room = (item, side) => {
      let space = item.bound ? gap(item, item.bound, side) : Infinity;
      for (const other of items) {
        // The gap to an item beyond the side: from its far edge.
        const beyond = { left: { left: other.right }, right: { right: other.left },
                         top: { top: other.bottom }, bottom: { bottom: other.top } }[side];
        const apart = gap(item, beyond, side);
        if (other !== item && apart >= 0 && overlap(item, other, across[side])) {
          space = Math.min(space, apart / 2);
        }
      }
      return Math.max(Math.floor(space), 0);
    };
    const split = (size, before, after) => {
      const wanted = Math.max(Math.ceil(target - size), 0);
      const second = Math.min(wanted - Math.min(Math.ceil(wanted / 2), before), after);
      return [Math.min(wanted - second, before), second];
    };
    return items.map((item) => {
      const [left, right] = split(item.right - item.left, room(item, "left"), room(item, "right"));
      const [top, bottom] = split(item.bottom - item.top, room(item, "top"), room(item, "bottom"));
      return { top, right, bottom, left };
    });
  }

  // kTarget CSS pixels in the own pixels of an element drawn at `scale`. Where it is zoomed, the
  // browser draws each side of a border in whole pixels after the zoom, a pixel less at worst:
  // two more, in the zoomed pixels, make up for that.
  function fingerTarget(scale, zoom) {
    return kTarget / scale + (zoom === 1 ? 0 : 2 / zoom);
  }

  // What an element draws, in `container`'s own pixels from its outer edge: the offsets chain up
  // to it, inside the element's border (its hit margin).
  function faceIn(container, element) {
    let left = container.clientLeft + element.clientLeft;
    let top = container.clientTop + element.clientTop;
    for (let at = element; at && at !== container; at = at.offsetParent) {
      left += at.offsetLeft;
      top += at.offsetTop;
    }
    return { left, top, right: left + element.clientWidth, bottom: top + element.clientHeight };
  }

  // A close box's hit margin: a transparent border, the box drawn and laid out as without it.
  function setCloseMargin(close, margin) {
    const style = close.style;
    const sides = [margin.top, margin.right, margin.bottom, margin.left];
    style.boxSizing = margin === noMargin ? "" : "content-box";
    style.borderWidth = margin === noMargin ? "" : sides.map((side) => `${side}px`).join(" ");
    style.margin = margin === noMargin ? "" : sides.map((side) => `${-side}px`).join(" ");
  }

  // On a touch screen, each control of the window that shows, and its close box, takes taps in at
  // least kTarget x kTarget CSS pixels: its hit margin (fitTargets), in the window's pixels. The
  // controls' margins stay in the client area, which clips them; the close box's in the frame.
  function fitWindowTargets(entry) {
    if (!entry) {
      return; // a control's window gone
    }
    const handle = handleOf(entry.element);
    const controls = [...elements.values()].filter(
        (each) => each.window === handle && (each.kind === Kind.edit || each.kind === Kind.button));
    const fingers = touchScreen.matches && entry.shown && entry.scale > 0;
    for (const control of controls) {
      control.hit = null;
    }
    setCloseMargin(entry.close, noMargin);
    if (fingers) {
      const { border, caption } = classic;
      const client = { left: border, top: border + caption, right: entry.width - border,
                       bottom: entry.height - border };
      const shown = controls.filter((each) => each.shown);
      const items = shown.map((each) => ({
        left: client.left + each.left, top: client.top + each.top,
        right: client.left + each.left + each.width, bottom: client.top + each.top + each.height,
        bound: client }));
      items.push({ ...faceIn(entry.element, entry.close),
                   bound: { left: 0, top: 0, right: entry.width, bottom: entry.height } });
      const margins = fitTargets(items, fingerTarget(entry.scale, entry.textZoom));
      shown.forEach((each, i) => { each.hit = margins[i]; });
      setCloseMargin(entry.close, margins[margins.length - 1]);
    }
    for (const control of controls) {
      place(control, control.left, control.top, control.width, control.height);
    }
  }

  // A zoom, a rotation, a new size of the browser's window, scroll bars that come or go: each
  // window is centred again.
  function arrange() {
    const view = page.viewport();
    for (const entry of elements.values()) {
      if (entry.kind === Kind.window) {
        placeWindow(entry, (view.width - entry.width) / 2, (view.height - entry.height) / 2,
                    entry.width, entry.height);
      }
    }
  }

  // Where a pointer went down on an element of the element's own size: the element may be
  // scaled with its window.
  function pointAt(event, entry) {
    const drawn = entry.element.getBoundingClientRect();
    const scale = entry.height > 0 ? drawn.height / entry.height : 1;
    return { x: (event.clientX - drawn.left) / scale, y: (event.clientY - drawn.top) / scale };
  }

  // Up and Down move an edit box's caret as Left and Right do: it has one line only.
  function moveSideways(input, forward, extend) {
    const start = input.selectionStart;
    const end = input.selectionEnd;
    const backward = input.selectionDirection === "backward";
    let anchor = backward ? end : start;
    let caret = backward ? start : end;
    const step = (at) => {
      const next = forward ? at + 1 : at - 1;
      // Never inside a surrogate pair.
      const unit = input.value.charCodeAt(forward ? at : next);
      const pair = forward ? unit >= 0xd800 && unit <= 0xdbff : unit >= 0xdc00 && unit <= 0xdfff;
      return Math.min(Math.max(pair ? next + (forward ? 1 : -1) : next, 0), input.value.length);
    };
    if (extend) {
      caret = step(caret);
    } else if (start !== end) {
      caret = forward ? end : start;
      anchor = caret;
    } else {
      caret = step(caret);
      anchor = caret;
    }
    input.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                            caret < anchor ? "backward" : "forward");
  }

  function onKeyDown(event) {
    if (boxes.size > 0 || event.isComposing) {
      return; // a box takes the keys itself
    }
    const handle = handleOf(event.target);
    const entry = elements.get(handle);
    if (!entry) {
      return;
    }
    const name = keyName(event);
    const index = Keys.indexOf(name);
    const key = index >= 0 ? index : kOtherKey;
    if (kCoreKeys.has(name)) {
      event.preventDefault();
    } else if (entry.kind === Kind.edit && (name === "ArrowUp" || name === "ArrowDown") &&
               !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      moveSideways(entry.element, name === "ArrowDown", event.shiftKey);
    }
    post({ kind: EventKind.key, handle, key, modifiers: modifiersOf(event) });
  }

  // A click or a tap leaves the focus where it is, except on a button, or on an edit box's line
  // of text; a finger focuses an edit box wherever it taps it (its bands are too thin to aim at).
  // Read where the pointer went down: a browser may move a tap's mouse events to the middle of
  // what it takes to be the target.
  function focusStays(event) {
    const handle = handleOf(event.target);
    const entry = elements.get(handle);
    if (!entry) {
      return Boolean(event.target.closest("#desktop")); // the page's background
    }
    if (entry.kind === Kind.button) { // on it or its caption
      return false;
    }
    if (entry.kind === Kind.edit && (touchScreen.matches || event.pointerType === "touch")) {
      return false;
    }
    if (entry.kind === Kind.edit) {
      const { x, y } = pointAt(event, entry);
      if (y >= entry.lineTop && y < entry.lineTop + entry.lineHeight && x >= classic.editEdge &&
          x < entry.width - classic.editEdge) {
        return false;
      }
    }
    return true;
  }

  // The focused control whole in view: the page scrolls to it by the nearest edge, whatever moved
  // the focus (Tab, the core, a click), where a large zoom or a small browser window leaves the
  // window larger than the viewport. The focus moves without the browser's own scrolling, which
  // may centre the control or scroll a window's client area. A box that fits the viewport shows
  // whole already.
  function keepInView(element) {
    const box = element.closest("dialog");
    if (box && getComputedStyle(box).position === "fixed") {
      return;
    }
    // What it draws, inside its hit margin.
    const drawn = element.getBoundingClientRect();
    const scale = element.offsetHeight > 0 ? drawn.height / element.offsetHeight : 1;
    const left = drawn.left + element.clientLeft * scale;
    const top = drawn.top + element.clientTop * scale;
    const right = left + element.clientWidth * scale;
    const bottom = top + element.clientHeight * scale;
    const view = page.viewport();
    const by = (start, end, size) =>
      (start < 0 ? start : end > size ? Math.min(end - size, start) : 0);
    const x = by(left, right, view.width);
    const y = by(top, bottom, view.height);
    if (x !== 0 || y !== 0) {
      window.scrollBy({ left: x, top: y, behavior: "instant" });
    }
  }

  let keepFocus = false; // for the mouse events of the pointer that went down last
  function onPointerDown(event) {
    keepFocus = focusStays(event);
  }

  function onMouseDown(event) {
    if (keepFocus) {
      event.preventDefault(); // the game keeps the keyboard
    }
  }

  function makeWindow(handle, title, pixels) {
    const frame = document.createElement("div");
    frame.className = "dravelo-window";
    frame.dataset.handle = handle;
    frame.tabIndex = -1;
    frame.setAttribute("role", "group");
    frame.setAttribute("aria-label", title);
    frame.style.font = font(pixels);
    frame.hidden = true;

    const bar = document.createElement("div");
    bar.className = "title-bar";
    bar.style.height = `${classic.caption}px`;
    // A copy of the page's own, which the browser has already loaded: an image made from its
    // data: address is decoded again, in the task that makes the window.
    const icon = document.getElementById("window-icon").cloneNode();
    icon.removeAttribute("id");
    icon.hidden = false;
    const caption = document.createElement("span");
    caption.className = "title-text";
    caption.textContent = title;
    const close = document.createElement("button");
    close.className = "close-box";
    close.tabIndex = -1;
    close.setAttribute("aria-label", "关闭");
    close.addEventListener("click", () => post({ kind: EventKind.close, handle, key: 0, modifiers: 0 }));
    bar.append(icon, caption, close);

    const client = document.createElement("div");
    client.className = "client";
    client.style.top = `${classic.caption}px`;
    frame.append(bar, client);
    zoomText(frame, textZoom(pixels));
    return { frame, caption, client, close };
  }

  const page = {
    encoded: null, // bytes on their way to the core (gbk_codec.cpp)
    keyName,

    gbk(pointer) {
      let end = pointer;
      while (HEAPU8[end] !== 0) {
        ++end;
      }
      return DraveloGbk.decode(HEAPU8.subarray(pointer, end));
    },

    // An element's text as GBK bytes (gbk_codec.cpp). The core reads a text's length, then the
    // text, and may read it again: the bytes of the last text encoded serve while the text stays
    // the same (a pasted megabyte takes tens of milliseconds to encode).
    encodedText(handle) {
      const text = page.text(handle);
      if (!lastEncoded || lastEncoded.text !== text) {
        lastEncoded = { text, bytes: DraveloGbk.encode(text) };
      }
      return lastEncoded.bytes;
    },

    viewport() {
      return { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
    },

    // Milliseconds of the page's clock (its time origin and the time since), the low 32 bits.
    // Where the browser coarsens its clock (privacy settings step it by 16.67 ms and more), its
    // milliseconds alone take a few values only: when two reads show it stepping by more than a
    // millisecond, what crypto.getRandomValues gives spreads the result over the step.
    clock() {
      const read = () => performance.timeOrigin + performance.now();
      const first = read();
      let now = first;
      // A fine clock steps within microseconds, a coarse one within its step; one that never
      // steps counts as stepping by a whole cycle of the hidden number.
      for (let reads = 0; now === first && reads < 5e6; ++reads) {
        now = read();
      }
      const step = now === first ? 100 : now - first;
      if (step > 1) {
        const random = crypto.getRandomValues(new Uint32Array(1))[0] / 4294967296;
        now += random * step;
      }
      return Math.floor(now) % 4294967296;
    },

    // How much of its text a box shows at most: as many characters (UTF-16 code units) and lines.
    setBoxLimits(characters, lines) {
      Object.assign(classic, { boxCharacters: characters, boxLines: lines });
    },

    setFrame(border, caption, editEdge) {
      Object.assign(classic, { border, caption, editEdge });
      const root = document.documentElement.style;
      root.setProperty("--border", `${border}px`);
      root.setProperty("--caption", `${caption}px`);
    },

    textWidth(pixels, text) {
      const { text: span, zoom } = measuring(pixels);
      span.textContent = text;
      return span.getBoundingClientRect().width / zoom;
    },

    lineHeight(pixels) {
      if (!lineHeights.has(pixels)) {
        const { line, zoom } = measuring(pixels);
        line.textContent = "Ag";
        lineHeights.set(pixels, Math.ceil(line.getBoundingClientRect().height / zoom));
      }
      return lineHeights.get(pixels);
    },

    createWindow(handle, title, left, top, width, height, pixels) {
      started = true;
      const made = makeWindow(handle, title, pixels);
      const entry = { kind: Kind.window, element: made.frame, caption: made.caption,
                      client: made.client, close: made.close, shown: false, enabled: true, title,
                      pixels, textZoom: textZoom(pixels), scale: 1 };
      elements.set(handle, entry);
      document.getElementById("desktop").append(made.frame);
      document.title = title;
      page.setRect(handle, left, top, width, height);
    },

    createControl(handle, parent, kind, name, left, top, width, height, text, disabled) {
      const owner = elements.get(parent);
      let element;
      if (kind === Kind.edit) {
        element = document.createElement("input");
        element.type = "text";
        // A phone's keyboard with the digits first: a guess is a number. Any text can still be
        // typed or pasted.
        element.inputMode = "decimal";
        element.spellcheck = false;
        element.autocomplete = "off";
        element.value = text;
        // The selection stays, unseen, while the focus is away, and is there again when it comes
        // back: the focus coming by Tab selects nothing.
        let kept = null;
        element.addEventListener("blur", () => {
          kept = [element.selectionStart, element.selectionEnd, element.selectionDirection];
        });
        element.addEventListener("focus", () => {
          if (kept) {
            element.setSelectionRange(...kept);
          }
        });
        element.addEventListener("input", () => {
          post({ kind: EventKind.changed, handle, key: 0, modifiers: 0 });
        });
      } else if (kind === Kind.button) {
        element = document.createElement("button");
        element.type = "button";
        const caption = document.createElement("span"); // its text, zoomed apart (textZoom)
        caption.textContent = text;
        element.append(caption);
        element.addEventListener("click", () => post({ kind: EventKind.click, handle, key: 0, modifiers: 0 }));
      } else {
        element = document.createElement("div");
        const span = document.createElement("span");
        span.textContent = text;
        element.append(span);
      }
      element.className = ["", "edit", "label", "button"][kind];
      element.dataset.handle = handle;
      // The core moves the focus with Tab: the browser's own order has no part in it.
      if (kind !== Kind.label) {
        element.tabIndex = -1;
        element.disabled = disabled;
      }
      // The control's name is the program's identifier, for tools and tests; a screen reader
      // names it as the system would: a button by its caption, a label by its text, an edit box
      // by the label the backend finds for it (nameBy).
      element.dataset.control = name;
      element.id = `dravelo-control-${handle}`;
      element.hidden = true;
      const entry = { kind, element, shown: false, window: parent, enabled: !disabled,
                      line: page.lineHeight(owner.pixels), hit: null };
      elements.set(handle, entry);
      place(entry, left, top, width, height);
      owner.client.append(element);
    },

    destroy(handle) {
      const entry = elements.get(handle);
      if (!entry) {
        return;
      }
      for (const [each, other] of [...elements]) {
        if (each === handle || other.window === handle) {
          elements.delete(each);
        }
      }
      entry.element.remove();
    },

    // A window's controls, the topmost first.
    stacking(window) {
      const entry = elements.get(window);
      // Later siblings are drawn on top.
      const drawn = entry ? [...entry.client.children] : [];
      return drawn.reverse().map((each) => Number(each.dataset.handle));
    },

    // An edit box's accessible name: the text of the label `label`, kept current; none for 0.
    nameBy(handle, label) {
      const entry = elements.get(handle);
      const naming = elements.get(label);
      if (naming) {
        entry.element.setAttribute("aria-labelledby", naming.element.id);
      } else {
        entry.element.removeAttribute("aria-labelledby");
      }
    },

    placeBelow(handle, above) {
      const entry = elements.get(handle);
      const upper = elements.get(above);
      const parent = entry.element.parentElement;
      // Later siblings are drawn on top.
      if (upper && upper.element.parentElement === parent) {
        parent.insertBefore(entry.element, upper.element);
      } else {
        parent.append(entry.element);
      }
    },

    show(handle, shown) {
      const entry = elements.get(handle);
      entry.shown = shown;
      entry.element.hidden = !shown;
      fitWindowTargets(entry.kind === Kind.window ? entry : elements.get(entry.window));
    },

    isVisible(handle) {
      const entry = elements.get(handle);
      if (!entry || !entry.shown) {
        return false;
      }
      return entry.kind === Kind.window || page.isVisible(entry.window);
    },

    setEnabled(handle, enabled) {
      const entry = elements.get(handle);
      entry.enabled = enabled;
      if (entry.kind === Kind.window) {
        entry.element.inert = !enabled;
      } else if (entry.kind !== Kind.label) {
        entry.element.disabled = !enabled;
      }
    },

    isEnabled(handle) {
      const entry = elements.get(handle);
      return Boolean(entry && entry.enabled);
    },

    rect(handle) {
      const entry = elements.get(handle);
      return { left: entry.left, top: entry.top, width: entry.width, height: entry.height };
    },

    setRect(handle, left, top, width, height) {
      const entry = elements.get(handle);
      if (entry.kind === Kind.window) {
        placeWindow(entry, left, top, width, height);
      } else {
        place(entry, left, top, width, height);
        fitWindowTargets(elements.get(entry.window));
      }
    },

    text(handle) {
      const entry = elements.get(handle);
      if (!entry) {
        return "";
      }
      switch (entry.kind) {
        case Kind.window:
          return entry.title;
        case Kind.edit:
          return entry.element.value;
        default:
          return entry.element.textContent;
      }
    },

    setText(handle, text) {
      const entry = elements.get(handle);
      switch (entry.kind) {
        case Kind.window:
          entry.title = text;
          entry.caption.textContent = text;
          entry.element.setAttribute("aria-label", text);
          document.title = text;
          return;
        case Kind.edit:
          entry.element.value = text;
          entry.element.setSelectionRange(0, 0); // the caret before the text, as Win32 leaves it
          break;
        default: // a label's or a button's text
          entry.element.firstChild.textContent = text;
          break;
      }
    },

    setFocus(handle) {
      const entry = elements.get(handle);
      if (entry) {
        entry.element.focus({ preventScroll: true });
      }
    },

    focus() {
      return boxes.size > 0 ? 0 : handleOf(document.activeElement);
    },

    pageHasFocus() {
      return document.hasFocus();
    },

    takeEvent() {
      return queue.shift() || null;
    },

    eventQueued() {
      if (!idleWorkPlanned) {
        idleWorkPlanned = true;
        deriveEncoderWhenIdle(); // not in the player's first guess
      }
      return queue.length > 0 ? Promise.resolve() : new Promise((resolve) => { wakeLoop = resolve; });
    },

    // What the program waits for: "input" in its loop, "box" in a message box, "ended", or ""
    // while it runs; "failed" once it could not start or go on. A test knows from it when the
    // page has done with what it was given.
    waitingFor() {
      if (failed) {
        return "failed";
      }
      if (ended) {
        return "ended";
      }
      if (queue.length > 0) {
        return "";
      }
      return awaitedBoxes > 0 ? "box" : wakeLoop ? "input" : "";
    },

    // A quit ends the wait for input, and every open box unanswered.
    quitPosted() {
      for (const [, box] of boxes) {
        box.finish(0);
      }
      if (wakeLoop) {
        const wake = wakeLoop;
        wakeLoop = null;
        wake();
      }
    },

    openBox(text, caption, layout) {
      const id = nextBox++;
      let resolve;
      boxResults.set(id, new Promise((settle) => { resolve = settle; }));
      const shown = { mostCharacters: classic.boxCharacters, mostLines: classic.boxLines };
      const laidOut = { ...layout, ...shown, ...boxScale() };
      boxes.set(id, DraveloBox.open(id, text, caption, laidOut, (result) => {
        boxes.delete(id);
        resolve(result);
      }));
      return id;
    },

    // The box's result once it has been closed, also when it was closed before the program asked.
    async boxClosed(id) {
      const result = boxResults.get(id);
      boxResults.delete(id);
      ++awaitedBoxes;
      try {
        return result ? await result : 0;
      } finally {
        --awaitedBoxes;
      }
    },

    // On a touch screen, where a finger can tap each of `targets`, elements in `container`, drawn
    // at `scale` and zoomed by `zoom` (fingerTarget): their hit margins in the container's pixels
    // (fitTargets). Null elsewhere.
    fingerMargins(container, targets, scale, zoom) {
      if (!touchScreen.matches) {
        return null;
      }
      return fitTargets(targets.map((each) => faceIn(container, each)), fingerTarget(scale, zoom));
    },

    setCloseMargin(close, margin) {
      setCloseMargin(close, margin || noMargin);
    },

    ended(code) {
      if (failed) {
        return;
      }
      ended = true;
      for (const handle of [...elements.keys()]) {
        page.destroy(handle);
      }
      const status = document.getElementById("ended");
      // In words; the exit code only where something went wrong.
      const words = code === 0 ? "游戏已结束。" : `游戏已结束，退出代码 ${code}。`;
      status.dataset.code = code;
      // An unseen copy of the words gives the status its final size at once, so that it lays
      // out once and its button stays where it first shows.
      status.querySelector(".ended-room").textContent = words;
      status.hidden = false;
      status.querySelector("button").focus();
      // The text comes once the region has been drawn empty: a screen reader announces a change
      // of a status it already shows, not one that appears with its text.
      requestAnimationFrame(() => setTimeout(() => {
        status.querySelector(".ended-text").textContent = words;
      }, 0));
    },
  };

  // Work for when the page is idle, where the browser can tell (else a few milliseconds after the
  // next frame), with how long it may take.
  function whenIdle(work) {
    if (typeof requestIdleCallback === "function") {
      requestIdleCallback(work, { timeout: 1000 });
    } else {
      requestAnimationFrame(() => setTimeout(() => {
        const end = performance.now() + 4;
        work({ timeRemaining: () => Math.max(end - performance.now(), 0) });
      }, 0));
    }
  }

  // The text encoder, a little at a time while the page is idle after start-up.
  function deriveEncoderWhenIdle() {
    whenIdle((deadline) => {
      if (!DraveloGbk.prepare(() => deadline.timeRemaining() > 1)) {
        deriveEncoderWhenIdle();
      }
    });
  }

  // Why the game could not start or go on, in Chinese and in English.
  const kFailures = {
    noWasm: ["浏览器没有提供 WebAssembly（不支持，或已关闭）。",
             "this browser offers no WebAssembly (it lacks it, or it is turned off)."],
    refused: ["浏览器的安全策略不允许运行它的 WebAssembly。",
              "a security policy of the browser refuses to run its WebAssembly."],
    compile: ["它的 WebAssembly 无法编译。", "its WebAssembly could not be compiled."],
    abort: ["程序异常中止。", "the program aborted."],
  };
  let wasmRefused = false; // a security policy refused to compile WebAssembly

  function showFailure() {
    const panel = document.getElementById("failed");
    const [chinese, english] = kFailures[failed.cause];
    const [zh, en] = panel.querySelectorAll(".headline");
    zh.textContent = (started ? "游戏已中止：" : "游戏无法启动：") + chinese;
    en.textContent = (started ? "The game stopped: " : "The game could not start: ") + english;
    panel.querySelector(".detail").textContent = failed.detail;
    panel.dataset.cause = failed.cause;
    panel.hidden = false;
  }

  // The program could not start, or aborted: the page says so instead of going blank.
  function fail(error) {
    if (failed) {
      return;
    }
    let cause = "abort";
    if (typeof WebAssembly !== "object") {
      cause = "noWasm";
    } else if (wasmRefused) {
      cause = "refused";
    } else if (error instanceof WebAssembly.CompileError ||
               error instanceof WebAssembly.LinkError) {
      cause = "compile";
    }
    failed = { cause, detail: String(error && error.message ? error.message : error) };
    for (const [, box] of boxes) {
      box.dialog.remove();
    }
    boxes.clear();
    for (const handle of [...elements.keys()]) {
      page.destroy(handle);
    }
    document.getElementById("ended").hidden = true;
    showFailure();
  }
  page.fail = fail;

  function isProgramError(error) {
    return typeof WebAssembly === "object" &&
        (error instanceof WebAssembly.RuntimeError || error instanceof WebAssembly.CompileError ||
         error instanceof WebAssembly.LinkError);
  }
  // Before the program has made its window any error ends the start; after, the program's own.
  window.addEventListener("error", (event) => {
    if (!started || isProgramError(event.error)) {
      fail(event.error || event.message);
    }
  });
  window.addEventListener("unhandledrejection", (event) => {
    if (!started || isProgramError(event.reason)) {
      fail(event.reason);
    }
  });
  // A policy's refusal is reported after the error it caused.
  document.addEventListener("securitypolicyviolation", (event) => {
    if (event.blockedURI === "wasm-eval" || event.blockedURI === "eval") {
      wasmRefused = true;
      if (failed && !started) {
        failed.cause = "refused";
        showFailure();
      }
    }
  });

  document.addEventListener("keydown", onKeyDown, true);
  document.addEventListener("focusin", (event) => keepInView(event.target));
  document.addEventListener("pointerdown", onPointerDown, true);
  document.addEventListener("mousedown", onMouseDown, true);
  // The root element is as large as the viewport less its scroll bars. Only a change counts: the
  // observer reports the size it first sees too, maybe after the program has placed a window.
  let arrangedFor = page.viewport();
  new ResizeObserver(() => {
    const view = page.viewport();
    if (view.width !== arrangedFor.width || view.height !== arrangedFor.height) {
      arrangedFor = view;
      arrange();
    }
  }).observe(document.documentElement);
  touchScreen.addEventListener("change", arrange);
  window.addEventListener("blur", () => {
    const handle = shownWindow();
    if (handle && boxes.size === 0) {
      post({ kind: EventKind.pageBlur, handle, key: 0, modifiers: 0 });
    }
  });
  window.addEventListener("focus", () => {
    const handle = shownWindow();
    if (handle && boxes.size === 0) {
      post({ kind: EventKind.pageFocus, handle, key: 0, modifiers: 0 });
    }
  });
  document.addEventListener("DOMContentLoaded", () => {
    document.querySelector("#ended button").addEventListener("click", () => location.reload());
  });
  return page;
})();

// The program's WebAssembly comes in the page as base64, in a data block (which no script parser
// has to read), and is decoded here at once for emcc's loader: natively where the browser can,
// else through atob, whose string a loop copies into bytes.
var Module = {
  onAbort: (what) => DraveloPage.fail(what),
  wasmBinary: ((text) => {
    if (typeof Uint8Array.fromBase64 === "function") {
      return Uint8Array.fromBase64(text);
    }
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
      bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
  })(document.getElementById("program-wasm").textContent.trim()),
};
// The program measures its texts as it starts: where it needs the page's own glyphs, it starts once
// they have loaded, as a run dependency of emcc's runtime (whose functions are the page's globals).
if (DraveloGlyphs.loading) {
  Module.preRun = [() => {
    addRunDependency("glyphs");
    DraveloGlyphs.loading.then(() => removeRunDependency("glyphs"));
  }];
}
