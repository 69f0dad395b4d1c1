// A program under the command interpreter's name, cmd.exe, in the folder a program runs in, as
// a file downloaded beside a trip might be, for the tests under wine: whatever it is asked, it
// writes one line and ends at once. A pause that runs it in place of the system's interpreter
// shows that line and waits for no key.
#include <cstdio>

int main() {
    std::puts("planted interpreter ran");
    return 0;
}
