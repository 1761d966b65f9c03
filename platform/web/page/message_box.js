// The message box as a modal <dialog>, laid out and labelled as a Win32 one: a caption with a
// close box, the icon that the style asks for, the text, and the buttons of the style. While it is
// open nothing else on the page takes input. OK, Enter and Space press the focused button; Esc
// and the close box close it as its Cancel button does, or its one button.
"use strict";

var DraveloBox = (() => {
  // Win32 message box style bits.
  const kButtonsMask = 0x0f;
  const kIconMask = 0xf0;
  const kDefaultButtonShift = 8;
  const kDefaultButtonMask = 0x0f;
  const kIconStop = 0x10;
  const Result = { ok: 1, cancel: 2, abort: 3, retry: 4, ignore: 5, yes: 6, no: 7 };
  // As a Chinese Windows labels them.
  const ok = ["确定", Result.ok];
  const cancel = ["取消", Result.cancel];
  const kButtonSets = [
    [ok],
    [ok, cancel],
    [["中止(A)", Result.abort], ["重试(R)", Result.retry], ["忽略(I)", Result.ignore]],
    [["是(Y)", Result.yes], ["否(N)", Result.no], cancel],
    [["是(Y)", Result.yes], ["否(N)", Result.no]],
    [["重试(R)", Result.retry], cancel],
  ];
  let count = 0;

  function open(text, caption, style, done) {
    const id = `dravelo-box-${++count}`;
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
    if ((style & kIconMask) === kIconStop) {
      const icon = document.createElement("div");
      icon.className = "box-icon stop";
      icon.setAttribute("aria-hidden", "true");
      body.append(icon);
    }
    const message = document.createElement("div");
    message.className = "box-text";
    message.id = `${id}-text`;
    // CR LF, CR and LF each break the line, as in a Win32 box.
    message.textContent = text.replace(/\r\n|\r/g, "\n");
    body.append(message);

    const row = document.createElement("div");
    row.className = "box-buttons";
    const set = kButtonSets[style & kButtonsMask] || kButtonSets[0];
    const buttons = set.map(([label, result]) => {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.addEventListener("click", () => finish(result));
      row.append(button);
      return button;
    });
    const escape = set.find(([, result]) => result === Result.cancel) || (set.length === 1 ? set[0] : null);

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
      if (event.key === "Tab") {
        // Round the box's buttons only, never out of the box.
        event.preventDefault();
        const at = buttons.indexOf(document.activeElement);
        const step = event.shiftKey ? buttons.length - 1 : 1;
        buttons[(Math.max(at, 0) + step) % buttons.length].focus();
      } else if (event.key === "Escape") {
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
    document.body.append(dialog);
    dialog.showModal();
    const chosen = (style >> kDefaultButtonShift) & kDefaultButtonMask;
    buttons[chosen < buttons.length ? chosen : 0].focus();
    return { dialog, finish };
  }

  return { open };
})();
