// Stores and elements as content: a store file naming its element files loads through the asset
// database with its own copies of the elements, saves and loads their state, and bad files are
// refused naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/reflection/type_registry.h"
#include "support/scratch_folder.h"
#include "toolkit/core/datastores/example/example_item.h"
#include "toolkit/core/save/save_test_support.h"

namespace {

using namespace VantoraTools::Core::DesignPatterns::Datastores;
using Example::ExampleItem;
using Example::ExampleItemStore;

// These names go into the "type" entry of the content files written below. Their lengths, 63 and
// 68 characters, also decide the columns expected in the error messages.
constexpr const char* kItemType = "VantoraTools.Core.DesignPatterns.Datastores.Example.ExampleItem";
constexpr const char* kStoreType =
    "VantoraTools.Core.DesignPatterns.Datastores.Example.ExampleItemStore";

// Opens the repository's own assets folder, so the tests using it depend on the shipped item names
// and their order. What it returns is shared; a test that changes state copies the store first.
platform::AssetDatabase& ShippedAssets() {
  return platform::AssetDatabase::ForFolder(std::filesystem::path(THRONG_SOURCE_DIR) / "assets");
}

// A scratch assets folder with its own database.
class StoreFiles {
 public:
  StoreFiles() : root_(test_support::ScratchFolder("stores")) {}
  ~StoreFiles() { std::filesystem::remove_all(root_); }
  // Takes an asset path without an extension, as references in content do. Binary mode keeps the
  // text byte for byte, and the temporary stream closes at the end of the statement, so the file
  // is complete before the database reads it.
  void Write(const std::string& assetPath, const std::string& text) const {
    const auto file = root_ / (assetPath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  platform::AssetDatabase& db() const { return platform::AssetDatabase::ForFolder(root_); }

 private:
  std::filesystem::path root_;
};

// Builds an item file on a single line, which keeps error columns predictable. `more` is spliced
// in right after the name's closing quote, so it must start with a comma, as in `, "cost": 3`.
std::string Item(const std::string& guid, const std::string& name, const std::string& more = "") {
  return std::string(R"({"type": ")") + kItemType + R"(", "fields": {"guid": ")" + guid +
         R"(", "_name": ")" + name + "\"" + more + "}}";
}
// Unlike Item's `more`, `fields` is a whole JSON value and supplies its own braces.
std::string Store(const std::string& fields) {
  return std::string(R"({"type": ")") + kStoreType + R"(", "fields": )" + fields + "}";
}

class StoreAssetTest : public save_test::SaveFolderTest {};

TEST_F(StoreAssetTest, ShippedExampleStoreHoldsItsOwnCopiesOfTheNamedElements) {
  auto* store = ShippedAssets().Find<ExampleItemStore>("stores/ExampleItems");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->saveName, "ExampleItems");
  ASSERT_EQ(store->Elements().size(), 3u);
  const char* names[] = {"Sword", "Shield", "Potion"};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // Binding a reference dereferences the slot, so this relies on the shipped store having no
    // empty slots.
    const ExampleItem& element = *store->Elements()[i];
    auto* file = ShippedAssets().Find<ExampleItem>(std::string("stores/items/") + names[i]);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(&element, file) << "the store's own copy, not the shared asset";
    EXPECT_EQ(element.Name(), names[i]);
    EXPECT_EQ(element.Guid(), file->Guid()) << "authored GUIDs are kept";
    EXPECT_TRUE(IsGuidText(element.Guid()));
    EXPECT_EQ(element.price, file->price);
    EXPECT_GT(element.price, 0);
  }
  EXPECT_EQ(store->GetElementByName("Shield"), store->Elements()[1].get());
}

// The state survives a run: a second copy of the store, initialised afresh, reads what the first
// saved; the shared element assets never change.
TEST_F(StoreAssetTest, LoadedStoreSavesAndLoadsItsElementsState) {
  auto* shared = ShippedAssets().Find<ExampleItemStore>("stores/ExampleItems");
  ASSERT_NE(shared, nullptr);
  // The copy owns separate element objects, which is what lets the test change counts without
  // touching the asset other tests read.
  std::unique_ptr<ExampleItemStore> store = platform::CopyAsset(*shared);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Elements().size(), 3u);
  EXPECT_NE(store->Elements()[0].get(), shared->Elements()[0].get()) << "elements are copied";
  // Initialize is the step that reads saved state into the elements, as nextRun shows below, so
  // the counts are set after it.
  store->Initialize();
  store->GetElementByName("Potion")->count = 4;
  store->GetElementByName("Sword")->count = 1;
  ASSERT_TRUE(store->Save());
  EXPECT_TRUE(std::filesystem::exists(folder / "ExampleItems.save"));
  // The shared store was neither initialised nor changed, so its potion still has the count 0
  // while the copy has 4.
  EXPECT_EQ(shared->GetElementByName("Potion")->count, 0);
  EXPECT_FALSE(shared->GetElementByName("Potion")->initialized);

