"""Morvidant sessions too large to keep as files."""

MENU = (b"MORVIDANT\nA. Add a basic system\nB. Add a component to a system\n"
        b"C. Display all\nD. Quit\nOption: ")


def long_order_in_order():
    # Thousands of systems, each given a component by name, list in the order they came.
    count = 2000
    typed = b"".join(b"A\nSystem %d\n" % i for i in range(count))
    typed += b"".join(b"B\nSystem %d\nPart %d\n" % (i, i) for i in range(count)) + b"C\nD\n"
    out = (MENU + b"Enter system name: Ok, system added.\n") * count
    out += (MENU + b"Enter system name where to add component: "
            b"Enter component name to add to the system: Ok, component added to system.\n") * count
    out += MENU + b"ORDER CONTENT: \n"
    out += b"".join(b"System %d\n\tPart %d\n" % (i, i) for i in range(count)) + MENU
    return {"stdin": typed, "expected": out}


CASES = {
    "long-order-in-order": long_order_in_order,
}

if __name__ == "__main__":
    print(";".join(CASES))
