#pragma once
// State of the database transfer shared by the encoder and the upload sender, and the
// context every conversion of a configuration value runs in.

#include "transfer/record_codec.h"

#include <cstdint>
#include <span>
#include <vector>

// The byte image of the table being uploaded, and its length (record size x records).
extern std::vector<std::uint8_t> gaUploadData;
extern std::int32_t gnUploadLength;
// The upload buffer's bytes up to its length: the table as it goes.
std::span<const std::uint8_t> UploadImage();

// Pause after each upload message, in ms.
constexpr int UPLOAD_PAUSE = 50;

// The configuration version in force, and texts byte by byte when the system language name
// is "Russian".
WireContext CurrentWireContext();

// Text ids the transfer shows.
constexpr std::int16_t kTextUploadProgress = 6025;
