// Runs the fuzz target on random inputs where libFuzzer is not available: random bytes,
// and well-formed frames with random damage, from a fixed seed.

#include "link/serial_frame.h"

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::atol(argv[1]) : 100000;
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> byte(0, 255);
    for (long run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> input(std::size_t(byte(random)) * 2);
        for (auto& b : input)
            b = std::uint8_t(byte(random));
        if (run % 2 == 0) {
            const auto frame = BuildSerialFrame(input.data(), input.size());
            input.assign(frame.begin(), frame.end());
            if (!input.empty() && run % 4 == 0)
                input[std::size_t(byte(random)) % input.size()] = std::uint8_t(byte(random));
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return 0;
}
