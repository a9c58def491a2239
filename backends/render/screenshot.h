// Screenshots: what the camera sees, read from the window's framebuffer or drawn offscreen, and
// written as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Engine;

// Encodes RGBA bytes (rows from the top) as PNG and writes the file atomically: a reader finds the
// old file or the whole new one, never a part. False with `error` set on failure.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error);

// Reads the bound framebuffer (`width` by `height` pixels, the frame just drawn and not yet
// presented) and writes it as an opaque PNG. False with `error` set on failure.
bool WriteFramebufferPng(const std::filesystem::path& file, int width, int height,
                         std::string& error);

// Draws the engine's current frame in an offscreen context at the engine's screen size and
// writes it to `file`. Not available in the browser build (returns false with a reason).
bool RenderScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace platform
