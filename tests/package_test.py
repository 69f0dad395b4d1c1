#!/usr/bin/env python3
"""Checks the packages that CPack made.

  package_test.py deb PACKAGE.deb   fields, file list, and the unpacked programs at work
  package_test.py zip PACKAGE.zip [--native BUILD]
                                    file list, CR LF text files, README.txt's width, no DLL
                                    needed beyond Windows' own, each .exe's version resource
                                    and manifest; with BUILD, a native build of the same
                                    sources with its test twins, README.txt's messages, exit
                                    statuses and written costs held to what the programs do
  package_test.py readme README-windows.txt --native BUILD
                                    the source of README.txt, read as it stands and
                                    configured here as the package configures it, without a
                                    package: its variables, its width, and all it tells held
                                    to the native build's programs

The .zip's checks read the version resources with pefile (Debian: python3-pefile).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import texts  # noqa: E402
from checks import told  # noqa: E402
from folder_run import run_in_folder  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The report of the example trip that the package carries, and the pause after it.
EXAMPLE_REPORT = texts.report([(b"Paris", 250.5), (b"Rome", 100), (b"Vienna", 89.99),
                               (b"Paris", 250.5)]) + texts.PAUSE

DEB_FILES = {
    "./usr/bin/kestrane",
    "./usr/bin/morvidant",
    "./usr/share/man/man1/kestrane.1.gz",
    "./usr/share/man/man1/morvidant.1.gz",
    "./usr/share/doc/kestrane-morvidant/changelog.gz",
    "./usr/share/doc/kestrane-morvidant/examples/input.txt",
    "./usr/share/lintian/overrides/kestrane-morvidant",
}

ZIP_FILES = {"kestrane.exe", "morvidant.exe", "input.txt", "README.txt"}
ZIP_TEXT_FILES = ("input.txt", "README.txt")
# `type README.txt` in an 80-column console wraps a line of 80 characters or more.
README_WIDTH = 79
# The costs whose written forms README.txt must show: a cent dropped, a seventh digit
# rounded away, and the exponent form.
README_COST_EXAMPLES = ("1995.50", "123456.78", "1250000")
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
        yield ("the unpacked morvidant shows its menu and quits",
               session == texts.morvidant_transcript([b"D"]))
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


def exit_status_parts(text):
    """README.txt before and after its heading "Exit status", a line of its own."""
    before, heading, after = re.split(r"^(Exit status)$", text, maxsplit=1, flags=re.MULTILINE)
    return before, after


def quoted(text):
    """The texts that `text` quotes, each with a line break where it wraps read as a blank."""
    return [" ".join(quote.split()) for quote in re.findall(r'"([^"]+)"', text)]


def readme_claims(text):
    """README.txt's exit statuses: {program: [(status, [quoted messages])]}, from the lines
    under "Exit status" that start with a status."""
    claims, program = {}, None
    section = exit_status_parts(text)[1]
    for line in section.splitlines():
        heading = re.fullmatch(r"\s+(\w+)\.exe", line)
        entry = re.match(r"\s+([01])\s+(.*)", line)
        if heading:
            program = heading.group(1)
            claims[program] = []
        elif entry and program:
            claims[program].append((int(entry.group(1)), quoted(line)))
        elif program and claims[program] and line.strip():
            claims[program][-1][1].extend(quoted(line))
    return claims


def provoked(native):
    """What the native programs write, and their status, in each case that README.txt must
    tell of: {program: [(status, everything written)]}, the program at its work first."""
    def run(program, **options):
        status, out, err = run_in_folder(os.path.join(os.path.abspath(native), program),
                                         **options)
        return status, (out + err).decode("latin-1")

    trip = b"Paris\n250.5\nRome\n100\n"
    read_fault = {"LD_PRELOAD": os.path.join(os.path.abspath(native),
                                             "tests/faults/libread_fault.so"),
                  "READ_FAULT_AFTER": "8",
                  # Under the sanitizers, whose runtime would otherwise refuse a preload.
                  "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"}
    no_memory = {"FAULT_ALLOCATION": "1"}
    with open("/dev/full", "wb") as full, tempfile.TemporaryDirectory() as folder:
        directory = os.open(folder, os.O_RDONLY)
        cases = {
            "kestrane": [
                run("Kestrane/kestrane", trip=trip),
                run("Kestrane/kestrane"),
                run("tests/faults/kestrane_with_faults", trip=trip, environment=read_fault),
                run("tests/faults/kestrane_with_faults", trip=trip,
                    environment=dict(read_fault, READ_FAULT_AFTER="0")),
                run("tests/faults/kestrane_with_faults", trip=trip, environment=no_memory),
                run("Kestrane/kestrane", trip=trip, stdout=full),
                run("Kestrane/kestrane", stdout=full, arguments=["--version"]),
                run("Kestrane/kestrane", stdout=full, arguments=["--help"]),
            ],
            "morvidant": [
                run("Morvidant/morvidant", typed=b"A\nRack\nD\n"),
                run("tests/faults/morvidant_with_faults", environment=no_memory,
                    typed=b"A\n" + b"x" * 100 + b"\nD\n"),
                run("Morvidant/morvidant", typed=b"D\n", stdout=full),
                run("Morvidant/morvidant", stdout=full, arguments=["--version"]),
                run("Morvidant/morvidant", stdout=full, arguments=["--help"]),
                run("Morvidant/morvidant", stdin=directory),
            ],
        }
        os.close(directory)
    return cases


# The Windows versions that a manifest's supportedOS ids declare.
SUPPORTED_OS = {
    "35138b9a-5d96-4fbd-8e2d-a2440225f93a": ["7"],
    "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38": ["8"],
    "1f676c76-80e1-4239-95bb-83d0f6d0da78": ["8.1"],
    "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a": ["10", "11"],
}


def written_costs(native, costs):
    """What the native kestrane writes for each of `costs`, as the cost of a leg."""
    trip = "".join(f"Leg {number}\n{cost}\n" for number, cost in enumerate(costs))
    _, report, _ = run_in_folder(os.path.join(os.path.abspath(native), "Kestrane/kestrane"),
                             trip=trip.encode())
    line = (rb"^" + re.escape(texts.DESTINATION_LABEL) + rb"Leg \d+" + re.escape(texts.COST_LABEL)
            + rb"(\S+)$")
    return [cost.decode() for cost in re.findall(line, report, re.MULTILINE)]


def check_cost_digits(text, native):
    """README.txt gives the rule by which costs are written, with examples of it that are
    what kestrane writes."""
    flat = " ".join(text.split())
    rule = re.search(r"written with six significant digits: (.+?\.)(?: |$)", flat)
    yield "README.txt says that costs are written with six significant digits", rule is not None
    examples = re.findall(r"(\d[\d.]*) (?:shows )?as (\S+?)(?=[,.]?(?: |$))",
                          rule.group(1) if rule else "")
    shown = dict(examples)
    yield (f"README.txt's examples {examples} show {list(README_COST_EXAMPLES)}",
           all(cost in shown for cost in README_COST_EXAMPLES))
    if examples:
        written = written_costs(native, [cost for cost, _ in examples])
        yield (f"README.txt's written costs {[form for _, form in examples]} are kestrane's "
               f"{written}", written == [form for _, form in examples])


def quotes(message, written):
    """Whether `message` is quoted whole from `written`: one of its lines (after the prompts
    that stand before it), or the start of one before ": " and the system's reason. A part
    of a message, or a message with a word changed, is no quote."""
    prompts = [prompt.decode() for prompt in texts.PROMPTS]

    def after_prompts(line):
        # Answers from a pipe are not echoed: the prompts before them share the line.
        while any(line.startswith(prompt) for prompt in prompts):
            line = line[len(next(p for p in prompts if line.startswith(p))):]
        return line

    # The lines on standard error end with the system's reason, which varies.
    failure_line = (message + ": ").encode() in (texts.KESTRANE_WRITE_FAILURE,
                                                texts.MORVIDANT_WRITE_FAILURE,
                                                texts.MORVIDANT_READ_FAILURE,
                                                *texts.VERSION_WRITE_FAILURE.values(),
                                                *texts.USAGE_WRITE_FAILURE.values())
    return any(line == message or (failure_line and line.startswith(message + ": "))
               for line in map(after_prompts, written.splitlines()))


def check_readme(text, native):
    with open(os.path.join(ROOT, "cmake", "program.manifest.in"), encoding="utf-8") as f:
        declared = {version for guid in re.findall(r'supportedOS Id="\{([^}]+)\}"', f.read())
                    for version in SUPPORTED_OS[guid.lower()]}
    told = re.search(r"Version (\S+), for Windows (.+?) \(64-bit\)", text.replace("\n", " "))
    yield "README.txt gives the project's version", told and told.group(1) == project_version()
    yield (f"README.txt names the Windows versions of the manifest {sorted(declared)}",
           told and set(re.findall(r"[\d.]+", told.group(2))) == declared)
    claims = readme_claims(text)
    cases = provoked(native)
    yield f"README.txt tells the exit statuses of {sorted(claims)}", set(claims) == set(cases)
    for program, runs in cases.items():
        told = claims.get(program, [])
        for status, messages in told:
            for message in messages:
                yield (f"README.txt: {program} ends with {status} after {message!r}",
                       any(code == status and quotes(message, written) for code, written in runs))
        normal, *failing = runs
        yield (f"README.txt tells of {program}'s status {normal[0]} for its work",
               any(code == normal[0] for code, _ in told))
        for status, written in failing:
            yield (f"README.txt tells of {program}'s status {status} with {written[-60:]!r}",
                   any(code == status and any(quotes(m, written) for m in messages)
                       for code, messages in told))
    prompts = {prompt.decode().strip() for prompt in texts.PROMPTS}
    told = exit_status_parts(text)[0]
    for message in quoted(told):
        if (message not in NOTEPAD_ENCODINGS and message not in prompts and not is_path(message)
                and message not in commands_for_cmd(told)):
            yield (f"README.txt's quote {message!r} is a message of the programs', whole",
                   any(quotes(message, written) for runs in cases.values() for _, written in runs))
    yield from check_menu_letters(text)
    yield from check_options_told(text, native)
    yield from check_cost_digits(text, native)


# What README.txt quotes besides the programs' messages: the encodings as Notepad names them,
# the paths in its commands, quoted as a command prompt needs them when they hold blanks, and
# the commands that it has cmd run from PowerShell.
NOTEPAD_ENCODINGS = {"UTF-8", "UTF-8 with BOM", "UTF-16 LE", "Unicode", "UTF-16 BE"}


def commands_for_cmd(text):
    """The commands that `text` has cmd run for PowerShell, quoted: cmd /c "kestrane.exe > x"."""
    return {" ".join(command.split()) for command in re.findall(r'cmd /c\s+"([^"]+)"', text)}


def is_path(quote):
    """Whether README.txt's quote `quote` is a Windows path, as C:\\Program Files."""
    return re.match(r"[A-Z]:\\", quote) is not None


