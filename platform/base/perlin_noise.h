// Two-dimensional gradient (Perlin) noise: smooth pseudo-random values in about [0, 1], the same
// for the same point on every run and platform. Whole-number points give 0.5.
#pragma once

namespace platform {

float PerlinNoise(float x, float y);

}  // namespace platform
