// Every wave of the game: a few synthesiser voices, envelopes and a small sequencer for the two
// music loops. Samples are floats in -1..1; the framework writes them as 8-bit unsigned.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "art.h"

namespace art {
namespace {

// Synthesises sounds sample by sample into float buffers and registers each one under a numeric
// id. Oscillators take their phase in cycles rather than radians, and are shaped by envelopes that
// take time in seconds. Some generators overwrite the buffer and others add to it, so an
// overwriting one has to come first when they are layered. The effects then scale the finished mix
// to a chosen peak and fade its end. The music loops take another path: notes are summed into a
// circular buffer, scaled once and copied out without a fade.
constexpr double kTau = 2 * kPi;

// Deterministic white noise.
struct Noise {
    // The xorshift state must not be zero, because the shifts would then return zero for ever. The
    // + 1 makes seed 0 start from state 1.
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
    double operator()() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 24 bits divided by 2^23 give 0 to just under 2, so the result covers -1 up to
        // just under 1.
        return (s & 0xFFFFFF) / double(0x800000) - 1.0;
    }
};

// One-pole low-pass filter.
struct LowPass {
    double y = 0;
    double Step(double x, double cutoff, int rate) {
        // The coefficient stays between 0 and 1 for any non-negative cutoff, so callers may move
        // the cutoff on every sample without the filter blowing up. A cutoff of 5000 at rate 22050
        // gives about 0.76.
        double a = 1.0 - std::exp(-kTau * cutoff / rate);
        y += a * (x - y);
        return y;
    }
};

// Pulse wave without a DC offset, so narrow pulses do not thump when their envelope moves.
double Square(double phase, double duty = 0.5) {
    // The mean of the raw pulse is 2 * duty - 1, and this subtracts it. With duty 0.3 the levels
    // become 1.4 and -0.6, and 0.3 * 1.4 equals 0.7 * 0.6. Narrow pulses therefore exceed 1 on
    // their own and rely on later scaling.
    return (std::fmod(phase, 1.0) < duty ? 1 : -1) - (2 * duty - 1);
}
double Saw(double phase) {
    return 2 * std::fmod(phase, 1.0) - 1;
}
// Starts at -1, crosses zero at a quarter cycle and peaks at 1 halfway, where both branches agree.
double Tri(double phase) {
    double p = std::fmod(phase, 1.0);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}
// Twelve semitones double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
double Note(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Attack-decay envelope with an exponential tail.
double Env(double t, double attack, double decay) {
    // Zero before the start lets callers delay a layer by passing t minus an offset. It also mutes
    // the slightly negative t that comes from rounding a start time down to a whole sample.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // The tail starts from exactly 1 at the end of the attack, so the two pieces join without a
    // step. It falls to about 0.37 after each further decay seconds.
    return std::exp(-(t - attack) / decay);
}

// A fade to silence over the last milliseconds so effects never end on a click.
void Tail(std::vector<float>& out, int rate, double seconds = 0.012) {
    // Capping at the buffer length makes the fade cover a short buffer entirely and do nothing on
    // an empty one.
    size_t n = std::min(out.size(), size_t(seconds * rate));
    // Works backwards from the end: the last sample is multiplied by 0 and the earliest faded one
    // by (n - 1) / n.
    for (size_t i = 0; i < n; ++i) out[out.size() - 1 - i] *= float(i / double(n));
}

// Scales up as well as down, so only the balance between layers matters before this call, not
// their absolute level. Run it after the last layer is mixed in. Silence is left alone, which
// avoids dividing by zero.
void Normalise(std::vector<float>& out, double peak) {
    float m = 0;
    for (float s : out) m = std::max(m, std::fabs(s));
    if (m > 0)
        for (float& s : out) s = float(s * peak / m);
}

// ---------------------------------------------------------------------------------------------
// Effects

void Shot(std::vector<float>& out, int rate, double length) {
    // Assigns to every sample, so anything layered with it must be added afterwards.
    Noise n(1);
    LowPass lp;
    double ph = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double f = 200 + 1400 * std::exp(-t / 0.05);
        // The pitch slides from 1600 Hz towards 200 Hz, so the phase is accumulated step by step.
        // Multiplying the current f by t would bend the sweep.
        ph += f / rate;
        double tone = Square(ph, 0.3) * Env(t, 0.001, 0.06);
        double hiss =
            lp.Step(n(), 2500 + 6000 * std::exp(-t / 0.04), rate) * Env(t, 0.0005, length);
        double thump = std::sin(kTau * 70 * t) * Env(t, 0.001, 0.05);
        out[i] = float(0.45 * tone + 0.9 * hiss + 0.5 * thump);
    }
}

// Adds its notes to what is already in the buffer, so it can follow another generator, and on its
// own it needs a buffer that starts silent. Note k begins at start + k * step seconds, and notes
// may overlap.
void Chime(std::vector<float>& out, int rate, std::vector<double> notes, double start, double step,
           double decay, double level, double duty = 0.5) {
    for (size_t k = 0; k < notes.size(); ++k) {
        double f = Note(notes[k]);
        double t0 = start + k * step;
        // Clamping at 0 keeps a negative start time from being converted to an unsigned index.
        for (size_t i = size_t(std::max(0.0, t0 * rate)); i < out.size(); ++i) {
            double t = double(i) / rate - t0;
            double e = Env(t, 0.004, decay);
            // The envelope is also near zero at the onset, so the t > 0.01 test confines this
            // early exit to the decay. The exit comes roughly 6.2 decay times after the attack.
            if (e < 0.002 && t > 0.01) break;
            out[i] += float(level * e * (0.6 * Square(f * t, duty) + 0.4 * std::sin(kTau * f * t)));
        }
    }
}

void Explosion(std::vector<float>& out, int rate, double decay, uint32_t seed) {
    Noise n(seed);
    // Two filters in series with the same cutoff roll off the highs twice as steeply as one. The
    // factor 2.2 below makes up for some of the lost level.
    LowPass a, b;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double cut = 300 + 3500 * std::exp(-t / (decay * 0.3));
        double x = b.Step(a.Step(n(), cut, rate), cut, rate) * 2.2;
        // The boom is enveloped here and again with the whole mix, so the decay rates add up: it
        // dies with a time constant of decay / 3, or 0.1 s for a decay of 0.3.
        double boom =
            std::sin(kTau * (30 + 70 * std::exp(-t / 0.12)) * t) * Env(t, 0.002, decay * 0.5);
        out[i] = float((x * 0.9 + boom * 0.8) * Env(t, 0.002, decay));
    }
}

