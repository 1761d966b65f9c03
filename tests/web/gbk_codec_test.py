#!/usr/bin/python3
"""The page's GBK codec (platform/web/page/gbk_codec.js) against glibc's iconv, the Qt build's
converter, over every Unicode character, under node:

- every character that GB18030 encodes in glibc comes back from the page's encoder and decoder
  exactly as it went in, as it does through the Qt build;
- every character of GBK gets the bytes that the Qt build gives it (GB18030's, which are GBK's
  own for all of them);
- every such sequence of bytes, the other way, gives the character.

    gbk_codec_test.py CODEC_JS
"""

import json
import subprocess
import sys
import tempfile
from pathlib import Path

CHECK = r"""
const codec = require(process.argv[2]);
const fs = require("fs");
const lines = (path) => {
  const bytes = fs.readFileSync(path), each = [];
  for (let start = 0, at = 0; at < bytes.length; ++at) {
    if (bytes[at] === 10) { each.push(bytes.subarray(start, at)); start = at + 1; }
  }
  return each;
};
const points = JSON.parse(fs.readFileSync(process.argv[3]));
const gb18030 = lines(process.argv[4]), gbk = lines(process.argv[5]);
const hex = (bytes) => Buffer.from(bytes).toString("hex");
const troubles = [];
points.forEach((point, i) => {
  const text = String.fromCodePoint(point);
  const bytes = codec.encode(text);
  const name = "U+" + point.toString(16).toUpperCase();
  if (gb18030[i].length > 0 && codec.decode(bytes) !== text) {
    troubles.push(`${name} does not come back: ${hex(bytes)}`);
  }
  if (gbk[i].length > 0 && hex(bytes) !== hex(gb18030[i])) {
    troubles.push(`${name} is ${hex(bytes)}, the Qt build's ${hex(gb18030[i])}`);
  }
  if (gbk[i].length > 0 && codec.decode(gb18030[i]) !== text) {
    troubles.push(`${hex(gb18030[i])} reads as ${JSON.stringify(codec.decode(gb18030[i]))}, not ${name}`);
  }
});
console.log(troubles.slice(0, 20).join("\n"));
console.log(`${points.length} characters, ${troubles.length} wrong`);
process.exit(troubles.length === 0 ? 0 : 1);
"""


def iconv(data, to):
    """Each line converted on its own; a line glibc cannot convert comes out empty."""
    result = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", to], input=data,
                            capture_output=True, check=False)
    return result.stdout


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    # Every scalar value but the line break that separates them.
    points = [p for p in range(1, 0x110000) if not 0xD800 <= p <= 0xDFFF and p != 0x0A]
    data = "".join(chr(p) + "\n" for p in points).encode("utf-8")
    with tempfile.TemporaryDirectory() as work:
        folder = Path(work)
        (folder / "points.json").write_text(json.dumps(points))
        for name, code in (("gb18030", "GB18030"), ("gbk", "GBK")):
            (folder / name).write_bytes(iconv(data, code))
        (folder / "check.js").write_text(CHECK)
        status = subprocess.run(["node", str(folder / "check.js"), str(Path(sys.argv[1]).resolve()),
                                 str(folder / "points.json"), str(folder / "gb18030"),
                                 str(folder / "gbk")], check=False)
    sys.exit(status.returncode)


if __name__ == "__main__":
    main()
