/*
 * Resolves each sprite name once and keeps the result in a map, so decoding and upload happen on
 * the first request only. Built-in shape names are matched before the folder, so a PNG with such a
 * name is not read.
 */
#include "backends/render/sprite_library.h"

#include <stb/stb_image.h>

#include "platform/base/log.h"

namespace platform {

SpriteLibrary::~SpriteLibrary() {
  for (auto& [name, sprite] : loaded_)
    if (sprite.texture) glDeleteTextures(1, &sprite.texture);
}

SpriteLibrary::Sprite SpriteLibrary::Find(const std::string& name) {
  if (name.empty()) return {};
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
  Sprite sprite;
  if (name == "Circle" || name == "Knob") {
    sprite.round = true;
    sprite.aspect = 1;
    return loaded_[name] = sprite;
  }
  if (name == "Rounded" || name == "Pill") {
    (name == "Pill" ? sprite.pill : sprite.rounded) = true;
    return loaded_[name] = sprite;
  }
  const std::filesystem::path file = folder_ / (name + ".png");
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image expand the pixels to RGBA, as the upload below expects.
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Log::Warning("[Renderer] Sprite '" + name + "' not found (" + file.string() +
                 "); drawn as a plain rectangle.");
    // Caching the miss stops later calls from retrying the file and warning again.
    return loaded_[name] = sprite;
  }
  glGenTextures(1, &sprite.texture);
  // This binding is left in place on return, so callers must bind their own texture after Find.
  glBindTexture(GL_TEXTURE_2D, sprite.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  stbi_image_free(pixels);
  // A 200 by 100 picture gives 2.
  sprite.aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0;
  return loaded_[name] = sprite;
}

}  // namespace platform