void Click(std::vector<float>& out, int rate, double pitch, double level) {
    Noise n(7);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        out[i] = float(level * (n() * Env(t, 0.0003, 0.004) * 0.7 +
                                std::sin(kTau * pitch * t) * Env(t, 0.001, 0.03)));
    }
}

void Whoosh(std::vector<float>& out, int rate) {
    Noise n(11);
    LowPass lp1, lp2;
    double ph = 0;
    double len = double(out.size()) / rate;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        // Progress runs from 0 to just under 1 whatever the buffer length, so the whole sweep
        // stretches to fit the buffer it is given.
        double u = t / len;
        double cut = 400 + 5000 * std::sin(kPi * u);
        double band = lp1.Step(n(), cut, rate) - lp2.Step(n() * 0.3, cut * 0.3, rate);
        ph += (300 + 900 * u * u) / rate;
        // The factor 1.1 brings the envelope to zero at u = 0.91, leaving the last stretch
        // practically silent.
        double env = std::sin(kPi * std::min(1.0, u * 1.1));
        out[i] = float(env * (band * 1.2 + 0.25 * Tri(ph)));
    }
}

// ---------------------------------------------------------------------------------------------
// Music: a circular buffer of period `period` samples, so notes that run past the end continue
// at the start and the loop has no seam.