  // Copied from the shared store, whose counts are 0, so the 4 and the 1 can come only from the
  // save file. The shield was saved with 0.
  std::unique_ptr<ExampleItemStore> nextRun = platform::CopyAsset(*shared);
  nextRun->Initialize();
  EXPECT_EQ(nextRun->GetElementByName("Potion")->count, 4);
  EXPECT_EQ(nextRun->GetElementByName("Sword")->count, 1);
  EXPECT_EQ(nextRun->GetElementByName("Shield")->count, 0);
}

// A null entry in "elements" is legal content: it loads as a null slot at index 0, and both the
// lookup by name and Initialize have to step over it.
TEST_F(StoreAssetTest, EmptySlotsAreKeptAndSkipped) {
  StoreFiles files;
  files.Write("items/A", Item("00000000-0000-4000-8000-00000000000a", "A"));
  files.Write("Store", Store(R"({"elements": [null, {"asset": "items/A"}]})"));
  auto* store = files.db().Find<ExampleItemStore>("Store");
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Elements().size(), 2u);
  EXPECT_EQ(store->Elements()[0], nullptr);
  EXPECT_EQ(store->GetElementByName("A")->Guid(), "00000000-0000-4000-8000-00000000000a");
  store->Initialize();
  EXPECT_TRUE(store->Elements()[1]->initialized);
}

// The inspector reads a store's elements as their current values.
TEST_F(StoreAssetTest, ElementsReadBackAsTheirValues) {
  auto* store = ShippedAssets().Find<ExampleItemStore>("stores/ExampleItems");
  ASSERT_NE(store, nullptr);
  // TypeOf works from the object, and the field is then read by name through reflection, the way a
  // generic tool would that doesn't know the class.
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf(*store);
  ASSERT_NE(type, nullptr);
  const platform::Json elements = type->FindField("elements")->Read(*store);
  ASSERT_TRUE(elements.is_array());
  ASSERT_EQ(elements.size(), 3u);
  // Reading gives the element's type and fields in full, not the {"asset": ...} reference that the
  // store file holds.
  EXPECT_EQ(elements[0]["type"], kItemType);
  EXPECT_EQ(elements[0]["fields"]["_name"], "Sword");
  EXPECT_EQ(elements[0]["fields"]["price"], store->Elements()[0]->price);
  EXPECT_FALSE(elements[0]["fields"].contains("count")) << "run-time state is not authored";
}

