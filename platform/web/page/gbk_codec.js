// Between the core's texts (GBK bytes) and the page's (Unicode). Both directions go through
// GB18030, which agrees with GBK on every GBK character and encodes every other character too, as
// the Qt build converts. The browser decodes (TextDecoder); the encoder is the decoder's inverse,
// derived from it when the page is idle after start-up (or the first time a text leaves the page,
// if that comes first), so that the two can never disagree.
"use strict";

var DraveloGbk = (() => {
  const decoder = new TextDecoder("gb18030");
  // The browser reads A3A0 as the ideographic space (as A1A1); GB18030-2005, and so the Qt build,
  // as U+E5E5, which has no other code. The page keeps it so, so that U+E5E5 round-trips too.
  const kE5E5Lead = 0xa3;
  const kE5E5Trail = 0xa0;
  // The single byte 0x80 is the euro sign in code page 936. Browsers read it so; a decoder built
  // on ICU's converter (Debian's node) reads U+FFFD, so the page says it itself.
  const kEuro = 0x80;

  // Where each character of GB18030 bytes ends: one byte below 0x80, four when a digit follows
  // the lead byte, otherwise two.
  function decodeKeepingE5E5AndEuro(bytes) {
    let text = "";
    let from = 0;
    for (let at = 0; at < bytes.length;) {
      const lead = bytes[at];
      const next = at + 1 < bytes.length ? bytes[at + 1] : -1;
      const length = lead < 0x81 || lead === 0xff ? 1 : next >= 0x30 && next <= 0x39 ? 4 : 2;
      if (lead === kE5E5Lead && next === kE5E5Trail) {
        text += decoder.decode(bytes.subarray(from, at)) + "\ue5e5";
        from = at + 2;
      } else if (lead === kEuro) {
        text += decoder.decode(bytes.subarray(from, at)) + "\u20ac";
        from = at + 1;
      }
      at += length;
    }
    return text + decoder.decode(bytes.subarray(from));
  }
  let codes = null; // a UTF-16 code unit's bytes, packed big-endian; 0: none found

  function decodeAll(bytes, count) {
    // Each sequence decodes to one code unit; a batch that did otherwise is done one at a time.
    const text = decoder.decode(bytes);
    if (text.length === count) {
      return text;
    }
    const width = bytes.length / count;
    let each = "";
    for (let i = 0; i < count; ++i) {
      const one = decoder.decode(bytes.subarray(i * width, i * width + width));
      each += one.length === 1 ? one : "\uFFFD";
    }
    return each;
  }

  // The encoder's table, derived in steps of one lead byte (or one run of four-byte codes) each,
  // so that the page can derive it a little at a time while idle.
  function* deriveInSteps() {
    const table = new Uint32Array(0x10000);
    for (let unit = 0; unit < 0x80; ++unit) {
      table[unit] = unit;
    }
    // Two bytes: lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE.
    const trails = [];
    for (let trail = 0x40; trail <= 0xfe; ++trail) {
      if (trail !== 0x7f) {
        trails.push(trail);
      }
    }
    for (let lead = 0x81; lead <= 0xfe; ++lead) {
      const bytes = new Uint8Array(trails.length * 2);
      trails.forEach((trail, i) => {
        bytes[2 * i] = lead;
        bytes[2 * i + 1] = trail;
      });
      const text = decodeAll(bytes, trails.length);
      for (let i = 0; i < trails.length; ++i) {
        const unit = text.charCodeAt(i);
        if (unit !== 0xfffd && table[unit] === 0) {
          table[unit] = (lead << 8) | trails[i];
        }
      }
      yield;
    }
    // Four bytes for the rest of the BMP: 0x81308130 up to 0x8431A439, the first 39420 of them.
    for (let first = 0x81; first <= 0x84; ++first) {
      for (let second = 0x30; second <= 0x39; ++second) {
        const bytes = new Uint8Array(126 * 10 * 4);
        let n = 0;
        for (let third = 0x81; third <= 0xfe; ++third) {
          for (let fourth = 0x30; fourth <= 0x39; ++fourth) {
            bytes.set([first, second, third, fourth], 4 * n++);
          }
        }
        const text = decodeAll(bytes, n);
        for (let i = 0; i < n; ++i) {
          // Every one of these is a character, U+FFFD among them.
          const unit = text.charCodeAt(i);
          if (table[unit] === 0) {
            table[unit] = ((first << 24) | (second << 16) | (bytes[4 * i + 2] << 8) | bytes[4 * i + 3]) >>> 0;
          }
        }
        yield;
      }
    }
    table[0xe5e5] = 0xa3a0;
    codes = table;
  }
  let derivation = null; // the steps under way

  // Takes steps of the derivation, at least one, while `more()` says so; true once it is done.
  function derive(more) {
    if (codes === null) {
      derivation = derivation || deriveInSteps();
      do {
        if (derivation.next().done) {
          derivation = null;
          break;
        }
      } while (more());
    }
    return codes !== null;
  }

  // The four bytes of a character beyond the BMP, counted on from 0x90308130 for U+10000, written
  // to `out` at `at`.
  function beyond(codePoint, out, at) {
    let index = codePoint - 0x10000;
    const fourth = index % 10;
    index = (index - fourth) / 10;
    const third = index % 126;
    index = (index - third) / 126;
    const second = index % 10;
    const first = (index - second) / 10;
    out.set([0x90 + first, 0x30 + second, 0x81 + third, 0x30 + fourth], at);
  }

  return {
    // The text of GBK (GB18030) bytes. A sequence that is no character becomes U+FFFD; the single
    // byte 0x80 is the euro sign, as code page 936 reads it.
    decode(bytes) {
      // Either may also be a trail byte: those texts take the slower way, which tells.
      if (bytes.includes(kEuro)) {
        return decodeKeepingE5E5AndEuro(bytes);
      }
      for (let at = bytes.indexOf(kE5E5Lead); at >= 0; at = bytes.indexOf(kE5E5Lead, at + 1)) {
        if (bytes[at + 1] === kE5E5Trail) {
          return decodeKeepingE5E5AndEuro(bytes);
        }
      }
      return decoder.decode(bytes);
    },
    // Derives the encoder where it costs the player nothing, and not when the first text leaves
    // the page: a step at least, and more while `more()` says so (the page asks while idle after
    // start-up). True once it is derived.
    prepare(more) {
      return derive(more);
    },
    // Whether the encoder has been derived.
    prepared() {
      return codes !== null;
    },
    // The GB18030 bytes of a text. A lone surrogate, which is no character, becomes '?'.
    encode(text) {
      derive(() => true);
      // At most four bytes a code unit; written in place, as a pasted megabyte is read at once.
      const out = new Uint8Array(text.length * 4);
      let n = 0;
      for (let i = 0; i < text.length; ++i) {
        const unit = text.charCodeAt(i);
        if (unit < 0x80) {
          out[n++] = unit;
          continue;
        }
        if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.length) {
          const low = text.charCodeAt(i + 1);
          if (low >= 0xdc00 && low <= 0xdfff) {
            beyond(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00), out, n);
            n += 4;
            ++i;
            continue;
          }
        }
        const code = codes[unit];
        if (code === 0) {
          out[n++] = 0x3f;
        } else if (code > 0xffffff) {
          out[n++] = code >>> 24;
          out[n++] = (code >>> 16) & 0xff;
          out[n++] = (code >>> 8) & 0xff;
          out[n++] = code & 0xff;
        } else {
          out[n++] = code >>> 8;
          out[n++] = code & 0xff;
        }
      }
      return out.slice(0, n);
    },
  };
})();

if (typeof module === "object" && module.exports) {
  module.exports = DraveloGbk;
}
