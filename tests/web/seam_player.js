// The seam page's way out to its player, the harness (seam_test.py) that works the page through
// WebDriver: the program asks for an action and waits until the harness has played it; a box's
// answer waits until the box is open. What the program prints is kept for the harness.
"use strict";

var SeamPlayer = (() => {
  const requests = [];
  let harnessWaits = null; // the harness, waiting for the next request
  let programWaits = null; // the program, waiting for the harness to play its request
  const boxScripts = [];
  const printed = [];

  function post(request) {
    requests.push(request);
    if (harnessWaits) {
      const wake = harnessWaits;
      harnessWaits = null;
      wake();
    }
  }

  // The events the program takes from the page's queue, counted: the program knows from the
  // count whether a delivery brought anything.
  let taken = 0;
  const takeEvent = DraveloPage.takeEvent;
  DraveloPage.takeEvent = () => {
    const event = takeEvent();
    taken += event ? 1 : 0;
    return event;
  };

  // A box the program opens: the harness answers it as the program said beforehand.
  const openBox = DraveloPage.openBox;
  DraveloPage.openBox = (...args) => {
    const id = openBox(...args);
    if (boxScripts.length > 0) {
      post({ action: "answer-box", ...boxScripts.shift() });
    }
    return id;
  };

  return {
    ask(request) {
      post(request);
      return new Promise((resolve) => { programWaits = resolve; });
    },
    expectBox(script) {
      boxScripts.push(script);
    },
    print(line) {
      printed.push(line);
    },
    finish(code) {
      post({ action: "finished", code });
    },
    eventsTaken() {
      return taken;
    },

    // The harness's side.
    next() {
      if (requests.length > 0) {
        return Promise.resolve(requests.shift());
      }
      return new Promise((resolve) => { harnessWaits = () => resolve(requests.shift()); });
    },
    played() {
      if (programWaits) {
        const wake = programWaits;
        programWaits = null;
        wake();
      }
    },
    takePrinted() {
      return printed.splice(0);
    },
  };
})();

// gtest's output, and its options from the address: seam_page.html#--gtest_filter=...
Module.print = (line) => SeamPlayer.print(line);
Module.printErr = (line) => SeamPlayer.print(line);
Module.arguments = decodeURIComponent(location.hash.slice(1)).split(" ").filter((a) => a);
