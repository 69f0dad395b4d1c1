#!/usr/bin/env python3
"""Holds the two models of Morvidant's dialogue to each other: the Python one of
tests/lib/texts.py, which the Python drivers build whole outputs from, and the C++ one of
tests/support/DialogueModel.h, which the unit tests and the fuzz target check the program
against. Both run on every input of Morvidant's end-to-end cases (the case folders' stdin.txt
and the generated cases'), on what the fuzz corpus holds, and on a session that writes every
message, and must write the same bytes; so a change of the dialogue made in one model alone
fails, whichever it is.

Usage: dialogue_models_test.py CXX_MODEL --cases FOLDER --generated MODULE [--corpus FOLDER]

CXX_MODEL is the built tests/morvidant/dialogue_model.cpp.
"""
import argparse
import os
import subprocess
import sys
import tempfile

TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TESTS, "lib"))
sys.path.insert(0, os.path.join(TESTS, "fuzz"))
import seeds  # noqa: E402
import texts  # noqa: E402
from changes import first_changed_line, shown  # noqa: E402


def inputs(args):
    """{name: typed bytes} for every input the models are run on."""
    found = {"every message": texts.as_typed(texts.EVERY_MESSAGE_SESSION)}
    for name, typed in seeds.case_folder_inputs(args.cases, "stdin.txt"):
        found[f"case {name}"] = typed
    for name, typed in seeds.generated_inputs(args.generated, "stdin"):
        found[f"generated case {name}"] = typed
    if args.corpus and os.path.isdir(args.corpus):
        for name in sorted(os.listdir(args.corpus)):
            with open(os.path.join(args.corpus, name), "rb") as f:
                found[f"corpus {name}"] = f.read()
    return found


def cxx_dialogue(model, typed, folder):
    typed_path = os.path.join(folder, "typed")
    output_path = os.path.join(folder, "dialogue")
    with open(typed_path, "wb") as f:
        f.write(typed)
    subprocess.run([model, typed_path, output_path], check=True)
    with open(output_path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("model")
    parser.add_argument("--cases", required=True)
    parser.add_argument("--generated", required=True)
    parser.add_argument("--corpus")
    args = parser.parse_args()
    differ = []
    found = inputs(args)
    with tempfile.TemporaryDirectory() as folder:
        for name, typed in found.items():
            python = texts.morvidant_transcript(texts.typed_lines(typed))
            cxx = cxx_dialogue(args.model, typed, folder)
            if python != cxx:
                number, in_python, in_cxx = first_changed_line(python, cxx)
                print(f"FAILED: {name}: the models differ first at line {number}:")
                print(f"    tests/lib/texts.py:               {shown(in_python)}")
                print(f"    tests/support/DialogueModel.h:    {shown(in_cxx)}")
                differ.append(name)
    print(f"ran both models on {len(found)} inputs: {len(differ)} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
