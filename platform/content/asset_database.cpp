/*
 * Turns an asset path into a JSON file under the root, reads it, and keeps the resulting data
 * asset or template in a per-folder cache. A path is first brought to one normal form, which is
 * both the cache key and the base of the file name. A load may start further loads through the
 * fields or nested templates it reads; these share the loading and added lists, and a fault that
 * reaches the outermost load undoes everything cached during it. Assets gives the installed
 * database or the default folder's, and Resources goes through it.
 */
#include "platform/content/asset_database.h"

#include <algorithm>

#include "platform/base/installed.h"
#include "platform/base/log.h"
#include "platform/content/internal/object_builder.h"
#include "platform/content/template.h"

namespace platform {

// Asset references read through reflection load from the installed database.
static const bool kAssetLookupInstalled =
    InstallAssetLookup([](const std::string& path) -> Asset& { return Assets().Load(path); });

namespace {

// Checks an asset path: names separated by '/', no "." or ".." parts, no leading '/', no '\'.
// A trailing ".json" is dropped.
std::string NormalPath(const std::string& path) {
  std::string p = path;
  // The suffix goes before the checks, so "levels/.json" becomes "levels/" and is refused for its
  // trailing slash, while a bare ".json" is too short to lose its suffix and stays a name.
  if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
  bool ok = !p.empty() && p.front() != '/' && p.back() != '/' &&
            p.find('\\') == std::string::npos && p.find("//") == std::string::npos;
  // An end of p.size() puts start one past it, which ends the loop after the last part; "a/b" is
  // checked as "a" with start 0 and "b" with start 2.
  for (size_t start = 0; ok && start <= p.size();) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    const std::string part = p.substr(start, end - start);
    if (part == "." || part == "..") ok = false;
    start = end + 1;
  }
  if (!ok)
    throw ContentError("asset path " + QuoteText(path) +
                       " is not a path under the assets folder (names separated by '/')");
  return p;
}

std::string LastPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Data assets refer to other assets only, never to scene objects.
class AssetContext : public LoadContext {
 public:
  AssetContext(std::string where, AssetDatabase& db) : LoadContext(std::move(where)), db_(db) {}
  Object* ResolveReference(const Json&, const TypeInfo&) override {
    FailReference("a data asset cannot refer to scene objects");
  }
  Asset* LoadAsset(const std::string& path, const TypeInfo& wanted) override {
    return content::LoadAssetFor(db_, path, wanted, *this);
  }

 private:
  AssetDatabase& db_;
};

void WriteDataAsset(Asset& asset, const TypeInfo& type, const Json& json, const std::string& file,
                    AssetDatabase& db) {
  AssetContext c(file + ": ", db);
  c.referrerObject = asset.name();
  for (auto& [key, value] : json.items())
    if (key != "type" && key != "fields") {
      auto scope = c.Member(key);
      c.Fail("unknown member " + QuoteText(key) + " (expected type, fields)");
    }
  // Without "fields" there is nothing to write, but a type with required fields must still be
  // refused, hence the check with null.
  if (!json.contains("fields")) {
    content::CheckRequiredFields(nullptr, type, c);
    return;
  }
  auto member = c.Member("fields");
  const Json& fields = json["fields"];
  content::CheckFieldNames(fields, type, c);
  content::CheckRequiredFields(&fields, type, c);
  void* self = type.Cast(asset);
  // Walks the type's fields rather than the file's, so values are written in the type's order; a
  // field the file leaves out keeps what the factory gave it.
  for (const FieldInfo* field : type.authoredFields()) {
    auto it = fields.find(field->name);
    if (it == fields.end()) continue;
    auto scope = c.Member(field->name);
    c.referrerField = field->name;
    field->fromJson(self, *it, c);
  }
}

const TypeInfo& DataAssetType(const Json& json, const std::string& file) {
  LoadContext c(file + ": ");
  auto member = c.Member("type");
  // Both callers have checked that json is an object with "type", which the const lookup here
  // relies on.
  const Json& name = json["type"];
  if (!name.is_string()) c.Fail("expected a type name, found " + Excerpt(name));
  const TypeInfo* type = TypeRegistry::Global().Find(name.get<std::string>());
  if (!type) c.Fail("unknown asset type " + QuoteText(name.get<std::string>()));
  if (!type->isAsset || !type->factory)
    c.Fail(type->fullName + " is not a data asset type that content can create");
  return *type;
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}
AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::ForFolder(const std::filesystem::path& root) {
  static std::map<std::string, std::unique_ptr<AssetDatabase>> databases;
  // Spellings of one folder share a database: "data/../assets" and "assets" both give the key
  // "assets". The comparison is textual and follows no symbolic links.
  const std::string key = root.lexically_normal().string();
  auto& slot = databases[key];
  if (!slot) slot = std::make_unique<AssetDatabase>(root.lexically_normal());
  return *slot;
}

std::filesystem::path AssetDatabase::FileOf(const std::string& assetPath) const {
  return root_ / (NormalPath(assetPath) + ".json");
}

bool AssetDatabase::Exists(const std::string& assetPath) const {
  try {
    // With an error code the query gives false instead of throwing, and a malformed path, which
    // FileOf refuses, counts as absent too.
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(assetPath), ec);
  } catch (const ContentError&) {
    return false;
  }
}

