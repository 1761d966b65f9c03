#!/usr/bin/python3
"""What the Windows .zip holds: dravelo.exe, byte for byte the one the build made, and the read-me,
side by side at its top (Windows' "Extract all" makes the folder); nothing else. The read-me
opens right in Notepad: UTF-8 with a byte-order mark, CRLF line ends, its Chinese intact. Every
entry carries the build's date.

Usage: check_zip.py ZIP EXE SOURCE_DATE_EPOCH
Exits non-zero with a line per fault.
"""
import os
import sys
import time
import zipfile

faults = []


def fault(message):
    faults.append(message)


def check_readme(data):
    if not data.startswith(b"\xef\xbb\xbf"):
        fault("README.txt has no UTF-8 byte-order mark")
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as error:
        fault(f"README.txt is not UTF-8: {error}")
        return
    if "\n" in text.replace("\r\n", ""):
        fault("README.txt has a line end that is not CRLF")
    for heading in ("【中文】", "【English】"):
        if heading not in text:
            fault(f"README.txt lacks its part {heading}")


def main():
    zip_path, exe, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with zipfile.ZipFile(zip_path) as archive:
        entries = archive.infolist()
        files = sorted(e.filename for e in entries if not e.is_dir())
        want = ["README.txt", "dravelo.exe"]
        if files != want:
            fault(f"the zip holds {files}, not {want}")
        # Zip keeps local time in steps of two seconds.
        local = time.localtime(epoch)
        stamp = tuple(local[:5]) + (local.tm_sec // 2 * 2,)
        for entry in entries:
            if entry.date_time != stamp:
                fault(f"{entry.filename} is dated {entry.date_time}, not the build's {stamp}")
        if "dravelo.exe" in files:
            with open(exe, "rb") as built:
                if archive.read("dravelo.exe") != built.read():
                    fault("the dravelo.exe in the zip is not the one the build made")
        if "README.txt" in files:
            check_readme(archive.read("README.txt"))

    for message in faults:
        print("check_zip: " + message, file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"check_zip: {os.path.basename(zip_path)}: dravelo.exe and README.txt, as built")


if __name__ == "__main__":
    main()
