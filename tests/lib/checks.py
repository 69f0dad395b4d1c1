"""The end of a driver that makes a list of checks: each told, and the exit status."""


def told(checks, failed="FAILED"):
    """Prints each of `checks`, pairs of what is checked and whether it holds, as
    "ok: WHAT" or "FAILED: WHAT" (`failed` names the failure), then how many passed; returns
    the exit status, 1 when any failed."""
    passed = failures = 0
    for what, holds in checks:
        print(("ok: " if holds else f"{failed}: ") + what)
        passed += bool(holds)
        failures += not holds
    print(f"{passed} passed, {failures} failed")
    return 1 if failures else 0
