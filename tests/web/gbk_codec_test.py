#!/usr/bin/python3
"""The page's GBK codec (platform/web/page/gbk_codec.js), under node:

- the cases that every GBK codec of the game passes (tests/support/gbk_codec_cases.txt, which
  says what they mean), but those that only a codec reading each byte after a bad one afresh
  passes: the page reads with the browser's decoder;
- against glibc's iconv, the Qt build's converter, over every Unicode character: every character
  that GB18030 encodes in glibc comes back from the page's encoder and decoder exactly as it went
  in, as it does through the Qt build; every character of GBK gets the bytes that the Qt build
  gives it (GB18030's, which are GBK's own for all of them); every such sequence of bytes, the
  other way, gives the character.

    gbk_codec_test.py CODEC_JS CASES
"""

import json
import re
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
const cases = JSON.parse(fs.readFileSync(process.argv[6]));
const hex = (bytes) => Buffer.from(bytes).toString("hex");
const units = (text) => Array.from(text, (_, i) => text.charCodeAt(i).toString(16)).join(" ");
const troubles = [];
cases.forEach((each) => {
  const text = String.fromCharCode(...each.text);
  const bytes = Uint8Array.from(each.bytes);
  if (each.written && hex(codec.encode(text)) !== hex(bytes)) {
    troubles.push(`${each.where}\n  written as ${hex(codec.encode(text))}`);
  }
  if (each.read && codec.decode(bytes) !== text) {
    troubles.push(`${each.where}\n  read as ${JSON.stringify(codec.decode(bytes))} (${units(codec.decode(bytes))})`);
  }
});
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
console.log(`${cases.length} cases and ${points.length} characters, ${troubles.length} wrong`);
process.exit(troubles.length === 0 ? 0 : 1);
"""


def read_cases(path):
    """The cases of the file at `path`, for the check: TEXT as UTF-16 units (a lone surrogate
    among them where a case has one), BYTES as numbers. The read-afresh ones are checked for their
    form and left out."""
    cases = []
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path}:{number}: {line}"
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        match = re.fullmatch(r'\s*(\S+)\s+(?:x(\d+)\s+)?"((?:[^"\\]|\\.)*)"([^#]*)(#.*)?', line)
        if match is None:
            sys.exit(f"{where}: not a case")
        how, times, quoted, hex_groups = match.group(1), int(match.group(2) or 1), *match.group(3, 4)
        if how not in ("both", "write", "read", "read-afresh"):
            sys.exit(f"{where}: an unknown HOW {how}")
        text = []
        for escape, character in re.findall(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)|(.)", quoted):
            if character:
                text += utf16_units(ord(character))
            elif escape[0] == "u":
                text.append(int(escape[1:], 16))
            elif escape[0] == "U":
                text += utf16_units(int(escape[1:], 16))
            elif escape in "trn\\\"":
                text.append(ord({"t": "\t", "r": "\r", "n": "\n"}.get(escape, escape)))
            else:
                sys.exit(f"{where}: an unknown escape \\{escape}")
        digits = "".join(hex_groups.split())
        if len(digits) % 2 != 0:
            sys.exit(f"{where}: an odd number of hexadecimal digits")
        if how == "read-afresh":
            continue
        cases.append({"where": where, "written": how in ("both", "write"),
                      "read": how in ("both", "read"), "text": text * times,
                      "bytes": list(bytes.fromhex(digits)) * times})
    return cases


def utf16_units(point):
    if point < 0x10000:
        return [point]
    point -= 0x10000
    return [0xD800 + (point >> 10), 0xDC00 + (point & 0x3FF)]


def iconv(data, to):
    """Each line converted on its own; a line glibc cannot convert comes out empty."""
    result = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", to], input=data,
                            capture_output=True, check=False)
    return result.stdout


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    cases = read_cases(sys.argv[2])
    # Every scalar value but the line break that separates them.
    points = [p for p in range(1, 0x110000) if not 0xD800 <= p <= 0xDFFF and p != 0x0A]
    data = "".join(chr(p) + "\n" for p in points).encode("utf-8")
    with tempfile.TemporaryDirectory() as work:
        folder = Path(work)
        (folder / "points.json").write_text(json.dumps(points))
        (folder / "cases.json").write_text(json.dumps(cases))
        for name, code in (("gb18030", "GB18030"), ("gbk", "GBK")):
            (folder / name).write_bytes(iconv(data, code))
        (folder / "check.js").write_text(CHECK)
        status = subprocess.run(["node", str(folder / "check.js"), str(Path(sys.argv[1]).resolve()),
                                 str(folder / "points.json"), str(folder / "gb18030"),
                                 str(folder / "gbk"), str(folder / "cases.json")], check=False)
    sys.exit(status.returncode)


if __name__ == "__main__":
    main()