struct Song {
    std::vector<double> buf;
    int rate;
    double beat;  // samples per beat
    explicit Song(size_t period, int rate_, int beats) : buf(period, 0.0), rate(rate_) {
        beat = double(period) / beats;
    }
    // Calls the voice once per sample with t rising from 0, which voices holding filter or noise
    // state depend on. The position is in beats but the duration is in seconds.
    void Add(double atBeat, double durSeconds, const std::function<double(double)>& voice) {
        // Each start is rounded from its own beat position, so rounding errors do not build up
        // along the loop.
        size_t start = size_t(std::llround(atBeat * beat));
        size_t n = size_t(durSeconds * rate);
        for (size_t i = 0; i < n; ++i) buf[(start + i) % buf.size()] += voice(double(i) / rate);
    }
};

double Kick(double t) {
    // The bracket is the integral of 45 + 90 * exp(-t / 0.04), so the pitch really does drop from
    // 135 Hz to 45 Hz.
    return std::sin(kTau * (45 * t + 90 * 0.04 * (1 - std::exp(-t / 0.04)))) * Env(t, 0.001, 0.12);
}

std::function<double(double)> Snare(uint32_t seed) {
    // std::function needs a copyable callable, and the lambda's captures are const. Shared
    // pointers satisfy both while letting the state advance, but copies of one voice share that
    // state, so each hit needs its own Snare call.
    auto n = std::make_shared<Noise>(seed);
    auto lp = std::make_shared<LowPass>();
    return [n, lp](double t) {
        double x = lp->Step((*n)(), 5000, 22050);
        return (x * 1.3 + 0.4 * std::sin(kTau * 185 * t)) * Env(t, 0.001, 0.07);
    };
}

std::function<double(double)> Hat(uint32_t seed) {
    auto n = std::make_shared<Noise>(seed);
    auto lp = std::make_shared<LowPass>();
    return [n, lp](double t) {
        double x = (*n)();
        // Subtracting the low-passed signal from the original leaves the highs.
        double hp = x - lp->Step(x, 6000, 22050);
        return hp * Env(t, 0.0005, 0.018);
    };
}

std::function<double(double)> Bass(double midi, double len) {
    double f = Note(midi);
    auto lp = std::make_shared<LowPass>();
    return [f, lp, len](double t) {
        double x = Saw(f * t) * 0.6 + Square(f * t * 0.5) * 0.4;
        double cut = 300 + 1200 * std::exp(-t / 0.08);
        // The gate opens a short release at len, so the duration passed to Add should exceed len
        // or the note is cut off abruptly.
        double gate = t < len ? 1.0 : std::exp(-(t - len) / 0.02);
        return lp->Step(x, cut, 22050) * Env(t, 0.004, 0.5) * gate;
    };
}

std::function<double(double)> Lead(double midi, double len, double duty) {
    double f = Note(midi);
    return [f, len, duty](double t) {
        // The vibrato depth ramps up over the first quarter second, so short notes stay nearly
        // steady.
        double vib = 1 + 0.006 * std::sin(kTau * 5.5 * t) * std::min(1.0, t * 4);
        double x = Square(f * vib * t, duty) * 0.55 + Tri(f * vib * t) * 0.45;
        double gate = t < len ? 1.0 : std::exp(-(t - len) / 0.05);
        return x * Env(t, 0.01, 1.2) * gate;
    };
}

std::function<double(double)> Arp(double midi) {
    double f = Note(midi);
    return [f](double t) { return Tri(f * t) * Env(t, 0.002, 0.09); };
}

