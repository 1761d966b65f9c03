#!/usr/bin/python3
"""What the .deb holds, read from the package and from its tree unpacked with dpkg -x.

- the control fields, with the library dependencies that dpkg-shlibdeps found;
- exactly the game's files in Debian's places, and nothing else (no test or library);
- the menu entry runs the program by its full path;
- the icons are the renderings of the drawing, each of the size its folder names;
- the program is stripped, still hardened (when CHECK_ELF is given: the build hardens it), and
  finds its libraries (without a display it says so and exits 1);
- every archive member and file carries the build's date (SOURCE_DATE_EPOCH), none the time
  of packing.

Usage: check_deb.py DEB UNPACKED_ROOT APPSTREAM_ID SOURCE_DATE_EPOCH ICON_DIR [CHECK_ELF]
Exits non-zero with a line per fault.
"""
import io
import os
import subprocess
import sys
import tarfile

ICON_SIZES = (16, 24, 32, 48, 64, 72, 96, 128, 256)

faults = []


def fault(message):
    faults.append(message)


def expected_files(appstream_id):
    icons = [f"usr/share/icons/hicolor/{n}x{n}/apps/dravelo.png" for n in ICON_SIZES]
    return sorted(
        [
            "usr/games/dravelo",
            "usr/share/applications/dravelo.desktop",
            "usr/share/icons/hicolor/scalable/apps/dravelo.svg",
            f"usr/share/metainfo/{appstream_id}.metainfo.xml",
            "usr/share/man/man6/dravelo.6.gz",
            "usr/share/doc/dravelo/copyright",
            "usr/share/doc/dravelo/changelog.gz",
        ]
        + icons
    )


def ar_members(deb):
    """(name, mtime, data) of each member of the ar archive that a .deb is."""
    with open(deb, "rb") as f:
        if f.read(8) != b"!<arch>\n":
            raise SystemExit(f"check_deb: {deb} is not an ar archive")
        while header := f.read(60):
            name = header[0:16].decode().strip().rstrip("/")
            mtime = int(header[16:28])
            size = int(header[48:58])
            data = f.read(size)
            f.read(size % 2)
            yield name, mtime, data


def control_fields(control_tar):
    text = control_tar.extractfile("./control").read().decode()
    fields = {}
    for line in text.splitlines():
        if line and not line.startswith(" ") and ":" in line:
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    return fields


def check_control(fields):
    for key, want in (("Package", "dravelo"), ("Version", "3.0.0.0"), ("Section", "games"),
                      ("Architecture", "amd64")):
        if fields.get(key) != want:
            fault(f"control field {key} is {fields.get(key)!r}, not {want!r}")
    depends = [d.split()[0] for d in fields.get("Depends", "").split(",") if d.strip()]
    for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
        if library not in depends:
            fault(f"Depends lacks {library} (dpkg-shlibdeps): {fields.get('Depends')!r}")


def check_dates(members, epoch):
    for name, mtime, data in members:
        if mtime != epoch:
            fault(f"ar member {name} is dated {mtime}, not {epoch}")
        if name.startswith(("control.tar", "data.tar")):
            with tarfile.open(fileobj=io.BytesIO(data)) as tar:
                for entry in tar:
                    if entry.mtime != epoch:
                        fault(f"{name}: {entry.name} is dated {entry.mtime}, not {epoch}")


def unpacked_files(root):
    found = []
    for folder, _, files in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(found)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check_icons(root, icon_dir):
    for n in ICON_SIZES:
        installed = os.path.join(root, f"usr/share/icons/hicolor/{n}x{n}/apps/dravelo.png")
        if not os.path.exists(installed):
            continue  # reported with the file list
        if png_size(installed) != (n, n):
            fault(f"the icon in {n}x{n} is a PNG of {png_size(installed)}")
        with open(installed, "rb") as a, open(f"{icon_dir}/png/dravelo-{n}.png", "rb") as b:
            if a.read() != b.read():
                fault(f"the icon in {n}x{n} is not resources/icons/png/dravelo-{n}.png")
    svg = os.path.join(root, "usr/share/icons/hicolor/scalable/apps/dravelo.svg")
    if os.path.exists(svg):
        with open(svg, "rb") as a, open(f"{icon_dir}/dravelo.svg", "rb") as b:
            if a.read() != b.read():
                fault("the scalable icon is not resources/icons/dravelo.svg")


def check_menu_entry(root):
    """The menu entry runs the packaged program by its full path: PATH holds /usr/games on few
    systems."""
    with open(os.path.join(root, "usr/share/applications/dravelo.desktop"), encoding="utf-8") as f:
        execs = [line[5:] for line in f.read().splitlines() if line.startswith("Exec=")]
    if execs != ["/usr/games/dravelo"]:
        fault(f"the menu entry runs {execs!r}, not /usr/games/dravelo")


def check_program(program, check_elf):
    if not os.path.exists(program):
        return
    sections = subprocess.run(["readelf", "-SW", program], capture_output=True, text=True).stdout
    for section in (".symtab", ".debug_info", ".comment"):
        if f" {section} " in sections:
            fault(f"the program keeps its {section} section: not stripped")
    if check_elf:
        hardening = subprocess.run([check_elf, program], capture_output=True, text=True)
        if hardening.returncode != 0:
            fault("the packaged program lost its hardening:\n" + hardening.stdout)
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    run = subprocess.run([program], capture_output=True, text=True, env=environment, timeout=30)
    if run.returncode != 1 or not run.stderr.startswith("dravelo: "):
        fault(f"without a display the program exited {run.returncode}, saying {run.stderr!r}")


def main():
    deb, root, appstream_id, epoch, icon_dir, *check_elf = sys.argv[1:]
    members = list(ar_members(deb))
    names = [m[0] for m in members]
    if names != ["debian-binary", "control.tar.gz", "data.tar.xz"]:
        fault(f"the package's members are {names}")
    control = next(data for name, _, data in members if name.startswith("control.tar"))
    with tarfile.open(fileobj=io.BytesIO(control)) as tar:
        check_control(control_fields(tar))
    check_dates(members, int(epoch))

    want, have = expected_files(appstream_id), unpacked_files(root)
    for path in sorted(set(want) - set(have)):
        fault(f"missing from the package: /{path}")
    for path in sorted(set(have) - set(want)):
        fault(f"in the package but not the game's: /{path}")
    check_icons(root, icon_dir)
    check_menu_entry(root)
    check_program(os.path.join(root, "usr/games/dravelo"), check_elf[0] if check_elf else None)

    for message in faults:
        print("check_deb: " + message, file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"check_deb: {os.path.basename(deb)}: {len(have)} files in place, all dated {epoch}")


if __name__ == "__main__":
    main()
