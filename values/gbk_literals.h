// Included by every source whose string literals are the game's own texts. Those literals are
// written in UTF-8 and must be GBK bytes in the program; this stops a build that forgot to
// convert them ("分配" is four bytes in GBK, six in UTF-8).
#pragma once

// Analysers (clang-tidy) read the texts as UTF-8, clang's only literal encoding; nothing is built.
#ifndef __clang_analyzer__
static_assert(sizeof("分配") == 5, "compile the game's texts as GBK (-fexec-charset=GBK)");
#endif
