#include "Dialogue.h"

#include <iostream>

// Morvidant: builds an order of systems and their components through a menu on the console.
int main() {
    runDialogue(std::cin, std::cout);
    return 0;
}
