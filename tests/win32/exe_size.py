#!/usr/bin/python3
"""What each part of dravelo.exe costs, in bytes of the file, and whether the whole stays within
its budget.

Usage: exe_size.py [--budget BYTES] [--map MAP] [--markdown] EXE

The parts come from the linker's map of the same link (MAP, by default EXE's name with .map in
place of .exe; platform/win32/CMakeLists.txt writes it beside the program): each input section is
counted, by the address the map gives it, in the section of the file it landed in, and charged to
the object it came from. The resources come from the file's own resource directory. What no input
section fills (the linker's fills, the file alignment of each section) is padding, and the headers
are counted too, so the parts add up to the file's size exactly; when they do not, the map is not
that of this file, and that fails. Without a map only the size is checked.

It prints the table (as Markdown with --markdown) and, when the program is over BYTES, says by how
much and which members of the C++ runtime and of the other libraries the link took, with the
reference that brought each in: where a new cost comes from.
Exits 1 over the budget or on a map that does not match, 2 when the file cannot be read.
"""
import argparse
import re
import struct
import sys
from collections import defaultdict
from pathlib import Path

# The parts, in the order the table gives them: (key, what it is).
PARTS = [
    ("headers", "PE headers and section table"),
    ("core", "the core: app/, game/, values/ (the number conversion apart)"),
    ("number", "the core's number conversion: values/text_to_number.cpp with fast_float"),
    ("backend", "the backend: platform/win32/ (the codec apart), main.cpp, cxx_runtime.cpp"),
    ("codec", "the backend's GBK codec: gbk_codec.cpp and its GB18030 tables"),
    ("libstdc++", "libstdc++"),
    ("libgcc", "libgcc"),
    ("libgcc_eh", "libgcc_eh: the unwinder"),
    ("winpthreads", "winpthreads"),
    ("mingwex", "MinGW-w64's libmingwex"),
    ("startup", "start-up code: crt2.o, crtbegin.o, crtend.o, libmingw32, msvcrt's glue"),
    ("imports", "imports: the DLLs' thunks and import tables"),
    ("other", "other objects"),
    ("reloc", "base relocations (for the random base)"),
    ("icons", "icon images"),
    ("icon_group", "icon directory"),
    ("manifest", "manifest"),
    ("version", "version data"),
    ("resource_tree", "resource directory"),
    ("padding", "the linker's fills and list ends, and each section's file alignment"),
]
# Libraries whose members the table names one by one.
LIBRARIES = ("libstdc++", "libgcc", "libgcc_eh", "winpthreads", "mingwex", "other")

RESOURCE_TYPES = {3: "icons", 14: "icon_group", 16: "version", 24: "manifest"}
MEMBER = re.compile(r"^(?P<archive>.*?)\((?P<member>[^()]*)\)$")
# Members of import libraries: a thunk and its import table entries, or an import table's head and
# tail (libuser32s00123.o, libuser32h.o, libmsvcrt_defs00057.o, ...).
IMPORT_MEMBER = re.compile(r"^lib\w+?(s\d+|h|t|_defs\d+|_defh|_deft)\.o$")


class Unreadable(Exception):
    pass


def part_of(origin):
    """The part that an input file of the link, as the map names it, belongs to."""
    found = MEMBER.match(origin)
    archive, member = (Path(found["archive"]).name, found["member"]) if found else ("", "")
    name = Path(origin).name
    if origin == "dll stuff":
        return "reloc"  # what the linker makes itself: the base relocations
    if archive.startswith(("libdravelo_values", "libdravelo_app", "libdravelo_game")):
        return "number" if member == "text_to_number.cpp.obj" else "core"
    if archive.startswith("libdravelo_win32"):
        return "codec" if member == "gbk_codec.cpp.obj" else "backend"
    if "/dravelo.dir/" in origin and name.endswith(".obj"):
        return "backend"
    if IMPORT_MEMBER.match(member):
        return "imports"
    by_archive = {"libstdc++.a": "libstdc++", "libgcc.a": "libgcc", "libgcc_eh.a": "libgcc_eh",
                  "libpthread.a": "winpthreads", "libwinpthread.a": "winpthreads",
                  "libmingwex.a": "mingwex", "libmingw32.a": "startup", "libmsvcrt.a": "startup",
                  "libmoldname.a": "startup"}
    if archive in by_archive:
        return by_archive[archive]
    if name in ("crt2.o", "crtbegin.o", "crtend.o"):
        return "startup"
    return "other"


