#include "app/picture_decoding.h"

#include "app/work_beside.h"

PictureDecoding::PictureDecoding(std::span<const unsigned char> jpeg) : jpeg_(jpeg) {
    if (picture::readHeader(jpeg)) {
        // The decoder touches nothing but the bytes (built into the
        // program) and buffers of its own.
        decoded_ = startBeside([jpeg] { return picture::decode(jpeg, picture::Colours::Full); });
    }
}

std::optional<picture::RgbImage> PictureDecoding::take() {
    if (!decoded_.valid()) {
        return std::nullopt;
    }
    return decoded_.get();
}
