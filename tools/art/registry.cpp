// The registry of drawing functions by resource id, and what they rendered.
#include <stdexcept>

#include "art.h"

namespace art {

// Collects drawing and wave functions by id, then renders each picture on its first request and
// keeps the result. The one registry is created on first use, so modules can register during
// start-up in whatever order they run. Get takes the size from the asset table and rejects a
// picture of another size.
Registry& GlobalRegistry() {
    static Registry r;
    return r;
}

ModuleRegistrar::ModuleRegistrar(void (*fn)(Registry&)) {
    fn(GlobalRegistry());
}

void Registry::Picture(int id, PictureFn fn) {
    if (pictures_.count(id)) {
        std::fprintf(stderr, "starbreak-art: picture %d registered twice\n", id);
        std::abort();
    }
    pictures_[id] = std::move(fn);
}

void Registry::Opaque(int id, std::function<void(Canvas&)> draw) {
    Picture(id, [draw](Registry&, int w, int h) {
        Canvas c(w, h);
        c.Fill(Rgb{});
        draw(c);
        return Rendered{QuantiseOpaque(c), false, 0};
    });
}

void Registry::Keyed(int id, std::function<void(Canvas&)> draw, Rgb matte, uint16_t key) {
    // Key 0 stands for the default, so black cannot be chosen as a key.
    if (key == 0) key = To565(pal::kKey);
    Picture(id, [draw, matte, key](Registry&, int w, int h) {
        Canvas c(w, h);
        draw(c);
        return Rendered{QuantiseKeyed(c, key, matte), true, key};
    });
}

void Registry::Wave(int id, WaveFn fn) {
    if (waves_.count(id)) {
        std::fprintf(stderr, "starbreak-art: wave %d registered twice\n", id);
        std::abort();
    }
    waves_[id] = std::move(fn);
}

const Image& Registry::Shared(const std::string& name, const std::function<Image()>& make) {
    auto it = shared_.find(name);
    // The name alone decides: once an image is stored, a later caller's make is never run.
    if (it != shared_.end()) return it->second;
    return shared_.emplace(name, make()).first->second;
}

const Rendered& Registry::Get(int id) {
    auto it = rendered_.find(id);
    if (it != rendered_.end()) return it->second;
    auto fn = pictures_.find(id);
    if (fn == pictures_.end()) throw std::runtime_error("no picture " + std::to_string(id));
    const PictureInfo& info = PictureById(id);
    // Pictures that are not upright are drawn in landscape, so a stored 240 by 320 becomes a 320
    // by 240 canvas.
    int vw = info.upright ? info.w : info.h;
    int vh = info.upright ? info.h : info.w;
    Rendered r = fn->second(*this, vw, vh);
    if (r.view.w != vw || r.view.h != vh)
        throw std::runtime_error("picture " + std::to_string(id) + " drawn at the wrong size");
    return rendered_.emplace(id, std::move(r)).first->second;
}

Rendered CropView(const Image& full, int x, int y, int w, int h) {
    return Rendered{full.Crop(x, y, w, h), false, 0};
}

LandRect DisplayToLandscape(int dx, int dy, int storedW, int storedH, int viewW) {
    // In a view 320 wide, a stored 20 by 30 picture at (10, 40) lands at x = 320 - 40 - 30 = 250,
    // y = 10, and is 30 wide and 20 high.
    return LandRect{viewW - dy - storedH, dx, storedH, storedW};
}

}  // namespace art
