"""The programs' texts as the Python drivers quote them, and the models that build whole
outputs from them: Kestrane's report and Morvidant's dialogue.

The programs keep their own literals; the tests hold them to these. This is the one place
of the texts: the build makes ProgramTexts.h of every bytes constant here for the C++ tests
and fuzz targets (tests/support/program_texts.py), and the `update-expected` target rewrites
the case folders' expected outputs. The C++ model of the dialogue,
tests/support/DialogueModel.h, is held to the one here by the test morvidant.dialogue-models.
What a change touches is in CONTRIBUTING.md, under "Maintaining".

Every text is bytes, as the programs write it on POSIX: lines end with LF.
"""
import re

# What a terminal is sent in place of a control in what the programs write there (a file or
# a pipe gets every byte): C0 but Tab and LF in caret notation (ESC as ^[, a CR as ^M), DEL
# as ^?, each C1 control in UTF-8 (C2 80 to C2 9F) as <U+0080> to <U+009F>, and each byte 80
# to 9F that belongs to no valid UTF-8 character as <80> to <9F>. A valid character is kept
# whole, its own bytes 80 to 9F with it.
def _valid_character_length(text, at):
    """The length of the valid UTF-8 character at `at` of `text`, else 0."""
    for length in (2, 3, 4):
        try:
            text[at:at + length].decode("utf-8")
            return length
        except UnicodeDecodeError:
            pass
    return 0


def shown_at_a_terminal(text):
    """The bytes `text` with each control that a terminal acts on in its visible form."""
    shown = bytearray()
    at = 0
    while at < len(text):
        byte = text[at]
        if byte == 0xC2 and at + 1 < len(text) and 0x80 <= text[at + 1] <= 0x9F:
            shown += b"<U+%04X>" % text[at + 1]
            at += 2
            continue
        if (byte < 0x20 and byte not in b"\t\n") or byte == 0x7F:
            shown += b"^" + bytes([byte ^ 0x40])
        elif 0x80 <= byte <= 0x9F:
            shown += b"<%02X>" % byte
        elif byte >= 0xC2 and _valid_character_length(text, at):
            length = _valid_character_length(text, at)
            shown += text[at:at + length]
            at += length
            continue
        else:
            shown.append(byte)
        at += 1
    return bytes(shown)


# Kestrane's report: a line per leg, then the total.
DESTINATION_LABEL = b"Destination: "
COST_LABEL = b", Cost: $"
TOTAL_LABEL = b"Total Cost: $"

# The pause's prompt; its line ends once a key came, at once where there is no terminal.
# On Windows too, wherever the report is written but to the console.
PAUSE_PROMPT = b"Press any key to continue . . . "
PAUSE = PAUSE_PROMPT + b"\n"
# Not the program's text: at a Windows console the pause that waits is cmd's own, whose
# prompt is the interpreter's ("Press any key to continue . . . " on Windows, "Press any key
# to continue... " under wine, in English). What the two have in common.
WINDOWS_PAUSE_PROMPT_START = b"Press any key to continue"

NO_FILE_LINE = b"Error: Cannot find or open input.txt\n"
CUT_SHORT_LINE = b"Error: Cannot read input.txt to its end\n"
NO_MEMORY_LINE = b"Error: Not enough memory for the trip in input.txt\n"

# The start of the one line on standard error; the system's reason follows, then LF.
KESTRANE_WRITE_FAILURE = b"kestrane: cannot write the report: "
MORVIDANT_WRITE_FAILURE = b"morvidant: cannot write the dialogue: "
MORVIDANT_READ_FAILURE = b"morvidant: cannot read the answers: "
WRITE_FAILURE = {"kestrane": KESTRANE_WRITE_FAILURE, "morvidant": MORVIDANT_WRITE_FAILURE}
# When the answer to --version or --help is what cannot be written, each program names it.
VERSION_WRITE_FAILURE = {program: program.encode() + b": cannot write the version: "
                         for program in ("kestrane", "morvidant")}
USAGE_WRITE_FAILURE = {program: program.encode() + b": cannot write the usage: "
                       for program in ("kestrane", "morvidant")}


def written_cost(cost):
    """A cost as the report writes it, with six significant digits (printf's %g): 250.5,
    100, 12.3457, 1e+06."""
    return b"%g" % cost


def leg_line(destination, cost):
    """The report's line for a leg to `destination` (bytes) that costs `cost` (a number)."""
    return DESTINATION_LABEL + destination + COST_LABEL + written_cost(cost) + b"\n"


def total_line(total):
    return TOTAL_LABEL + written_cost(total) + b"\n"


def report(legs):
    """The whole report of `legs`, pairs of a destination and a cost, without the pause: a
    line per leg and the total, summed in their order as the program sums it."""
    total = 0.0
    lines = []
    for destination, cost in legs:
        lines.append(leg_line(destination, cost))
        total += cost
    return b"".join(lines) + total_line(total)