// A fault in an element file must surface through the store that names it, so several cases expect
// both the store's position and the inner file's message.
TEST_F(StoreAssetTest, BadStoreOrElementFilesAreRefusedNamingFileAndField) {
  const std::string a = Item("00000000-0000-4000-8000-00000000000a", "A");
  // Positions are line and column counted from 1; a bad field is reported at its key, a bad list
  // entry at its first character. In a store file the key after the opening brace of "fields" is
  // at column 93, the list opens at 105 and entry 0 starts at 106. That entry, {"asset":
  // "items/A"}, is 20 characters long, and with the comma and space entry 1 starts at 128.
  const struct {
    const char* name;
    std::string store;
    std::string element;  // written as items/B
    std::vector<std::string> message;
  } cases[] = {
      {"element of a wrong field type",
       Store(R"({"elements": [{"asset": "items/A"}, {"asset": "items/B"}]})"),
       Item("00000000-0000-4000-8000-00000000000b", "B", R"(, "price": "cheap")"),
       {"Store.json:1:128: fields.elements[1]", "cannot load asset \"items/B\"",
        "B.json:1:150: fields.price: expected"}},
      {"unknown element",
       Store(R"({"elements": [{"asset": "items/A"}, {"asset": "items/Nope"}]})"),
       "",
       {"Store.json:1:128: fields.elements[1]", "cannot load asset \"items/Nope\"", "Nope.json",
        "field 'elements'"}},
      {"element of an unknown type",
       Store(R"({"elements": [{"asset": "items/B"}]})"),
       R"({"type": "Nope.Item", "fields": {}})",
       {"Store.json:1:106: fields.elements[0]",
        "B.json:1:2: type: unknown asset type \"Nope.Item\""}},
      {"an asset that is not an element of the store",
       Store(R"({"elements": [{"asset": "items/B"}]})"),
       Store(R"({"elements": []})"),
       {"Store.json:1:106: fields.elements[0]",
        "asset \"items/B\" is a " + std::string(kStoreType) + ", not a " + kItemType}},
      {"unknown field of an element",
       Store(R"({"elements": [{"asset": "items/B"}]})"),
       Item("00000000-0000-4000-8000-00000000000b", "B", R"(, "cost": 3)"),
       {"B.json:1:150: fields.cost", "unknown field \"cost\" of " + std::string(kItemType)}},
      {"elements not a list",
       Store(R"({"elements": {"asset": "items/A"}})"),
       "",
       {"Store.json:1:93: fields.elements: expected an array"}},
      {"entry not an asset reference",
       Store(R"({"elements": ["items/A"]})"),
       "",
       {"Store.json:1:106: fields.elements[0]: expected an asset reference"}},
      {"save name of a wrong type",
       Store(R"({"saveName": 7, "elements": []})"),
       "",
       {"Store.json:1:93: fields.saveName: expected"}},
      {"two elements with one GUID",
       Store(R"({"elements": [{"asset": "items/A"}, {"asset": "items/B"}]})"),
       Item("00000000-0000-4000-8000-00000000000a", "B"),
       {"Store.json:1:128: fields.elements[1]: element \"B\" has the guid "
        "00000000-0000-4000-8000-00000000000a of elements[0] (\"A\")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFiles files;
    // items/A is valid in each case, so a refusal comes from the store text or from items/B.
    files.Write("items/A", a);
    // An empty `element` means that no items/B file is written, as in the cases whose store text
    // is at fault or names an absent item.
    if (!c.element.empty()) files.Write("items/B", c.element);
    files.Write("Store", c.store);
    std::string message;
    try {
      // Load reports a refusal by throwing, which gives the test the full message; an empty
      // message afterwards means the store was accepted.
      files.db().Load("Store");
    } catch (const platform::ContentError& e) {
      message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "accepted";
    // Parts are searched for separately, so wording between them may change, but positions and
    // names may not.
    for (const std::string& part : c.message)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks: " << part;
    // Capturing starts after Load, so the single error counted below belongs to Find, which logs
    // the refusal and returns null instead of throwing.
    platform::LogCapture log;
    EXPECT_EQ(files.db().Find<ExampleItemStore>("Store"), nullptr) << "refused, not half-loaded";
    EXPECT_EQ(log.Count(platform::LogType::Error), 1);
  }
}

}  // namespace
