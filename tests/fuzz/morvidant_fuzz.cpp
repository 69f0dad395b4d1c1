// Arbitrary bytes as what is typed, through the whole dialogue. Beyond surviving them, the
// dialogue must end at the end of the input (or at D), and write exactly what a model of
// the order in standard containers says, every listing of C included.
#include "Dialogue.h"

#include "DialogueModel.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string typed(reinterpret_cast<const char*>(data), size);
    std::istringstream in(typed, std::ios::in | std::ios::binary);
    std::ostringstream out;
    runDialogue(in, out);
    FUZZ_REQUIRE(out.str() == morvidant::dialogue(morvidant::typedLines(typed)));
    return 0;
}
