// Runs the fuzz target on random inputs where libFuzzer is not available: random bytes, and
// list records whose length fields are random, from a fixed seed.

#include "maintenance/program_messages.h"

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::atol(argv[1]) : 100000;
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> byte(0, 255);
    for (long run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> input(std::size_t(byte(random)) * (run % 3 + 1));
        for (auto& b : input)
            b = std::uint8_t(byte(random));
        // Whole records with a claimed DataLength now and then.
        if (run % 2 == 0 && input.size() >= progfile::PROGRAM_LIST_RECORD_SIZE)
            input.resize(input.size() - input.size() % progfile::PROGRAM_LIST_RECORD_SIZE);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return 0;
}