void MusicLoop(std::vector<float>& out, int rate, bool game) {
    // The game reads a data chunk as 8 bytes shorter than it is: the loop's period is the
    // length minus 8, and the last 8 samples repeat the first ones.
    size_t period = out.size() - 8;
    // Eight bars of four beats fill the period exactly, so the tempo follows from the buffer
    // length: a 16 s loop would have half-second beats.
    Song s(period, rate, 32);
    double beatSec = s.beat / rate;
    // Chords (root midi) two bars each.
    const int menuRoots[4] = {45, 41, 48, 43};  // Am F C G
    const int gameRoots[4] = {40, 36, 38, 35};  // Em C D B
    const bool minorThird[4] = {true, false, false, false};
    const int* roots = game ? gameRoots : menuRoots;
    for (int bar = 0; bar < 8; ++bar) {
        int root = roots[bar / 2];
        int third = (game ? (bar / 2 == 0) : minorThird[bar / 2]) ? 3 : 4;
        for (int e = 0; e < 8; ++e) {
            double b = bar * 4 + e * 0.5;
            // Bass: driving eighths in the game, a walking half-time line in the menu.
            if (game) {
                int n = root + ((e % 4 == 3) ? 12 : 0);
                s.Add(b, beatSec * 0.5,
                      [f = Bass(n, beatSec * 0.4)](double t) { return 0.32 * f(t); });
            } else if (e % 2 == 0) {
                int n = root + (e == 4 ? 7 : e == 6 ? 12 : 0);
                s.Add(b, beatSec * 1.0,
                      [f = Bass(n, beatSec * 0.9)](double t) { return 0.3 * f(t); });
            }
            // Arpeggio in sixteenths over the chord.
            for (int k = 0; k < 2; ++k) {
                // The step cycles root, third, fifth, octave once per beat. Over root 45 with a
                // minor third that gives 69, 72, 76, 81.
                int step = (e * 2 + k) % 4;
                int n = root + 24 + (step == 0 ? 0 : step == 1 ? third : step == 2 ? 7 : 12);
                s.Add(b + k * 0.25, 0.25,
                      [f = Arp(n), g = game ? 0.08 : 0.07](double t) { return g * f(t); });
            }
            // Drums.
            if (e == 0 || e == 4 || (game && e == 6))
                s.Add(b, 0.3, [](double t) { return 0.55 * Kick(t); });
            if (e == 2 || e == 6)
                s.Add(b, 0.25,
                      [f = Snare(uint32_t(bar * 8 + e))](double t) { return 0.32 * f(t); });
            // The snare, main hat and extra hat seeds occupy separate ranges (below 64, from 100
            // and from 300), so no two hits share a seed.
            s.Add(b, 0.08,
                  [f = Hat(uint32_t(100 + bar * 8 + e)), g = e % 2 ? 0.12 : 0.18](double t) {
                      return g * f(t);
                  });
            if (game)
                s.Add(b + 0.25, 0.08,
                      [f = Hat(uint32_t(300 + bar * 8 + e))](double t) { return 0.08 * f(t); });
        }
    }
    // Melody: (beat, length in beats, midi) over the 32 beats.
    struct N {
        double at, len;
        int midi;
    };
    std::vector<N> menuTune = {
        {0, 1.5, 69},    {1.5, 0.5, 72}, {2, 2, 76},  {4, 1, 74},  {5, 1, 72},  {6, 2, 69},
        {8, 1.5, 69},    {9.5, 0.5, 72}, {10, 1, 77}, {11, 1, 76}, {12, 4, 72}, {16, 1.5, 72},
        {17.5, 0.5, 74}, {18, 2, 76},    {20, 1, 79}, {21, 1, 76}, {22, 2, 72}, {24, 1.5, 74},
        {25.5, 0.5, 72}, {26, 1, 71},    {27, 1, 67}, {28, 4, 69}};
    std::vector<N> gameTune = {
        {0, 0.5, 64},    {0.5, 0.5, 67},  {1, 1, 71},  {2, 0.5, 69}, {2.5, 0.5, 67}, {3, 1, 64},
        {4, 0.5, 64},    {4.5, 0.5, 67},  {5, 1, 71},  {6, 2, 76},   {8, 0.5, 72},   {8.5, 0.5, 71},
        {9, 1, 67},      {10, 1, 64},     {11, 1, 67}, {12, 2, 72},  {14, 2, 71},    {16, 0.5, 74},
        {16.5, 0.5, 72}, {17, 1, 69},     {18, 1, 66}, {19, 1, 69},  {20, 2, 74},    {22, 2, 72},
        {24, 0.5, 71},   {24.5, 0.5, 69}, {25, 1, 66}, {26, 1, 63},  {27, 1, 66},    {28, 2, 71},
        {30, 1, 75},     {31, 1, 71}};
    // The voice starts its release at 0.9 of the written length, while Add keeps it sounding 0.4
    // beats beyond that length. The final note therefore rings on into the start of the loop.
    for (const N& n : game ? gameTune : menuTune)
        s.Add(n.at, (n.len + 0.4) * beatSec,
              [f = Lead(n.midi, n.len * beatSec * 0.9, game ? 0.25 : 0.5)](double t) {
                  return 0.2 * f(t);
              });
    double m = 0;
    for (double v : s.buf) m = std::max(m, std::fabs(v));
    // Music sits well below the effects.
    double gain = m > 0 ? 0.45 / m : 1;
    // Indexing modulo period fills the 8 extra samples with a copy of the first ones.
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(s.buf[i % period] * gain);
}

}  // namespace

