"""A program run as a user runs it, in a fresh temporary folder that holds its input.txt."""
import os
import subprocess
import tempfile


def run_in_folder(program, trip=None, typed=b"", stdout=subprocess.PIPE, stdin=None,
                  environment=None, preexec=None, close_stdout=False, arguments=()):
    """Runs `program` with `arguments` in a fresh folder, with `trip` (bytes) as its
    input.txt when given, and `typed` on standard input unless `stdin` is given; with
    `close_stdout` its standard output is closed. Returns its status, standard output and
    standard error; a program that has not ended after two minutes is killed, and its status
    is None."""
    with tempfile.TemporaryDirectory(prefix="run-") as folder:
        if trip is not None:
            with open(os.path.join(folder, "input.txt"), "wb") as f:
                f.write(trip)
        command = [program, *arguments]
        if close_stdout:
            command = ["/bin/sh", "-c", 'exec "$0" "$@" >&-', program, *arguments]
        process = subprocess.Popen(command, cwd=folder, stdin=stdin or subprocess.PIPE,
                                   stdout=stdout, stderr=subprocess.PIPE,
                                   env=dict(os.environ, **(environment or {})),
                                   preexec_fn=preexec)
        try:
            out, err = process.communicate(None if stdin else typed, timeout=120)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            return None, b"", b"(it did not end: it went on reading or waiting)"
        return process.returncode, out or b"", err
