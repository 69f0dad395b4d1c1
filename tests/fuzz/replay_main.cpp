// Feeds each file named on the command line to the fuzz target once, so that the targets
// build with any compiler and their corpus replays as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::in | std::ios::binary);
        if (!file) {
            std::cout << "cannot read " << argv[i] << std::endl;
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        // Named before it runs: a failed check aborts the target, and the log must say on what.
        std::cout << "replaying " << argv[i] << std::endl;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << "replayed " << argc - 1 << " inputs" << std::endl;
    return 0;
}
