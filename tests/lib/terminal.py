"""What the drivers that run a program at a pseudo-terminal share: waiting for a state of the
processes or the terminal, the program that a shell started, and the terminal's whole
settings as the shell sees them.

A test that waits on another process waits for the state it needs, never for a fixed time,
so that it holds on a loaded machine.
"""
import time

# How long a step may take before the test gives up on it. Only a failure waits so long: a
# loaded machine of two processors, with the rest of the suite beside it, may take seconds.
PATIENCE = 60


def wait_until(condition, what, timeout=PATIENCE):
    """Polls `condition` until it holds: a loaded machine may take its time."""
    deadline = time.monotonic() + timeout
    while not condition():
        assert time.monotonic() < deadline, f"timed out waiting until {what}"
        time.sleep(0.005)


def child_of(pid):
    """The process id of the first child of `pid` (the program that a shell has started),
    once there is one."""
    def children():
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return f.read().split()
    wait_until(children, "the program starts")
    return int(children()[0])


def whole_settings(shell):
    """The terminal's whole settings as `stty -a` shows them from `shell`, a pexpect child
    at its prompt "$ ": text or bytes, as the child reads."""
    def as_read(text):
        return text if shell.encoding else text.encode("ascii")

    shell.sendline(as_read("echo stty-begin; stty -a; echo stty-end"))
    shell.expect_exact(as_read("stty-begin\r\n"))
    shell.expect_exact(as_read("stty-end\r\n"))
    settings = shell.before
    shell.expect_exact(as_read("$ "))
    return settings
