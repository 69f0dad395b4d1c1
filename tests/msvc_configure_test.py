#!/usr/bin/env python3
"""Configures the project for Windows with clang-cl in its MSVC mode, as Visual Studio would
build it, and checks the commands that CMake writes: nothing can be compiled here without
the MSVC headers, but a GCC-only flag shows in the commands before a Visual Studio user
meets it.

Usage: msvc_configure_test.py SOURCE-DIR CMAKE CLANG-CL LLD-LINK LLVM-RC LLVM-MT

- each compile of the programs' sources: warning level /W4, /permissive-, /utf-8,
  warnings as errors (as the vs2022 preset sets them: a configure without a preset keeps
  warnings warnings), the static runtime (/MT); no GCC warning flag, no /MD;
- each program's link: no GNU flag such as -static, and /MANIFEST:NO, since the .rc
  embeds the manifest that the linker would embed a second time.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from checks import told  # noqa: E402

PROGRAMS = ("Kestrane/kestrane.exe", "Morvidant/morvidant.exe")


def preset_variable(source, name, variable):
    """The cache variable `variable` that the configure preset `name` sets, itself or through
    the presets it inherits, or "" when none does."""
    with open(os.path.join(source, "CMakePresets.json"), encoding="utf-8") as f:
        presets = {preset["name"]: preset for preset in json.load(f)["configurePresets"]}
    preset = presets[name]
    if variable in preset.get("cacheVariables", {}):
        return preset["cacheVariables"][variable]
    inherits = preset.get("inherits", [])
    for parent in [inherits] if isinstance(inherits, str) else inherits:
        value = preset_variable(source, parent, variable)
        if value:
            return value
    return ""


def main():
    source, cmake, clang_cl, lld_link, llvm_rc, llvm_mt = sys.argv[1:7]
    build = tempfile.mkdtemp(prefix="msvc-configure-")
    checks = []
    # Warnings are errors as the vs2022 preset makes them, and only so.
    warnings_as_errors = preset_variable(source, "vs2022", "CMAKE_COMPILE_WARNING_AS_ERROR")
    try:
        configured = subprocess.run(
            [cmake, "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_SYSTEM_NAME=Windows",
             f"-DCMAKE_CXX_COMPILER={clang_cl}", f"-DCMAKE_LINKER={lld_link}",
             f"-DCMAKE_RC_COMPILER={llvm_rc}", f"-DCMAKE_MT={llvm_mt}",
             "-DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY", "-DCMAKE_BUILD_TYPE=Release",
             "-DBUILD_TESTING=OFF",
             f"-DCMAKE_COMPILE_WARNING_AS_ERROR={warnings_as_errors}"],
            capture_output=True, text=True)
        if configured.returncode != 0:
            print(f"FAILED: the configure with clang-cl:\n{configured.stdout}{configured.stderr}")
            return 1
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
            commands = [entry for entry in json.load(f)
                        if entry["file"].endswith(".cpp") and
                        re.search(r"[/\\](Console|Kestrane|Morvidant)[/\\]", entry["file"])]
        checks.append(("the programs' sources are compiled", len(commands) > 10))
        for entry in commands:
            flags = entry["command"].split()
            name = os.path.relpath(entry["file"], source)
            wanted = {"/W4", "/permissive-", "/utf-8"}
            checks.append((f"{name}: {sorted(wanted)}", wanted <= set(flags)))
            checks.append((f"{name}: warnings as errors", bool({"/WX", "-WX"} & set(flags))))
            checks.append((f"{name}: the static runtime", bool({"/MT", "-MT"} & set(flags))
                           and not {"/MD", "-MD"} & set(flags)))
            gcc_flags = [flag for flag in flags if re.fullmatch(r"-W(all|extra|pedantic)", flag)]
            checks.append((f"{name}: no GCC warning flags {gcc_flags}", not gcc_flags))
        with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
            statements = f.read().split("\nbuild ")
        for program in PROGRAMS:
            link = next((s for s in statements if s.startswith(program + ":")), "")
            variables = dict(re.findall(r"^  (\w+) = (.*)$", link, re.MULTILINE))
            flags = (variables.get("LINK_FLAGS", "") + " " +
                     variables.get("LINK_LIBRARIES", "")).split()
            checks.append((f"{program} is linked", bool(link)))
            gnu = [flag for flag in flags if flag.startswith("-static") or flag.startswith("-Wl")]
            checks.append((f"{program}: no GNU link flags {gnu}", not gnu))
            checks.append((f"{program}: the manifest embedded once (/MANIFEST:NO beside the .rc)",
                           "/MANIFEST:NO" in flags and ".rc.res" in link))
    finally:
        shutil.rmtree(build, ignore_errors=True)
    return told(checks)


if __name__ == "__main__":
    sys.exit(main())
