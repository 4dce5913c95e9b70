// The game tests share the graphics tests' picture fixture.
#include "graphics/graphics_fixture.cpp"  // NOLINT(bugprone-suspicious-include)
