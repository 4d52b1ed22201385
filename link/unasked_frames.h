#pragma once
// A frame the system announced on a serial line just as the program announced its own (the
// system's goes first) that is no session event: a late answer of an upload, say. A routine
// that can tell what such a frame means takes it while an UnaskedFrameTaker of its own lives;
// otherwise it is dropped.

#include <cstdint>
#include <vector>

class UnaskedFrameTaker {
public:
    UnaskedFrameTaker();
    ~UnaskedFrameTaker();
    // The frames taken since the last call (each its payload and the five zero bytes behind it).
    std::vector<std::vector<std::uint8_t>> take();
    void add(const std::vector<std::uint8_t>& frame) { frames_.push_back(frame); }
    UnaskedFrameTaker(const UnaskedFrameTaker&) = delete;
    UnaskedFrameTaker& operator=(const UnaskedFrameTaker&) = delete;

private:
    std::vector<std::vector<std::uint8_t>> frames_;
    UnaskedFrameTaker* previous_;
};
