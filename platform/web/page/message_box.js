// The message box as a modal <dialog>, laid out and labelled as a Win32 one: a caption with a
// close box, the icon, the text and the buttons that the backend says the box's style shows
// (platform/classic_window.h). While it is open nothing else on the page takes input. OK, Enter
// and Space press the focused button; Esc and the close box press the button the backend names
// for them (Cancel, or the one button).
"use strict";

var DraveloBox = (() => {
  // As classic::BoxIcon numbers them.
  const kIconStop = 1;

  let characters = null;
  // `lines` (line breaks as "\n") as a box shows them: unchanged when they fit both limits, else
  // the first `mostLines` lines and `mostCharacters` code units at most, cut where a character
  // ends (never inside a surrogate pair or before a combining mark), then "…". A longer text
  // would make a box taller than the screen, and a very long one takes seconds to lay out.
  function shownInBox(lines, mostCharacters, mostLines) {
    let cut = Math.min(lines.length, mostCharacters);
    let breaks = 0;
    for (let at = lines.indexOf("\n"); at >= 0 && at < cut; at = lines.indexOf("\n", at + 1)) {
      if (++breaks === mostLines) {
        cut = at; // the last line shown ends here, with the ellipsis
        break;
      }
    }
    if (cut === lines.length) {
      return lines;
    }
    // Whether a character ends at `cut` depends on what comes just before and after it (a
    // following mark may be a surrogate pair), not on the rest of a long text.
    characters = characters || new Intl.Segmenter(undefined, { granularity: "grapheme" });
    cut = characters.segment(lines.slice(0, cut + 2)).containing(cut).index;
    return `${lines.slice(0, cut)}\u2026`;
  }

  // A caption's text in an element of its own, which a window's text zoom reaches (page.css,
  // .text-zoomed).
  function captionOf(text) {
    const span = document.createElement("span");
    span.textContent = text;
    return span;
  }

  // `number`: the page's number for the box (DraveloPage.openBox), which names its parts.
  // `layout`: { buttons: [[caption, result], ...], defaultButton, escapeButton (-1: none), icon,
  // mostCharacters, mostLines (what it shows of the text at most), scale, textZoom (its
  // window's: DraveloPage.placeWindow) }.
  // A caption's "&" marks its access key, as in a Win32 caption; the key is shown, not the "&".
  function open(number, text, caption, layout, done) {
    const id = `dravelo-box-${number}`;
    const dialog = document.createElement("dialog");
    dialog.className = "dravelo-box";
    dialog.setAttribute("role", "alertdialog");
    dialog.setAttribute("aria-labelledby", `${id}-caption`);
    dialog.setAttribute("aria-describedby", `${id}-text`);

    const bar = document.createElement("div");
    bar.className = "title-bar";
    const title = document.createElement("span");
    title.className = "title-text";
    title.id = `${id}-caption`;
    title.textContent = caption;
    const close = document.createElement("button");
    close.className = "close-box";
    close.tabIndex = -1;
    close.setAttribute("aria-label", "关闭");
    bar.append(title, close);

    const body = document.createElement("div");
    body.className = "box-body";
    if (layout.icon === kIconStop) {
      const icon = document.createElement("div");
      icon.className = "box-icon stop";
      icon.setAttribute("aria-hidden", "true");
      body.append(icon);
    }
    const message = document.createElement("div");
    message.className = "box-text";
    message.id = `${id}-text`;
    // CR LF, CR and LF each break the line, as in a Win32 box.
    const lines = text.replace(/\r\n|\r/g, "\n");
    message.textContent = shownInBox(lines, layout.mostCharacters, layout.mostLines);
    body.append(message);
    if (message.textContent !== lines) {
      // The whole of it, for a screen reader; never laid out.
      const whole = document.createElement("div");
      whole.id = `${id}-whole`;
      whole.hidden = true;
      whole.textContent = lines;
      body.append(whole);
      dialog.setAttribute("aria-describedby", whole.id);
    }

    const row = document.createElement("div");
    row.className = "box-buttons";
    const set = layout.buttons;
    const buttons = set.map(([label, result]) => {
      const button = document.createElement("button");
      button.type = "button";
      button.append(captionOf(label.replace(/&(.)/g, "$1")));
      button.addEventListener("click", () => finish(result));
      row.append(button);
      return button;
    });
    const escape = layout.escapeButton >= 0 ? set[layout.escapeButton] : null;

    dialog.append(bar, body, row);
    let finished = false;
    function finish(result) {
      if (finished) {
        return;
      }
      finished = true;
      dialog.close();
      dialog.remove();
      done(result);
    }
    close.addEventListener("click", () => {
      if (escape) {
        finish(escape[1]);
      }
    });
    // Esc: the browser would close the dialog itself.
    dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      if (escape) {
        finish(escape[1]);
      }
    });
    dialog.addEventListener("keydown", (event) => {
      const key = DraveloPage.keyName(event);
      if (key === "Tab") {
        // Round the box's buttons only, never out of the box.
        event.preventDefault();
        const at = buttons.indexOf(document.activeElement);
        const step = event.shiftKey ? buttons.length - 1 : 1;
        buttons[(Math.max(at, 0) + step) % buttons.length].focus();
      } else if (key === "Escape") {
        event.preventDefault();
        if (escape) {
          finish(escape[1]);
        }
      }
    });
    // Clicks leave the focus on the box's buttons.
    dialog.addEventListener("mousedown", (event) => {
      if (!buttons.includes(event.target)) {
        event.preventDefault();
      }
    });
    // The box takes its window's scale: on a touch screen, and where the window's text is zoomed
    // for a browser's minimum font size (DraveloPage.placeWindow: a zoom of its own lengths, and a
    // transform for the rest). It fits the viewport, centred in it, or lies on the page, its
    // caption at the top of what shows, and scrolls with the page: never with a scroll bar of its
    // own, which would cut its caption and close box.
    // What needs no measuring is set before the box shows: a change after showModal would lay the
    // page out again and hit-test the pointer again, which costs Chromium 50 ms with a megabyte in
    // an edit box of the page.
    const style = dialog.style;
    function scaleTo({ scale, textZoom }) {
      style.zoom = textZoom === 1 ? "" : textZoom;
      dialog.classList.toggle("text-zoomed", textZoom !== 1);
      style.setProperty("--text-zoom", textZoom);
      style.transform = scale === textZoom ? "" : `scale(${scale / textZoom})`;
      style.position = style.inset = style.margin = style.transformOrigin = "";
    }
    function fit({ scale, textZoom }) {
      const view = DraveloPage.viewport();
      const drawn = dialog.getBoundingClientRect();
      if (drawn.width > view.width || drawn.height > view.height) {
        style.position = "absolute";
        style.inset = "auto";
        style.margin = "0";
        style.transformOrigin = "0 0";
        // Its own lengths, left and top too, are zoomed.
        style.left = `${(scrollX + Math.max((view.width - drawn.width) / 2, 0)) / textZoom}px`;
        style.top = `${scrollY / textZoom}px`;
      }
      // Where a finger can tap the close box and the buttons (DraveloPage.fingerMargins): the
      // buttons' margins are drawn by nothing (page.css).
      const margins = DraveloPage.fingerMargins(dialog, [close, ...buttons], scale, textZoom);
      DraveloPage.setCloseMargin(close, margins && margins[0]);
      buttons.forEach((button, i) => {
        for (const side of ["top", "right", "bottom", "left"]) {
          button.style.setProperty(`--hit-${side}`, margins ? `${margins[i + 1][side]}px` : "");
        }
      });
    }
    function place(scaling) {
      scaleTo(scaling);
      fit(scaling);
    }

    document.body.append(dialog);
    // showModal focuses the default button itself: a focus() after it would update the pointer's
    // hover a second time, which costs Chromium 50 ms with a megabyte in an edit box of the page.
    buttons[layout.defaultButton].autofocus = true;
    scaleTo(layout);
    dialog.showModal();
    fit(layout);
    return { dialog, finish, place };
  }

  return { open };
})();
