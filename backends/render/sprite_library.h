// Sprites by name for images and inline text sprites: PNG files under the sprites folder, loaded
// into textures on first use, the built-in round shapes "Circle" and "Knob", and the rounded
// rectangles "Rounded" and "Pill". A name with no
// file is drawn as a plain rectangle (warned once). Owned by the renderer; needs its GL context.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "backends/render/gles.h"

namespace platform {

class SpriteLibrary {
 public:
  struct Sprite {
    GLuint texture = 0;  // 0: no picture, the rectangle is filled with the colour
    float aspect = 0;    // width over height of the picture; 0 when unknown
    bool round = false;  // drawn as a disc filling the rectangle
    // Drawn as the rectangle with rounded corners ("Rounded") or round ends ("Pill").
    bool rounded = false;
    bool pill = false;
  };

  explicit SpriteLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // "" is no sprite. Looks for <folder>/<name>.png (the name may contain sub-folders).
  Sprite Find(const std::string& name);

 private:
  std::filesystem::path folder_;
  std::map<std::string, Sprite, std::less<>> loaded_;
};

}  // namespace platform
