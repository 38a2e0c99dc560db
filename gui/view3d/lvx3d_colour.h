// Colours of the 3D views: 32-bit values 0xTTBBGGRR, red in the low byte, then green, then
// blue; where a colour carries a top byte T, that byte is a transparency and the element is
// drawn with alpha 255 - T in the blended pass.
#pragma once

#include <cstdint>

constexpr uint32_t Lvx3DColour(uint32_t red, uint32_t green, uint32_t blue,
                               uint32_t transparency = 0) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16 | (transparency & 0xFF) << 24;
}
constexpr uint8_t Lvx3DRed(uint32_t colour) {
    return uint8_t(colour & 0xFF);
}
constexpr uint8_t Lvx3DGreen(uint32_t colour) {
    return uint8_t(colour >> 8 & 0xFF);
}
constexpr uint8_t Lvx3DBlue(uint32_t colour) {
    return uint8_t(colour >> 16 & 0xFF);
}
constexpr uint8_t Lvx3DTransparency(uint32_t colour) {
    return uint8_t(colour >> 24 & 0xFF);
}