def check_menu_letters(text):
    """README.txt tells Morvidant's menu by its letters, each of them, in the menu's order,
    both where it says what each does and where it says what an option is."""
    whole = " ".join(text.split())
    menu = texts.MENU_LETTERS
    told = re.search(r"shows a menu: (.+?)\.", whole)
    letters = re.findall(r"\b([A-Z]) [a-z]", told.group(1)) if told else []
    yield f"README.txt tells the menu's letters {menu} (it tells {letters})", letters == menu
    told = re.search(r"An option is exactly (.+?) alone on its line", whole)
    letters = re.findall(r"\b([A-Z])\b", told.group(1)) if told else []
    yield (f"README.txt's options are the menu's letters {menu} (it gives {letters})",
           letters == menu)


def windows_usage(native, program):
    """The usage that a Windows build of `program` writes, as the native build's
    windows_command_line writes it from the program's own description."""
    tool = os.path.join(os.path.abspath(native), "tests", "windows_command_line")
    return output(tool, program, "/?", stdin=subprocess.DEVNULL).decode()


def check_options_told(text, native):
    """README.txt names every option of each program's Windows usage (/?, --help and
    --version), taken from its first line."""
    whole = " ".join(text.split())
    for program in ("kestrane", "morvidant"):
        first = windows_usage(native, program).splitlines()[0]
        options = re.search(r"\[(.*)\]", first).group(1).split(" | ")
        for option in options:
            yield f"README.txt names the option {option} of {program}'s Windows usage", (
                option in whole)