# Morvidant's menu, written before every option is asked for.
MENU = (b"MORVIDANT\n"
        b"A. Add a basic system\n"
        b"B. Add a component to a system\n"
        b"C. Display all\n"
        b"D. Quit\n")
# The menu's letters in its order, as the documents that name the options give them.
MENU_LETTERS = [letter.decode() for letter in re.findall(rb"^([A-Z])\. ", MENU, re.MULTILINE)]
OPTION_PROMPT = b"Option: "
SYSTEM_NAME_PROMPT = b"Enter system name: "
SYSTEM_OF_COMPONENT_PROMPT = b"Enter system name where to add component: "
COMPONENT_NAME_PROMPT = b"Enter component name to add to the system: "
SYSTEM_ADDED = b"Ok, system added.\n"
COMPONENT_ADDED = b"Ok, component added to system.\n"
NO_SUCH_SYSTEM = b"The system does not exist.\n"
NOTHING_ADDED = b"Not enough memory: nothing was added.\n"
# Every prompt, after which a message may stand on the same line.
PROMPTS = [OPTION_PROMPT, SYSTEM_NAME_PROMPT, SYSTEM_OF_COMPONENT_PROMPT, COMPONENT_NAME_PROMPT]
ORDER_HEADING = b"ORDER CONTENT: \n"
NO_SYSTEMS = b"There are no ordered systems.\n"
NO_COMPONENTS = b"\tThere are no components.\n"

# A session in which the dialogue writes every message it has, each option chosen: the
# manual test provokes with it the messages that the manual page quotes.
EVERY_MESSAGE_SESSION = [b"C", b"A", b"Rack", b"B", b"Rack", b"Fan", b"B", b"Desk", b"Lamp",
                         b"a", b"Desk", b"c", b"D"]


def listing(order):
    """What option C writes for `order`, a list of (system name, [component names])."""
    lines = [ORDER_HEADING]
    if not order:
        lines.append(NO_SYSTEMS)
    for name, components in order:
        lines.append(name + b"\n")
        if not components:
            lines.append(NO_COMPONENTS)
        lines.extend(b"\t" + component + b"\n" for component in components)
    return b"".join(lines)


def typed_lines(typed):
    """The lines that the program reads from the bytes `typed`: LF ends a line, and a CR just
    before it belongs to the line end; a last stretch without LF is a line too."""
    lines = typed.split(b"\n")
    last = lines.pop()
    lines = [line[:-1] if line.endswith(b"\r") else line for line in lines]
    return lines + [last] if last else lines


def as_typed(lines):
    """The bytes that type `lines`, each ended by LF."""
    return b"".join(line + b"\n" for line in lines)


def morvidant_dialogue(lines, runs_out=None):
    """The dialogue for the answers `lines` (bytes, without their line ends), cut where the
    program reads: what shows before each answer is read, and last what shows after the last
    one it reads. The input ends after `lines`, unless D comes first.

    `runs_out`, when given, is asked before each operation that may need memory, in order:
    with the answer for each answer read, with None for each system or component added. When
    it says True, memory runs out there, as the fault sweep makes it: the answer is lost, or
    nothing is added, and the dialogue says so."""
    screens = [[]]
    order = []
    answers = iter(lines)

    def out(text):
        screens[-1].append(text)

    def ask(prompt):
        """("given", answer), ("lost", None) or ("end", None)."""
        out(prompt)
        answer = next(answers, None)
        if answer is None:
            out(b"\n")  # the console's line, ended
            return "end", None
        screens.append([])
        if runs_out and runs_out(answer):
            return "lost", None
        return "given", answer

    def adds():
        return not (runs_out and runs_out(None))

    while True:
        out(MENU)
        got, option = ask(OPTION_PROMPT)
        if got == "end":
            break
        if got == "lost":
            out(NOTHING_ADDED)
        elif option in (b"A", b"a"):
            got, name = ask(SYSTEM_NAME_PROMPT)
            if got == "end":
                break
            if got == "given" and adds():
                order.append((name, []))
                out(SYSTEM_ADDED)
            else:
                out(NOTHING_ADDED)
        elif option in (b"B", b"b"):
            # Both questions are asked even when the first answer is lost.
            got_system, system = ask(SYSTEM_OF_COMPONENT_PROMPT)
            if got_system == "end":
                break
            got, component = ask(COMPONENT_NAME_PROMPT)
            if got == "end":
                break
            if "lost" in (got_system, got):
                out(NOTHING_ADDED)
                continue
            found = next((s for s in order if s[0] == system), None)
            if found is None:
                out(NO_SUCH_SYSTEM)
            elif adds():
                found[1].append(component)
                out(COMPONENT_ADDED)
            else:
                out(NOTHING_ADDED)
        elif option in (b"C", b"c"):
            out(listing(order))
        elif option in (b"D", b"d"):
            break
    return [b"".join(screen) for screen in screens]


def morvidant_transcript(lines, runs_out=None):
    """The whole dialogue for the answers `lines`, as it is written to a file or a pipe."""
    return b"".join(morvidant_dialogue(lines, runs_out))
