// Fuzzes the content loader: the input is read as a data asset (a "type" member) or as an object
// template, which is checked and, when accepted, instantiated with every game type registered and
// destroyed again. Refusals are content errors; anything else (a crash, undefined behaviour, a
// leak, an exception of another kind) is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"

namespace {

platform::Engine& FuzzEngine() {
  // The shipped assets, so that inputs can name real templates and assets; data files go to a
  // scratch folder of this process.
  static platform::Engine engine(
      platform::EngineConfig{std::filesystem::temp_directory_path() /
                                 ("throng_fuzz_content_" + std::to_string(::getpid())),
                             std::filesystem::path(THRONG_SOURCE_DIR) / "assets"});
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Engine& engine = FuzzEngine();
  platform::LogCapture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    platform::JsonPlaces places;
    platform::Json json = platform::ParseJson(text, "fuzz.json", 256, &places);
    if (json.is_object() && json.contains("type")) {
      std::unique_ptr<platform::Asset> asset =
          platform::AssetsOf(engine).LoadFromText(text, "fuzz.json");
    } else {
      std::unique_ptr<platform::Template> made =
          platform::Template::FromJson(std::move(json), "fuzz.json", platform::AssetsOf(engine));
      if (platform::SceneObject* copy = platform::Instantiate(*made)) {
        engine.Step(0.02f);
        engine.DestroyImmediate(copy);
      }
    }
  } catch (const platform::ContentError&) {
    // A refusal, as bad content must be.
  }
  return 0;
}
