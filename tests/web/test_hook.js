// The test page's way in (tests/web/test_page.cpp): the uptime that the next draw reads, first
// from the address (dravelo_test.html#uptime=N), then as the test sets it; and whether the next
// block of memory the game asks for is refused.
"use strict";

var draveloTest = { uptime: 0, refuseNextBlock: false };
(() => {
  const given = /(?:^#|&)uptime=(\d+)/.exec(location.hash);
  if (given) {
    draveloTest.uptime = Number(given[1]);
  }
})();
