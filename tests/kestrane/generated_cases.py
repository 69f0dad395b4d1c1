"""Kestrane cases too large to keep as files."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lib"))
import texts  # noqa: E402


def megabyte_destination():
    # A destination line far longer than any buffer is kept whole.
    name = bytes(b"abcdefghij"[i % 10] for i in range(1 << 20))
    return {"input_txt": name + b"\n7\n", "expected": texts.report([(name, 7)]) + texts.PAUSE}


def thousands_of_legs_in_order():
    # Legs keep file order across a long list; the total is their exact sum, 1 + ... + 3000,
    # written as 4.5015e+06.
    legs = [(b"Stop %d" % i, i) for i in range(1, 3001)]
    content = b"".join(b"%s\n%d\n" % leg for leg in legs)
    return {"input_txt": content, "expected": texts.report(legs) + texts.PAUSE}


TWO_LEGS = [(b"Paris", 250.5), (b"Rome", 100)]

# The forms a trip is saved in: each a line end and the bytes of the text.
FORMS = {
    "lf": ("\n", lambda text: text.encode()),
    "crlf": ("\r\n", lambda text: text.encode()),
    # As Notepad's "UTF-16 LE" and PowerShell 5's > write it.
    "utf16": ("\r\n", lambda text: b"\xff\xfe" + text.encode("utf-16-le")),
}


def empty_lines_at_the_end(count, form):
    # An Enter after the last cost, or a few, adds no leg of an empty destination.
    def case():
        line_end, encode = FORMS[form]
        text = "".join(line + line_end for line in ["Paris", "250.5", "Rome", "100"])
        return {"input_txt": encode(text + line_end * count),
                "expected": texts.report(TWO_LEGS) + texts.PAUSE}
    return case


def blank_lines_at_the_end(form):
    # Lines of blanks after the last cost, as cmd's echo and hand editing leave them, among
    # empty ones and the last without a line end, add no leg either.
    def case():
        line_end, encode = FORMS[form]
        lines = ["Paris", "250.5", "Rome", "100", " ", "\t", "", "  \t "]
        return {"input_txt": encode(line_end.join(lines)),
                "expected": texts.report(TWO_LEGS) + texts.PAUSE}
    return case


def blank_lines_before_a_line_with_more(form):
    # Before a line that holds more than blanks, a line of blanks is a destination or a cost
    # like any other, kept byte for byte: a destination of a blank, a tab and a blank, a
    # destination of a tab whose cost line is a blank.
    def case():
        line_end, encode = FORMS[form]
        lines = ["Paris", "250.5", " \t ", "100", "\t", " ", "Rome", "5"]
        legs = [(b"Paris", 250.5), (b" \t ", 100), (b"\t", 0), (b"Rome", 5)]
        return {"input_txt": encode("".join(line + line_end for line in lines)),
                "expected": texts.report(legs) + texts.PAUSE}
    return case


CASES = {
    "megabyte-destination": megabyte_destination,
    "thousands-of-legs-in-order": thousands_of_legs_in_order,
}
for count, name in [(1, "an-empty-line-at-the-end-adds"), (2, "two-empty-lines-at-the-end-add"),
                    (3, "three-empty-lines-at-the-end-add")]:
    for form in FORMS:
        CASES[f"{name}-no-leg-{form}"] = empty_lines_at_the_end(count, form)
for form in FORMS:
    CASES[f"blank-lines-at-the-end-add-no-leg-{form}"] = blank_lines_at_the_end(form)
    CASES[f"blank-lines-before-a-line-with-more-are-data-{form}"] = (
        blank_lines_before_a_line_with_more(form))

if __name__ == "__main__":
    print(";".join(CASES))
