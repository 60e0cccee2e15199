// Times the background picture's decode as the window does it (full size,
// floating-point inverse DCT, smooth chroma upsampling), and the stretch.
#include "app/jpeg_picture.h"
#include "app/resources.h"
#include "app/stretch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Decodes and stretches back to back in each round, the middle clock reading ending one timing and
// starting the other, and prints the median of each in microseconds, so a few slow rounds hardly
// move it.
int main() {
    using Clock = std::chrono::steady_clock;
    constexpr int Rounds = 300;
    std::vector<double> decode;
    std::vector<double> stretch;
    for (int i = 0; i < Rounds; ++i) {
        const auto t0 = Clock::now();
        const auto image =
            window::decodePicture(window::backgroundJpeg(), window::PictureColours::Full);
        const auto t1 = Clock::now();
        const auto shown = window::stretchRepeat(*image, 333, 233);
        const auto t2 = Clock::now();
        decode.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        stretch.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    // Sorts its own copy, leaving the samples in order. Of 300 values it takes index 150, the
    // upper of the two middle ones.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("decode_us=%.1f stretch_us=%.1f\n", median(decode), median(stretch));
    return 0;
}
