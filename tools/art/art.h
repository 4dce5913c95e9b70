// The art generator's shared toolkit: pictures are drawn with Cairo in the player's landscape
// view, quantised to RGB565 and turned into display-memory orientation in one place, so that
// every module only has to think about what the player sees.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace art {

inline constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Colours

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1
};

// A colour given as 0xRRGGBB.
constexpr Rgb Hex(uint32_t rgb) {
    return Rgb{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb a, double k);

// RGB565 helpers. Expand() is the inverse the pack tool relies on: (r5 << 3 | r5 >> 2) etc.
uint16_t To565(Rgb c);  // nearest, no dithering
void Expand565(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b);
Rgb From565(uint16_t p);

// The palette of docs/art-direction.md. Flat UI colours are exact RGB565 values, so flat areas
// never dither into noise.
namespace pal {
inline const Rgb kSkyTop = Hex(0x080828);
inline const Rgb kSkyMid = Hex(0x181850);
inline const Rgb kSkyHorizon = Hex(0x402868);
inline const Rgb kStar = Hex(0xE8F0FF);
inline const Rgb kRuin = Hex(0x100C20);
inline const Rgb kRuinLit = Hex(0x482C30);
inline const Rgb kFireCore = Hex(0xFFF0A0);
inline const Rgb kFire = Hex(0xFFA020);
inline const Rgb kFireDeep = Hex(0xD03810);
inline const Rgb kSmoke = Hex(0x585060);
inline const Rgb kSilver = Hex(0xC8D0E0);
inline const Rgb kCyan = Hex(0x40F0FF);
inline const Rgb kPod = Hex(0xFF7818);
inline const Rgb kFriendWhite = Hex(0xF8F8F8);
inline const Rgb kFriendBlue = Hex(0x2868F8);
inline const Rgb kAlien = Hex(0x58D040);
inline const Rgb kPanel = Hex(0x202C50);
inline const Rgb kPanelLight = Hex(0x384C88);
inline const Rgb kPanelDark = Hex(0x080C20);
inline const Rgb kBevelHi = Hex(0x88A0E0);
inline const Rgb kBevelLo = Hex(0x000410);
inline const Rgb kLabel = Hex(0xFFC848);
inline const Rgb kLabelHot = Hex(0xFFF0C0);
inline const Rgb kPressed = Hex(0xF8A028);
inline const Rgb kPressedDeep = Hex(0xB05808);
inline const Rgb kInk = Hex(0x181010);
inline const Rgb kText = Hex(0xF0F0F8);
inline const Rgb kGood = Hex(0x48E858);
inline const Rgb kBad = Hex(0xF83838);
inline const Rgb kKey = Hex(0xF800F8);  // default key colour: magenta appears in no object
}  // namespace pal

// ---------------------------------------------------------------------------------------------
// Images

// RGB565 pixels, row by row.
struct Image {
    int w = 0, h = 0;
    std::vector<uint16_t> px;
    Image() = default;
    Image(int w_, int h_, uint16_t fill = 0) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
    uint16_t& at(int x, int y) { return px[size_t(y) * w + x]; }
    uint16_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    Image Crop(int x, int y, int cw, int ch) const;
};

// A quarter turn from the player's landscape view into display memory: landscape pixel (lx, ly)
// of a W x H landscape image goes to stored pixel (ly, W - 1 - lx); the stored picture is H wide
// and W high.
Image TurnToStored(const Image& landscape);
Image TurnToLandscape(const Image& stored);

// ---------------------------------------------------------------------------------------------
// Fonts (loaded from Debian font packages by path, so output never depends on fontconfig state)

enum class Face { Display, Bold, Regular, Mono };
// Throws std::runtime_error if the file is missing.
cairo_font_face_t* FontFace(Face f);

// ---------------------------------------------------------------------------------------------
// Canvas: a Cairo ARGB32 surface in the player's view, with helpers that keep the look uniform.

enum class Align { Left, Center, Right };

struct TextStyle {
    Face face = Face::Display;
    double size = 20;
    Rgb fill = pal::kLabel;
    double outline = 0;  // stroke width around the glyphs, 0 for none
    Rgb outlineColour = pal::kInk;
    double glow = 0;  // radius of a soft glow behind the text, 0 for none
    Rgb glowColour = pal::kFire;
    double letterSpacing = 0;
};

class Canvas {
  public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }
    int w() const { return w_; }
    int h() const { return h_; }

    void Fill(Rgb c);
    void SetColour(Rgb c, double alpha = 1.0);
    void Rect(double x, double y, double w, double h, Rgb c, double alpha = 1.0);
    void RoundRectPath(double x, double y, double w, double h, double r);
    void VerticalGradient(double x, double y, double w, double h, Rgb top, Rgb bottom);
    // Soft radial glow: colour at the centre fading to transparent at radius.
    void Glow(double cx, double cy, double radius, Rgb c, double alpha = 1.0);

    // A bevelled panel: face gradient, light top-left edge, dark bottom-right edge.
    void Panel(double x, double y, double w, double h, double radius, Rgb face, Rgb faceBottom,
               double bevel = 2.0);
    // The standard button look: idle is a dark metal plate with amber label, pressed a lit
    // amber plate, sunk one pixel, with dark label.
    void Button(double x, double y, double w, double h, std::string_view label, bool pressed,
                double textSize = 0);

    // Measures the advance width of text (with letter spacing) for a style.
    double TextWidth(std::string_view text, const TextStyle& s);
    // Draws text; y is the baseline unless centreY is set, then y is the vertical centre of
    // the capital height.
    void Text(std::string_view text, double x, double y, const TextStyle& s,
              Align align = Align::Left, bool centreY = true);
    // Text fitted into a width: the size shrinks until it fits.
    void TextFit(std::string_view text, double x, double y, double maxWidth, TextStyle s,
                 Align align = Align::Center);

    // A deterministic random field for texture (stars, noise), independent of draw order.
    static double Noise(uint32_t seed, int i);

  private:
    void TextPath(std::string_view text, double x, double y, const TextStyle& s);
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// ---------------------------------------------------------------------------------------------
// Quantisation

// Opaque: every pixel composited over black, ordered dithering to RGB565.
Image QuantiseOpaque(Canvas& c, bool dither = true);
// Keyed: pixels below the alpha threshold become exactly the key; the rest are composited over
// the matte (what the object will usually stand on) and dithered; an inside pixel that happens
// to equal the key is nudged by one blue step, so the key never occurs inside the object.
Image QuantiseKeyed(Canvas& c, uint16_t key, Rgb matte, double alphaThreshold = 0.25,
                    bool dither = true);

// A Cairo surface holding a quantised image (key pixels transparent when keyed); the caller
// destroys it.
cairo_surface_t* ImageSurface(const Image& img, bool keyed, uint16_t key,
                              cairo_format_t format = CAIRO_FORMAT_ARGB32);

// ---------------------------------------------------------------------------------------------
// Registry

struct PictureInfo {
    int id = 0;
    int w = 0, h = 0;      // stored size (display memory)
    bool upright = false;  // stored as seen on an upright device (no turn)
    std::string role;
};

struct WaveInfo {
    int id = 0;
    int rate = 0;
    double seconds = 0;
    std::string role;
};

// The asset table compiled into the generator.
const std::vector<PictureInfo>& PictureTable();
const std::vector<WaveInfo>& WaveTable();
const PictureInfo& PictureById(int id);
const WaveInfo& WaveById(int id);

// A rendered picture as the player sees it (landscape unless upright), with its key if it is
// meant to be drawn keyed (the mock-ups use that).
struct Rendered {
    Image view;
    bool keyed = false;
    uint16_t key = 0;
};

class Registry;
// Makes a picture: gets the view size (landscape w x h as the player sees it, or the stored size
// for upright pictures) and returns the quantised view image of exactly that size.
using PictureFn = std::function<Rendered(Registry&, int w, int h)>;
// Synthesises a wave: fills `out` (already sized to rate x seconds) with samples in -1..1.
using WaveFn = std::function<void(std::vector<float>& out, int rate)>;

class Registry {
  public:
    // Register a picture by id; its size comes from the asset table.
    void Picture(int id, PictureFn fn);
    // Convenience: an opaque picture drawn on a canvas.
    void Opaque(int id, std::function<void(Canvas&)> draw);
    // Convenience: a keyed picture drawn on a transparent canvas.
    void Keyed(int id, std::function<void(Canvas&)> draw, Rgb matte, uint16_t key = 0);
    void Wave(int id, WaveFn fn);

    // Renders (and memoises) a shared full image, e.g. a background that buttons are cut from.
    const Image& Shared(const std::string& name, const std::function<Image()>& make);
    // Renders picture `id` (memoised).
    const Rendered& Get(int id);

    const std::map<int, PictureFn>& pictures() const { return pictures_; }
    const std::map<int, WaveFn>& waves() const { return waves_; }

  private:
    std::map<int, PictureFn> pictures_;
    std::map<int, WaveFn> waves_;
    std::map<std::string, Image> shared_;
    std::map<int, Rendered> rendered_;
};

// Static registration: each module file defines one or more ART_MODULE blocks.
Registry& GlobalRegistry();
struct ModuleRegistrar {
    explicit ModuleRegistrar(void (*fn)(Registry&));
};
#define ART_CONCAT2(a, b) a##b
#define ART_CONCAT(a, b) ART_CONCAT2(a, b)
#define ART_MODULE(name)                                               \
    static void name(::art::Registry&);                                \
    static ::art::ModuleRegistrar ART_CONCAT(name, _registrar)(&name); \
    static void name([[maybe_unused]] ::art::Registry& reg)

// Cuts a picture out of a full-size view image at a landscape rectangle. Use it so a button
// drawn opaque over a background matches the background pixel for pixel.
Rendered CropView(const Image& full, int x, int y, int w, int h);

// Where a stored picture placed at display (x, y) lies in a landscape view of viewW (320 for the
// full screen): left = viewW - y - storedH, top = x.
struct LandRect {
    int x, y, w, h;
};
LandRect DisplayToLandscape(int dx, int dy, int storedW, int storedH, int viewW = 320);

// ---------------------------------------------------------------------------------------------
// Mock-ups: compositions of the rendered pictures as the player will see a screen.

class Mockup {
  public:
    explicit Mockup(Registry& reg, int w = 320, int h = 240);
    // Draws picture `id` at display position (x, y) of a 240 x 320 display, keyed if the picture
    // was rendered as keyed and `keyed` is true.
    void Place(int id, int dx, int dy, bool keyed = true, bool blend = false);
    // Draws an arbitrary view image at a landscape position.
    void Blit(const Image& view, int lx, int ly, bool useKey, uint16_t key, bool blend = false);
    // Draws a text as the game's text sprites do: the sprite's top-left at display (x, y), the
    // first character at its bottom (left for the player).
    void Text(int stripId, std::string_view text, int dx, int dy);
    // Height in display rows of a text (its length for the player).
    int TextHeight(int stripId, std::string_view text);
    // An upright frame (240 x 320) for screens seen before the player turns the device.
    void Upright() { frame_ = Image(240, 320, 0); }
    // Greys the whole frame as the game's grey-out does.
    void GreyOut();
    Image& frame() { return frame_; }
    // A picture as stored in display memory.
    Image Stored(int id);

  private:
    Registry& reg_;
    Image frame_;
};

using MockupFn = std::function<void(Mockup&)>;
void RegisterMockup(const std::string& name, MockupFn fn);
const std::map<std::string, MockupFn>& Mockups();

// ---------------------------------------------------------------------------------------------
// Output

bool WritePng(const std::string& path, const Image& img);
// The desktop icon in every hicolor size: DIR/<n>x<n>/apps/org.starbreak.Starbreak.png.
bool WriteIcons(const std::string& dir);
bool WriteWave(const std::string& path, const std::vector<float>& samples, int rate,
               float* peakOut = nullptr);

}  // namespace art
