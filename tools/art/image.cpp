// RGB565 images and the quarter turn between the landscape view and display memory.
#include "art.h"

namespace art {

// Cuts rectangles out of RGB565 images and turns whole images a quarter turn each way, always into
// a new image. A crop may reach past the source; those pixels become 0.
Image Image::Crop(int x, int y, int cw, int ch) const {
    Image out(cw, ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
            int sx = x + i, sy = y + j;
            out.at(i, j) = (sx >= 0 && sy >= 0 && sx < w && sy < h) ? at(sx, sy) : 0;
        }
    return out;
}

Image TurnToStored(const Image& land) {
    Image out(land.h, land.w);
    // The left landscape column becomes the bottom stored row: with land.w 320, pixel (0, 5) goes
    // to (5, 319). TurnToLandscape is the exact inverse.
    for (int ly = 0; ly < land.h; ++ly)
        for (int lx = 0; lx < land.w; ++lx) out.at(ly, land.w - 1 - lx) = land.at(lx, ly);
    return out;
}

Image TurnToLandscape(const Image& st) {
    Image out(st.h, st.w);
    for (int sy = 0; sy < st.h; ++sy)
        for (int sx = 0; sx < st.w; ++sx) out.at(st.h - 1 - sy, sx) = st.at(sx, sy);
    return out;
}

}  // namespace art