ART_MODULE(Sounds) {
    // The loops skip Tail, since a fade would leave a dip at the seam on every pass.
    reg.Wave(535, [](std::vector<float>& o, int r) { MusicLoop(o, r, false); });
    reg.Wave(537, [](std::vector<float>& o, int r) { MusicLoop(o, r, true); });
    reg.Wave(538, [](std::vector<float>& o, int r) {
        Chime(o, r, {84, 91}, 0, 0.06, 0.07, 0.5);
        Normalise(o, 0.8);
        Tail(o, r);
    });
    reg.Wave(540, [](std::vector<float>& o, int r) {
        Click(o, r, 1400, 0.9);
        Chime(o, r, {88}, 0.004, 0, 0.025, 0.3, 0.25);
        Normalise(o, 0.75);
        Tail(o, r);
    });
    reg.Wave(543, [](std::vector<float>& o, int r) {
        // Clip out, clip in, then the charge whine.
        Noise n(3);
        for (size_t i = 0; i < o.size(); ++i) {
            double t = double(i) / r;
            double clack = n() * (Env(t, 0.0005, 0.012) + Env(t - 0.22, 0.0005, 0.015));
            // This is the integral of 300 + 1800 * t, a steadily rising pitch that has reached
            // about 730 Hz when the whine enters at 0.24 s.
            double ph = (300 * t + 900 * t * t);
            double whine = Square(ph, 0.4) * (t > 0.24 ? Env(t - 0.24, 0.02, 0.12) : 0);
            o[i] = float(0.9 * clack + 0.35 * whine);
        }
        Normalise(o, 0.9);
        Tail(o, r);
    });
    reg.Wave(544, [](std::vector<float>& o, int r) {
        Explosion(o, r, 0.3, 5);
        Normalise(o, 0.95);
        Tail(o, r);
    });
    reg.Wave(546, [](std::vector<float>& o, int r) {
        Click(o, r, 600, 0.9);
        Normalise(o, 0.7);
        Tail(o, r, 0.005);
    });
    reg.Wave(550, [](std::vector<float>& o, int r) {
        Shot(o, r, 0.12);
        Normalise(o, 0.9);
        Tail(o, r);
    });
    reg.Wave(551, [](std::vector<float>& o, int r) {
        // Shot has to come before Chime, because it overwrites the buffer.
        Shot(o, r, 0.12);
        Chime(o, r, {76, 71, 64}, 0.2, 0.13, 0.1, 0.35, 0.25);
        Normalise(o, 0.9);
        Tail(o, r);
    });
    reg.Wave(555, [](std::vector<float>& o, int r) {
        Chime(o, r, {72, 76, 79, 84, 88}, 0, 0.08, 0.18, 0.4, 0.25);
        Normalise(o, 0.85);
        Tail(o, r);
    });
    reg.Wave(556, [](std::vector<float>& o, int r) {
        Chime(o, r, {79, 75, 72, 66, 63}, 0, 0.09, 0.16, 0.4, 0.5);
        Normalise(o, 0.85);
        Tail(o, r);
    });
    reg.Wave(557, [](std::vector<float>& o, int r) {
        Chime(o, r, {67, 72, 76, 79, 76, 79, 84}, 0, 0.07, 0.12, 0.35, 0.25);
        Normalise(o, 0.85);
        Tail(o, r);
    });
    for (int id : {563, 564})
        reg.Wave(id, [](std::vector<float>& o, int r) {
            Whoosh(o, r);
            Normalise(o, 0.8);
            Tail(o, r);
        });
    reg.Wave(578, [](std::vector<float>& o, int r) {
        Chime(o, r, {79, 72}, 0, 0.12, 0.16, 0.4);
        // Whoosh overwrites its target, so it gets a buffer of its own. At half the length, its
        // sweep is complete by the middle of the sound.
        std::vector<float> w(o.size() / 2);
        Whoosh(w, r);
        for (size_t i = 0; i < w.size(); ++i) o[i] += 0.3f * w[i];
        Normalise(o, 0.75);
        Tail(o, r);
    });
    reg.Wave(579, [](std::vector<float>& o, int r) {
        // Four warning beeps a second apart, rising, with ticks between; the last one long.
        for (int k = 0; k < 4; ++k) {
            double t0 = k * 1.0;
            double f = Note(81 + k * 2);
            double len = k == 3 ? 0.9 : 0.18;
            for (size_t i = size_t(t0 * r); i < o.size(); ++i) {
                double t = double(i) / r - t0;
                // Five time constants after the gate closes the level is under 1%, so stopping
                // here is not audible as a step.
                if (t > len + 0.05) break;
                double gate = t < len ? 1.0 : std::exp(-(t - len) / 0.01);
                o[i] += float(0.5 * Square(f * t, 0.5) * std::min(1.0, t / 0.003) * gate);
            }
            Noise n(uint32_t(40 + k));
            for (size_t i = size_t((t0 + 0.5) * r); i < o.size() && i < size_t((t0 + 0.53) * r);
                 ++i)
                o[i] += float(0.4 * n() * Env(double(i) / r - t0 - 0.5, 0.0005, 0.006));
        }
        Normalise(o, 0.8);
        Tail(o, r);
    });
    reg.Wave(613, [](std::vector<float>& o, int r) {
        // A gurgling warble that sinks, over a wet splat.
        Noise n(9);
        LowPass lp;
        for (size_t i = 0; i < o.size(); ++i) {
            double t = double(i) / r;
            double f = 420 * std::exp(-t / 0.9) + 60;
            double wob = std::sin(kTau * 9 * t) * 0.3;
            double tone = std::sin(kTau * f * t * (1 + wob)) * Env(t, 0.01, 0.6);
            double splat = lp.Step(n(), 1200, r) * 2 * Env(t, 0.001, 0.15);
            o[i] = float(0.7 * tone + 0.8 * splat);
        }
        Normalise(o, 0.9);
        Tail(o, r);
    });
    reg.Wave(639, [](std::vector<float>& o, int r) {
        // Our ship lost: a falling minor line over a long rumble.
        Explosion(o, r, 0.7, 13);
        // The rumble is halved before the notes are added. Doing it afterwards would scale both
        // alike, and Normalise would cancel it.
        for (float& s : o) s *= 0.5f;
        Chime(o, r, {76, 72, 69, 64}, 0.15, 0.22, 0.3, 0.35, 0.5);
        Normalise(o, 0.9);
        Tail(o, r);
    });
}

}  // namespace art