def check_readme_file(path, native=None):
    """README.txt's width and, given a native build, what it tells against the programs."""
    with open(path, encoding="utf-8") as f:
        yield from check_readme_text(f.read().replace("\r\n", "\n"), native)


def check_readme_source(path, native):
    """The source of README.txt, configured as the package's configure_file(@ONLY) does it:
    read when the check runs, so that an edit is seen without configuring the build again."""
    with open(path, encoding="utf-8") as f:
        source = f.read().replace("\r\n", "\n")
    known = {"PROJECT_VERSION": project_version()}
    # configure_file makes a variable that the project does not set empty, without a word.
    unknown = sorted(set(re.findall(r"@([A-Za-z0-9_.+-]+)@", source)) - set(known))
    yield f"README-windows.txt uses no variable but {sorted(known)} {unknown}", not unknown
    text = re.sub(r"@([A-Za-z0-9_.+-]+)@", lambda m: known.get(m.group(1), ""), source)
    yield from check_readme_text(text, native)


def check_readme_text(text, native):
    """check_readme_file on the text of README.txt, its line ends LF."""
    wide = [line for line in text.splitlines() if len(line) > README_WIDTH]
    yield f"README.txt has no line wider than {README_WIDTH} characters {wide}", not wide
    if native:
        yield from check_readme(text, native)


def check_zip(package, native=None):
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
            yield from check_readme_file(os.path.join(unpacked, "README.txt"), native)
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
    native = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--native" else None
    checks = (check_deb(package) if kind == "deb"
              else check_readme_source(package, native) if kind == "readme"
              else check_zip(package, native))
    sys.exit(told(checks))


if __name__ == "__main__":
    main()
