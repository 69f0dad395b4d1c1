#!/usr/bin/env python3
"""A fuzz target's seeds: the inputs of its program's end-to-end cases, taken from the case
folders and the generated cases whenever the target is built, so that no copy of them is
kept by hand and tests/fuzz/corpus/ holds only what fuzzing found.

  seeds.py write OUT SOURCE...   makes the folder OUT hold one file per case, named for
                                 it, with that case's input (libFuzzer reads its seeds
                                 from a folder), and nothing else
  seeds.py check CORPUS SOURCE...
                                 fails, naming them, on the files of the folder CORPUS
                                 whose bytes are a case's input: the replay runs each
                                 case's input already, and a copy would not follow an
                                 edit of it

Each SOURCE is `--cases FOLDER FILE`, the file FILE of each case folder under FOLDER that
has it (input.txt, stdin.txt), or `--generated MODULE KEY`, the entry KEY of each case of
a module of generated cases (tests/*/generated_cases.py) that has one.
"""
import argparse
import importlib.util
import os
import sys


def case_folder_inputs(folder, file):
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name, file)
        # Kestrane's input-is-a-directory case has a folder there: no input to fuzz.
        if os.path.isfile(path):
            with open(path, "rb") as f:
                yield name, f.read()


def generated_inputs(module_path, key):
    source = importlib.util.spec_from_file_location("generated", module_path)
    module = importlib.util.module_from_spec(source)
    source.loader.exec_module(module)
    for name, make in module.CASES.items():
        content = make().get(key)
        if content is not None:
            yield name, content


def seeds(args):
    """{case name: its input} for every case that the sources name."""
    found = {}
    for folder, file in args.cases or []:
        found.update(case_folder_inputs(folder, file))
    for module, key in args.generated or []:
        found.update(generated_inputs(module, key))
    return found


def write(out, inputs):
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name not in inputs:
            os.remove(os.path.join(out, name))
    for name, content in inputs.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(content)
    return 0


def check(corpus, inputs):
    if not os.path.isdir(corpus):
        print(f"no corpus at {corpus}: nothing to check")
        return 0
    by_content = {}
    for name, content in inputs.items():
        by_content.setdefault(content, []).append(name)
    copies = 0
    for name in sorted(os.listdir(corpus)):
        with open(os.path.join(corpus, name), "rb") as f:
            cases = by_content.get(f.read())
        if cases:
            print(f"FAILED: {name} in {corpus} is the input of the case {', '.join(cases)}: "
                  "the replay runs that already; remove the copy")
            copies += 1
    print(f"checked the corpus at {corpus} against {len(inputs)} case inputs: "
          f"{copies} copies")
    return 1 if copies else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("action", choices=("write", "check"))
    parser.add_argument("folder", help="the seeds' folder to write, or the corpus to check")
    parser.add_argument("--cases", nargs=2, action="append", metavar=("FOLDER", "FILE"))
    parser.add_argument("--generated", nargs=2, action="append", metavar=("MODULE", "KEY"))
    args = parser.parse_args()
    inputs = seeds(args)
    return write(args.folder, inputs) if args.action == "write" else check(args.folder, inputs)


if __name__ == "__main__":
    sys.exit(main())
