/*
 * Turns scene files into builders the scene manager can run by name. A builder only captures its
 * scene name and database; the file is read each time it runs, and a ContentError becomes a false
 * return with the message in the error string.
 */
#include "platform/content/scene_loader.h"

#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/internal/object_builder.h"

namespace platform {

SceneBuilder ContentSceneBuilder(const std::string& name, AssetDatabase& database) {
  AssetDatabase* db = &database;
  // The name is captured by copy because the builder outlives this call; the database is captured
  // by pointer, so it must outlive the builder.
  return [name, db](Scene& into, std::string& error) {
    try {
      const std::string file = db->FileOf("scenes/" + name).string();
      JsonPlaces places;
      const Json scene = ReadJsonFile(file, 256, &places);
      JsonPlacesScope placed(file, scene, places);
      content::BuildScene(scene, file, into, *db);
      return true;
    } catch (const ContentError& e) {
      error = e.what();
      return false;
    }
  };
}

int RegisterContentScenes(SceneManager& scenes, AssetDatabase& db) {
  // Installed before the build list is looked at, so scenes load by name even when the list is
  // missing or refused.
  scenes.SetFallbackBuilder([&db](const std::string& name) -> SceneBuilder {
    if (!db.Exists("scenes/" + name)) return nullptr;
    return ContentSceneBuilder(name, db);
  });
  if (!db.Exists("scenes/build")) return 0;
  const std::string file = db.FileOf("scenes/build").string();
  // Names are gathered in full before the first AddScene: if entry 2 of 3 is malformed, none is
  // added and the result is 0.
  std::vector<std::string> names;
  try {
    JsonPlaces places;
    Json list = ReadJsonFile(file, 256, &places);
    JsonPlacesScope placed(file, list, places);
    const Json& entries = RequireMember(list, "scenes", file + ": ");
    if (!entries.is_array())
      throw ContentError(PlaceOf(file + ": scenes") + ": expected an array of names");
    for (size_t i = 0; i < entries.size(); ++i)
      names.push_back(ReadString(entries[i], file + ": scenes[" + std::to_string(i) + "]"));
  } catch (const ContentError& e) {
    Log::Error(std::string("Scene build list refused: ") + e.what());
    return 0;
  }
  for (const std::string& name : names) scenes.AddScene(name, ContentSceneBuilder(name, db));
  return static_cast<int>(names.size());
}

}  // namespace platform