Asset& AssetDatabase::Load(const std::string& assetPath) {
  const std::string path = NormalPath(assetPath);
  // A hit may be an asset further up the loading chain whose fields are not written yet; returning
  // it is what ends a cycle of references.
  if (auto it = cache_.find(path); it != cache_.end()) return *it->second;
  // Assets are cached before their fields are read, so that assets may refer to each other (and
  // a template to itself); if anything fails, everything cached during the outermost load goes.
  const bool outermost = loading_.empty();
  const size_t firstNew = added_.size();
  loading_.push_back(path);
  try {
    const std::string file = FileOf(path).string();
    JsonPlaces places;
    Json json = ReadJsonFile(file, 256, &places);
    Asset* asset = nullptr;
    // An object with "type" is a data asset; anything else goes to the template branch, where
    // CheckTemplate refuses a root that is not an object node.
    if (json.is_object() && json.contains("type")) {
      JsonPlacesScope placed(file, json, places);
      const TypeInfo& type = DataAssetType(json, file);
      std::unique_ptr<Object> made = type.factory();
      auto* typed = dynamic_cast<Asset*>(made.get());
      made.release();
      std::unique_ptr<Asset> owned(typed);
      owned->assetPath_ = path;
      owned->name_ = LastPart(path);
      asset = owned.get();
      cache_[path] = std::move(owned);
      added_.push_back(path);
      WriteDataAsset(*asset, type, json, file, *this);
    } else {
      auto t = std::make_unique<Template>();
      t->assetPath_ = path;
      t->name_ = LastPart(path);
      t->tree_ = std::move(json);
      t->places_ = std::move(places);
      t->file_ = file;
      t->database_ = this;
      Template* raw = t.get();
      asset = raw;
      cache_[path] = std::move(t);
      added_.push_back(path);
      content::CheckTemplate(*raw, *this);
    }
    loading_.pop_back();
    if (outermost) added_.clear();
    return *asset;
  } catch (...) {
    loading_.pop_back();
    // A nested load leaves its entries for the outermost one to erase, since assets cached
    // meanwhile may point at each other.
    if (outermost) {
      for (size_t i = firstNew; i < added_.size(); ++i) cache_.erase(added_[i]);
      added_.clear();
    }
    throw;
  }
}

Asset* AssetDatabase::FindAsset(const std::string& assetPath) {
  try {
    return &Load(assetPath);
  } catch (const ContentError& e) {
    Log::Error(std::string("Asset refused: ") + e.what());
    return nullptr;
  }
}

std::unique_ptr<Asset> AssetDatabase::LoadFromText(std::string_view text,
                                                   const std::string& sourceName) {
  JsonPlaces places;
  Json json = ParseJson(text, sourceName, 256, &places);
  JsonPlacesScope placed(sourceName, json, places);
  if (!json.is_object() || !json.contains("type"))
    throw ContentError(PlaceOf(sourceName + ": ") +
                       ": expected a data asset {\"type\": ..., \"fields\": {...}}");
  const TypeInfo& type = DataAssetType(json, sourceName);
  std::unique_ptr<Object> made = type.factory();
  auto* typed = dynamic_cast<Asset*>(made.get());
  made.release();
  std::unique_ptr<Asset> asset(typed);
  asset->name_ = LastPart(sourceName);
  // The new asset itself stays out of the cache, but assets its fields refer to are loaded and
  // cached by this database as usual.
  WriteDataAsset(*asset, type, json, sourceName, *this);
  return asset;
}

void AssetDatabase::Clear() {
  cache_.clear();
  added_.clear();
}

AssetDatabase& Assets() {
  if (AssetDatabase* installed = Installed<AssetDatabase>::get()) return *installed;
  return AssetDatabase::ForFolder(std::filesystem::path(THRONG_SOURCE_DIR) / "assets");
}

Asset* Resources::LoadAsset(const std::string& name) {
  AssetDatabase& db = Assets();
  const std::string path = "resources/" + name;
  if (!db.Exists(path)) return nullptr;
  return db.FindAsset(path);
}

std::unique_ptr<Asset> CopyAssetObject(const Asset& asset) {
  const TypeInfo* type = TypeRegistry::Global().TypeOf(asset);
  if (!type || !type->factory) {
    Log::Error("CopyAsset: the asset '" + asset.name() +
               "' is not of a registered data asset type");
    return nullptr;
  }
  std::unique_ptr<Object> made = type->factory();
  auto* typed = dynamic_cast<Asset*>(made.get());
  made.release();
  std::unique_ptr<Asset> copy(typed);
  copy->SetName(asset.name());
  CopyContext context;
  void* to = type->Cast(*copy);
  const void* from = type->Cast(asset);
  // Works field by field on a fresh object from the factory, so state outside the authored fields
  // starts as the factory makes it.
  for (const FieldInfo* field : type->authoredFields()) field->copy(to, from, context);
  return copy;
}

}  // namespace platform
