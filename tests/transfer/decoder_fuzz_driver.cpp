// Runs the decoder fuzz target on random replies where libFuzzer is not available: every
// row of the map in turn, every version, replies of random length and bytes, from a fixed seed.

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    const long runs = argc > 1 ? std::atol(argv[1]) : 20000;
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 900);
    for (long run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> input(3 + std::size_t(length(random)));
        for (auto& b : input)
            b = std::uint8_t(byte(random));
        input[0] = std::uint8_t(run >> 8);
        input[1] = std::uint8_t(run & 0xFF);
        // Replies of unset bytes, spaces and zeros too, not only noise.
        if (run % 3 == 1)
            std::fill(input.begin() + 3, input.end(), std::uint8_t(run % 2 ? 0xFF : 0x20));
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return 0;
}
