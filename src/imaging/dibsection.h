#pragma once

#include "imaging/picture.h"

#include <QtGlobal>

#include <vector>

namespace Orvella {

// A 24-bit bitmap laid out as the JPEG writer takes it: rows bottom-up (the
// first row in memory is the picture's bottom row), 3 bytes per pixel in the
// order blue, green, red, each row padded to a multiple of 4 bytes.
// Lives for one save; owns its memory.
class cDIBSection
{
public:
    // Releases what the object held and allocates a Width × Height bitmap
    // (zeroed). False, holding nothing, when the size is not positive or the
    // memory cannot be had.
    bool Create(int width, int height);

    // Create with the picture's size, then copy every pixel one to one.
    bool CreateFromPicture(const Picture &picture);

    void ClearUp();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerScanLine() const { return m_bytesPerScanLine; }
    const uchar *DIBSectionBitsPtr() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    uchar *DIBSectionBitsPtr() { return m_bits.empty() ? nullptr : m_bits.data(); }

    static int bytesPerScanLineFor(int width) { return (width * 3 + 3) & ~3; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerScanLine = 0;
    std::vector<uchar> m_bits;
};

} // namespace Orvella
