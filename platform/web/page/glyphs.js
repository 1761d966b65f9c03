// The game's own glyphs: the page carries the glyphs of the characters of the game's texts (a
// font in <script id="glyphs">, made by the build, cmake/Glyphs.cmake), for a system that has no
// font for them, where every Chinese text would be boxes. The page takes them for exactly the
// characters that no font of the system has, after the system's sans-serif: where the system has
// a font for a character, the page draws it as it did without them. Text that the player types
// keeps the system's fonts (page.css).
"use strict";

var DraveloGlyphs = (() => {
  const kFamily = "Dravelo Glyphs";
  const kProbePixels = 100;

  // The characters among `characters` that no font of the system has. Each is one em wide in the
  // page's glyphs (tools/subset-glyphs), as in every Chinese font; for a character that no font
  // has, engines draw something narrower: the first font's missing-glyph box (0.6 em in DejaVu
  // Sans), or Firefox's box with the code in hex (0.64 em). Measured as the page draws its texts:
  // in the page, in its language, in sans-serif. Never seen, and gone at once. All of them in one
  // run of text first, which is exactly as many em wide where a Chinese font has them all; only
  // where it is not, each on its own.
  function lacking(characters) {
    const probe = document.createElement("div");
    probe.setAttribute("aria-hidden", "true");
    Object.assign(probe.style, {
      position: "absolute", left: "0", top: "0", width: "0", height: "0", overflow: "hidden",
      visibility: "hidden", whiteSpace: "nowrap", font: `${kProbePixels}px sans-serif`,
    });
    const measured = (texts) => {
      const spans = texts.map((text) => {
        const span = document.createElement("span");
        span.textContent = text;
        return span;
      });
      probe.replaceChildren(...spans);
      return spans.map((span) => span.getBoundingClientRect().width);
    };
    document.body.append(probe);
    let found = [];
    const [all] = measured([characters.join("")]);
    if (Math.abs(all - characters.length * kProbePixels) >= 1) {
      const widths = measured(characters);
      found = characters.filter((_, at) => Math.abs(widths[at] - kProbePixels) > kProbePixels / 50);
    }
    probe.remove();
    return found;
  }

  const glyphs = document.getElementById("glyphs");
  const missing = lacking([...glyphs.dataset.characters]);
  let loading = null;
  if (missing.length > 0) {
    const face = new FontFace(kFamily, `url(data:font/woff2;base64,${glyphs.textContent.trim()})`,
                              { unicodeRange: missing.map((character) =>
                                `U+${character.codePointAt(0).toString(16)}`).join(",") });
    document.fonts.add(face);
    // However it ends, the game starts: without the glyphs it still plays, in boxes.
    loading = face.load().catch(() => {});
    document.documentElement.classList.add("own-glyphs");
  }

  return {
    // The font family of the game's texts.
    family: missing.length > 0 ? `sans-serif, "${kFamily}"` : "sans-serif",
    // The characters that the page's glyphs draw.
    missing: missing.join(""),
    // While the page's glyphs load: what the program waits for before it measures its texts.
    loading,
  };
})();
