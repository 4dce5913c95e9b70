// Fonts from Debian font packages, loaded by path.
#include <cairo-ft.h>
#include <ft2build.h>

#include <stdexcept>

#include "art.h"
#include FT_FREETYPE_H

namespace art {

namespace {
// Opens each font on first request and hands later callers the same cairo face from a map in a
// function-local static. The map keeps every face it has handed out and has no release step, so
// callers borrow the pointer and must not destroy it.
struct FontStore {
    FT_Library lib = nullptr;
    std::map<Face, cairo_font_face_t*> faces;
    FontStore() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("cannot start FreeType");
    }
};

const char* FontPath(Face f) {
    switch (f) {
        case Face::Display:
            return "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
        case Face::Bold:
            return "/usr/share/fonts/truetype/play/Play-Bold.ttf";
        case Face::Regular:
            return "/usr/share/fonts/truetype/play/Play-Regular.ttf";
        case Face::Mono:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    }
    return "";
}
}  // namespace

cairo_font_face_t* FontFace(Face f) {
    static FontStore store;
    auto it = store.faces.find(f);
    if (it != store.faces.end()) return it->second;
    FT_Face face;
    // Cairo does not take over the FreeType face, which therefore has to stay open while cf is in
    // use. A failed load throws before anything is cached.
    if (FT_New_Face(store.lib, FontPath(f), 0, &face))
        throw std::runtime_error(std::string("cannot load font ") + FontPath(f));
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    store.faces[f] = cf;
    return cf;
}

}  // namespace art