def short(origin):
    found = MEMBER.match(origin)
    return f"{Path(found['archive']).name}({found['member']})" if found else Path(origin).name


def member_name(origin):
    """An archive member's own name, without the prefix MinGW-w64's builds give it."""
    found = MEMBER.match(origin)
    return re.sub(r"^(lib32_lib\w+?_a|libwinpthread_la)-", "", found["member"]) if found else origin


def read_pe(data):
    """(image base, [(name, virtual address, virtual size, raw offset, raw size)], resource RVA)."""
    if data[:2] != b"MZ":
        raise Unreadable("not a PE file")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise Unreadable("not a PE file")
    sections_count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x10B:
        raise Unreadable("not a 32-bit PE file")
    image_base = struct.unpack_from("<I", data, optional + 28)[0]
    resource_rva = struct.unpack_from("<I", data, optional + 96 + 2 * 8)[0]
    sections = []
    for index in range(sections_count):
        entry = optional + optional_size + 40 * index
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        virtual_size, address, raw_size, raw_offset = struct.unpack_from("<4I", data, entry + 8)
        sections.append((name, address, virtual_size, raw_offset, raw_size))
    return image_base, sections, resource_rva


def resource_sizes(data, sections, resource_rva):
    """The bytes of each resource type's data, by part."""
    section = next((s for s in sections if s[1] <= resource_rva < s[1] + max(s[2], s[4])), None)
    if section is None:
        return {}
    _, address, _, raw_offset, _ = section

    def at(rva):
        return raw_offset + rva - address

    sizes = defaultdict(int)

    def walk(offset, resource_type, depth):
        named, numbered = struct.unpack_from("<12xHH", data, at(resource_rva) + offset)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", data, at(resource_rva) + offset + 16 + 8 * index)
            kind = name if depth == 0 else resource_type
            if target & 0x80000000:
                walk(target & 0x7FFFFFFF, kind, depth + 1)
            else:
                size = struct.unpack_from("<4xI", data, at(resource_rva) + target)[0]
                sizes[RESOURCE_TYPES.get(kind, "resource_tree")] += size

    walk(0, None, 0)
    return sizes


