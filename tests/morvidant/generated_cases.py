"""Morvidant sessions too large to keep as files."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402


def long_order_in_order():
    # Thousands of systems, each given a component by name, list in the order they came.
    count = 2000
    lines = [line for i in range(count) for line in (b"A", b"System %d" % i)]
    lines += [line for i in range(count) for line in (b"B", b"System %d" % i, b"Part %d" % i)]
    lines += [b"C", b"D"]
    return {"stdin": texts.as_typed(lines), "expected": texts.morvidant_transcript(lines)}


CASES = {
    "long-order-in-order": long_order_in_order,
}

if __name__ == "__main__":
    print(";".join(CASES))
