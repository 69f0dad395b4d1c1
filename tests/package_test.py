#!/usr/bin/env python3
"""Checks the packages that CPack made.

  package_test.py deb PACKAGE.deb   fields, file list, and the unpacked programs at work
  package_test.py zip PACKAGE.zip   file list, CR LF text files, no DLL needed beyond
                                    Windows' own, and each .exe's version resource and manifest

The .zip's checks read the version resources with pefile (Debian: python3-pefile).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

EXAMPLE_REPORT = (b"Destination: Paris, Cost: $250.5\n"
                  b"Destination: Rome, Cost: $100\n"
                  b"Destination: Vienna, Cost: $89.99\n"
                  b"Destination: Paris, Cost: $250.5\n"
                  b"Total Cost: $690.99\n"
                  b"Press any key to continue . . . \n")

DEB_FILES = {
    "./usr/bin/kestrane",
    "./usr/bin/morvidant",
    "./usr/share/man/man1/kestrane.1",
    "./usr/share/man/man1/morvidant.1",
    "./usr/share/doc/kestrane-morvidant/examples/input.txt",
}

ZIP_FILES = {"kestrane.exe", "morvidant.exe", "input.txt", "README.txt"}
ZIP_TEXT_FILES = ("input.txt", "README.txt")
RT_MANIFEST = 24

# DLLs that every Windows has; a program that needs any other would not start alone.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "shell32.dll",
               "ws2_32.dll", "ntdll.dll", "ucrtbase.dll"}


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\([^)]*VERSION\s+([0-9.]+)", f.read()).group(1)


def output(*command, **options):
    return subprocess.run(command, capture_output=True, check=True, **options).stdout


def check_deb(package):
    fields = {name: output("dpkg-deb", "-f", package, name).decode().strip()
              for name in ("Package", "Version", "Maintainer", "Description")}
    yield "the package's name", fields["Package"] == "kestrane-morvidant"
    yield "the version is the project's", fields["Version"] == project_version()
    maintainer = re.fullmatch(r".+ <[^@ ]+@[^> ]+>", fields["Maintainer"])
    yield "a maintainer with an address", maintainer is not None
    yield "a summary and a description", len(fields["Description"].splitlines()) > 1

    listing = output("dpkg-deb", "-c", package).decode().splitlines()
    files = {line.split()[-1] for line in listing if not line.startswith("d")}
    yield f"the files {sorted(files)}", files == DEB_FILES

    root = tempfile.mkdtemp(prefix="package-root-")
    work = tempfile.mkdtemp(prefix="package-run-")
    try:
        subprocess.run(["dpkg-deb", "-x", package, root], check=True)
        shutil.copy(os.path.join(root, "usr/share/doc/kestrane-morvidant/examples/input.txt"),
                    work)
        report = output(os.path.join(root, "usr/bin/kestrane"), cwd=work,
                        stdin=subprocess.DEVNULL)
        yield "the unpacked kestrane reports the example trip", report == EXAMPLE_REPORT
        session = output(os.path.join(root, "usr/bin/morvidant"), input=b"D\n")
        yield "the unpacked morvidant shows its menu", session.startswith(b"MORVIDANT\n")
    finally:
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


def check_resources(program, path):
    """The version resource holds the project's version and names the program; a manifest
    declares the Windows versions it supports, and leaves the code pages alone."""
    import pefile
    image = pefile.PE(path)
    strings = {}
    for info in getattr(image, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    version = project_version()
    yield f"{program}'s version resource {strings}", (
        strings.get("FileVersion") == version and strings.get("ProductVersion") == version
        and strings.get("OriginalFilename") == program
        and bool(strings.get("FileDescription")) and bool(strings.get("ProductName")))
    fixed = image.VS_FIXEDFILEINFO[0]
    numbers = tuple(int(n) for n in version.split(".")) + (0,)
    yield f"{program}'s binary file version is {version}.0", (
        (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
         fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF) == numbers)
    manifests = [entry for entry in image.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == RT_MANIFEST]
    manifest = b""
    if manifests:
        data = manifests[0].directory.entries[0].directory.entries[0].data.struct
        manifest = image.get_data(data.OffsetToData, data.Size)
    yield f"{program}'s manifest declares the supported Windows versions", (
        b"supportedOS" in manifest and b"activeCodePage" not in manifest)


def check_zip(package):
    with zipfile.ZipFile(package) as archive:
        names = archive.namelist()
        top = {name.split("/", 1)[0] for name in names}
        files = {name.split("/", 1)[1] for name in names if not name.endswith("/")}
        yield f"one top folder {sorted(top)}", len(top) == 1
        yield f"the files {sorted(files)}", files == ZIP_FILES
        folder = tempfile.mkdtemp(prefix="package-zip-")
        try:
            archive.extractall(folder)
            unpacked = os.path.join(folder, next(iter(top)))
            for name in ZIP_TEXT_FILES:
                with open(os.path.join(unpacked, name), "rb") as f:
                    text = f.read()
                lone_lf = text.replace(b"\r\n", b"").count(b"\n")
                yield f"{name} has CR LF line ends", lone_lf == 0 and b"\r\n" in text
            for program in ("kestrane.exe", "morvidant.exe"):
                path = os.path.join(unpacked, program)
                headers = output("x86_64-w64-mingw32-objdump", "-p", path).decode()
                dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
                yield f"{program} needs only system DLLs {sorted(dlls)}", dlls <= SYSTEM_DLLS
                yield from check_resources(program, path)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def main():
    kind, package = sys.argv[1], sys.argv[2]
    failed = 0
    for what, holds in {"deb": check_deb, "zip": check_zip}[kind](package):
        print(("ok: " if holds else "FAILED: ") + what)
        failed += not holds
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
