// Writes the whole dialogue that the C++ model (DialogueModel.h) makes of what is typed:
// `dialogue_model TYPED OUTPUT` reads the bytes of the file TYPED and writes the dialogue to
// the file OUTPUT, both as bytes. The test morvidant.dialogue-models holds it to the Python
// model of tests/lib/texts.py.
#include "DialogueModel.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: dialogue_model TYPED OUTPUT" << std::endl;
        return 2;
    }
    std::ifstream in(argv[1], std::ios::in | std::ios::binary);
    const std::string typed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(argv[2], std::ios::out | std::ios::binary);
    out << morvidant::dialogue(morvidant::typedLines(typed));
    out.close();
    if (!in || !out) {
        std::cerr << "cannot read " << argv[1] << " or write " << argv[2] << std::endl;
        return 1;
    }
    return 0;
}
