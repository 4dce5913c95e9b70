// Small drawing pieces shared by the sprite, scenery and screen modules.
#pragma once

#include <initializer_list>
#include <utility>

#include "art.h"

namespace art {

void Stops(cairo_pattern_t* p, std::initializer_list<std::pair<double, Rgb>> stops);
void StopsA(cairo_pattern_t* p, std::initializer_list<std::pair<double, Rgb>> stops, double alpha);

// A soft ball lit from the upper left: `hi` in its lit core, `colour` to its edge, where it
// fades out; `body` is where the fade begins (0..1 of the radius).
void Puff(Canvas& c, double x, double y, double r, Rgb hi, Rgb colour, double alpha,
          double body = 0.75);
// A flame tongue from (x, y) (its root) towards angle `dir` (radians, 0 = right, pi/2 = down),
// length and width in pixels, with a hot core.
void Flame(Canvas& c, double x, double y, double dir, double length, double width, uint32_t seed,
           double alpha = 1.0);
// A cluster of flames along a root segment, licking upwards.
void FireBed(Canvas& c, double x0, double x1, double y, double height, uint32_t seed,
             double alpha = 1.0);
// A soft cloud of smoke puffs rising from (x, y) to (x + drift, y - height).
void SmokeColumn(Canvas& c, double x, double y, double width, double height, double drift,
                 uint32_t seed, Rgb colour, double alpha);
// A fireball explosion at progress t (0 flash .. 1 faded), radius r.
void Explosion(Canvas& c, double cx, double cy, double t, double r, uint32_t seed,
               bool withDebris = true);

// Friendly fighter: nose towards +x when dir > 0; bank -1 .. 1; flame 0 .. 1.
void Fighter(Canvas& c, double cx, double cy, int dir, double bank, double flame);
// Enemy saucer; phase 0 .. 1 turns the ring of lights; tilt in radians.
void Saucer(Canvas& c, double cx, double cy, double phase, double tilt);
// Enemy pod: travelling towards +x when dir > 0; blink 0 .. 1.
void Pod(Canvas& c, double cx, double cy, double r, int dir, double blink);

}  // namespace art
