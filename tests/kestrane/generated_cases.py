"""Kestrane cases too large to keep as files."""

PAUSE = b"Press any key to continue . . . \n"


def megabyte_destination():
    # A destination line far longer than any buffer is kept whole.
    name = bytes(b"abcdefghij"[i % 10] for i in range(1 << 20))
    return {"input_txt": name + b"\n7\n",
            "expected": b"Destination: " + name + b", Cost: $7\nTotal Cost: $7\n" + PAUSE}


def thousands_of_legs_in_order():
    # Legs keep file order across a long list; the total is their exact sum, 1 + ... + 3000.
    count = 3000
    content = b"".join(b"Stop %d\n%d\n" % (i, i) for i in range(1, count + 1))
    lines = b"".join(b"Destination: Stop %d, Cost: $%d\n" % (i, i) for i in range(1, count + 1))
    return {"input_txt": content, "expected": lines + b"Total Cost: $4.5015e+06\n" + PAUSE}


CASES = {
    "megabyte-destination": megabyte_destination,
    "thousands-of-legs-in-order": thousands_of_legs_in_order,
}

if __name__ == "__main__":
    print(";".join(CASES))