def read_map(path):
    """The input sections of the link: (address, size, file), and the archive members with the
    reference that brought each in: (member, referencing file and symbol)."""
    lines = Path(path).read_text(encoding="utf-8", errors="replace").splitlines()
    members = []
    inputs = []
    state = None
    pending = None  # an input section whose name filled its line; its figures come on the next
    member = None
    for line in lines:
        if line.startswith("Archive member included"):
            state = "members"
            continue
        if line.startswith(("Discarded input sections", "Memory Configuration",
                            "Allocating common symbols")):
            state = None
            continue
        if line.startswith("Linker script and memory map"):
            state = "layout"
            continue
        if state == "members":
            if line and not line.startswith(" "):
                member = line.strip()
            elif line.strip() and member:
                members.append((member, line.strip()))
                member = None
        elif state == "layout":
            figures = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            if pending and figures and not figures[3].startswith("LONG "):
                inputs.append((int(figures[1], 16), int(figures[2], 16), figures[3].strip()))
                pending = None
                continue
            pending = None
            whole = re.match(r"^ (?!\*fill\*)(\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            if whole:
                inputs.append((int(whole[2], 16), int(whole[3], 16), whole[4].strip()))
            elif re.match(r"^ [.\w$]\S*$", line):
                pending = line.strip()
    return inputs, members


def measure(exe, map_path):
    """{part: bytes}, {part: {member: bytes}}, the archive members and why they came, and the
    parts' sum (which is the file's size when the map belongs to the file)."""
    data = Path(exe).read_bytes()
    image_base, sections, resource_rva = read_pe(data)
    inputs, members = read_map(map_path)
    costs = defaultdict(int)
    details = defaultdict(lambda: defaultdict(int))
    costs["headers"] = min((s[3] for s in sections if s[4] > 0), default=len(data))
    resources = resource_sizes(data, sections, resource_rva)
    for name, address, virtual_size, _, raw_size in sections:
        if raw_size == 0:
            continue
        start = image_base + address
        end = start + min(virtual_size, raw_size)
        if address <= resource_rva < address + max(virtual_size, raw_size):
            counted = sum(resources.values())
            for part, size in resources.items():
                costs[part] += size
            costs["resource_tree"] += min(virtual_size, raw_size) - counted
        else:
            counted = 0
            for at, size, origin in inputs:
                inside = max(0, min(at + size, end) - max(at, start))
                if inside == 0:
                    continue
                part = part_of(origin)
                costs[part] += inside
                details[part][origin] += inside
                counted += inside
            filler = min(virtual_size, raw_size) - counted
            costs["reloc" if name == ".reloc" else "padding"] += filler
        costs["padding"] += raw_size - min(virtual_size, raw_size)
    costs["padding"] += len(data) - max(s[3] + s[4] for s in sections)
    return costs, details, members, sum(costs.values()), len(data)


def table(costs, details, markdown):
    rows = []
    for key, label in PARTS:
        if costs.get(key, 0) == 0 and key not in ("libstdc++", "winpthreads", "libgcc_eh"):
            continue
        what = label
        if key in LIBRARIES and details.get(key):
            parts = sorted(details[key].items(), key=lambda item: -item[1])
            what += ": " + ", ".join(f"{member_name(m)} {b:,}" for m, b in parts)
        rows.append((costs.get(key, 0), what))
    total = sum(size for size, _ in rows)
    lines = []
    if markdown:
        lines += ["| Part | Bytes |", "| --- | ---: |"]
        lines += [f"| {what} | {size:,} |" for size, what in rows]
        lines.append(f"| **dravelo.exe** | **{total:,}** |")
    else:
        lines += [f"{size:>9,}  {what}" for size, what in rows]
        lines.append(f"{total:>9,}  dravelo.exe")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exe")
    parser.add_argument("--map")
    parser.add_argument("--budget", type=int)
    parser.add_argument("--markdown", action="store_true")
    arguments = parser.parse_args()
    exe = Path(arguments.exe)
    map_path = Path(arguments.map) if arguments.map else exe.with_suffix(".map")
    try:
        size = exe.stat().st_size
    except OSError as error:
        print(f"exe_size: {error}", file=sys.stderr)
        return 2
    over = arguments.budget is not None and size > arguments.budget
    status = 0
    if map_path.is_file():
        try:
            costs, details, members, counted, _ = measure(exe, map_path)
        except (Unreadable, struct.error) as error:
            print(f"exe_size: {exe}: {error}", file=sys.stderr)
            return 2
        print(table(costs, details, arguments.markdown))
        if counted != size:
            print(f"exe_size: the parts add up to {counted:,} bytes, the file has {size:,}: "
                  f"{map_path} is not the map of {exe}'s link", file=sys.stderr)
            status = 1
    else:
        members = []
        print(f"{size:,} bytes; no map at {map_path}, so no parts")
    if arguments.budget is not None:
        print(f"{exe.name}: {size:,} bytes, budget {arguments.budget:,}")
    if over:
        print(f"FAIL: {exe.name} is {size:,} bytes, {size - arguments.budget:,} over its budget of "
              f"{arguments.budget:,}", file=sys.stderr)
        pulled = [(member, why) for member, why in members
                  if part_of(member) in LIBRARIES]
        if pulled:
            print("What the link took from the libraries, and the reference that brought each in:",
                  file=sys.stderr)
            for member, why in pulled:
                print(f"  {short(member)}  <-  {short(why.split(' (')[0])} ({why.split(' (', 1)[-1]}",
                      file=sys.stderr)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
