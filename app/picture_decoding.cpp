#include "app/picture_decoding.h"

#include "app/work_beside.h"

PictureDecoding::PictureDecoding(std::span<const unsigned char> jpeg) : jpeg_(jpeg) {
    if (picture::readHeader(jpeg)) {
        // The decoder touches the bytes (built into the program), buffers
        // of its own, and the environment, which libjpeg reads and which
        // nothing changes once threads run.
        decoded_ = startBeside([jpeg] { return picture::decode(jpeg, picture::Colours::Full); });
    }
}

std::optional<picture::RgbImage> PictureDecoding::take() {
    if (!decoded_.valid()) {
        return std::nullopt;
    }
    return decoded_.get();
}
