/*
 * Runs stores whose elements persist their state through one save file per store, using a small
 * upgrade element as the example. Initialize reads the file and hands each element its own record,
 * or null when there is no usable one; Save collects a record from the elements and writes them
 * together, matched by GUID. Initialize therefore has to come before Save. The tests cover first
 * runs, round trips, changed element lists, damaged files and failed writes. Most build their
 * stores with MakeStore, whose fixed GUIDs let a second store stand for the next run.
 */
#include "toolkit/core/datastores/store_saveable.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "toolkit/core/save/save_test_support.h"

namespace {

using platform::LogCapture;
using platform::LogType;
using namespace VantoraTools::Core::DesignPatterns::Datastores;
using VantoraTools::Core::Save::JsonField;

// An upgrade a player buys: how many times, and whether it is switched on.
struct UpgradeRecord : ElementSaveable<>::ElementSave {
  std::int32_t level = 0;
  bool enabled = false;
  std::vector<std::string> tags;
  // The order here is the order of keys in the saved text, and the strings are the keys
  // themselves, so renaming one would separate it from files already written. A record that lacks
  // some keys still loads: {"level":4} is accepted below.
  static constexpr auto jsonFields = std::make_tuple(JsonField("level", &UpgradeRecord::level),
                                                     JsonField("enabled", &UpgradeRecord::enabled),
                                                     JsonField("tags", &UpgradeRecord::tags));
};

// The live element, kept apart from the record that is written. A new saved value has to be added
// to the record, to jsonFields and to both conversions below, or it is lost on the way.
class Upgrade : public ElementSaveable<UpgradeRecord> {
 public:
  std::int32_t level = 0;
  bool enabled = false;
  std::vector<std::string> tags;
  // Tells a start from nothing apart from a loaded record, which the level alone could not show if
  // the saved level were 1.
  bool initialisedFromNone = false;

  // Null stands for no usable record: no file, an element new to the store, or a damaged entry.
  // The null branch sets level to 1, not the member's default 0, so a test can see that it ran.
  void FromElementSave(const UpgradeRecord* _elementSave) override {
    initialisedFromNone = _elementSave == nullptr;
    if (_elementSave == nullptr) {
      level = 1;  // a first run starts at level 1
      enabled = false;
      tags.clear();
      return;
    }
    level = _elementSave->level;
    enabled = _elementSave->enabled;
    tags = _elementSave->tags;
  }
  // Returns a separate record, so the element can go on changing without affecting what was
  // collected.
  UpgradeRecord ToElementSave() override {
    UpgradeRecord record;
    record.level = level;
    record.enabled = enabled;
    record.tags = tags;
    return record;
  }
};

class UpgradeStore : public StoreSaveable<Upgrade> {};

class StoreSaveableTest : public save_test::SaveFolderTest {
 protected:
  // An authored store: fixed GUIDs and names, as loaded from content.
  static std::unique_ptr<UpgradeStore> MakeStore() {
    auto store = std::make_unique<UpgradeStore>();
    store->saveName = "upgrades";
    const char* guids[] = {"00000000-0000-4000-8000-000000000001",
                           "00000000-0000-4000-8000-000000000002",
                           "00000000-0000-4000-8000-000000000003"};
    const char* names[] = {"speed", "magnet", "shield"};
    for (int i = 0; i < 3; ++i) {
      auto upgrade = std::make_unique<Upgrade>();
      // Replaces the GUID generated at construction. Records are matched by GUID, so without fixed
      // ones a second store from MakeStore would find none of its entries.
      upgrade->guid = guids[i];
      upgrade->_name = names[i];
      store->elements.push_back(std::move(upgrade));
    }
    return store;
  }
};

// The generated name keeps two stores without an authored save name from writing to the same file.
TEST_F(StoreSaveableTest, NewStoreGetsAGuidSaveName) {
  UpgradeStore store;
  EXPECT_TRUE(IsGuidText(store.saveName));
  EXPECT_NE(store.saveName, UpgradeStore().saveName);
}

TEST_F(StoreSaveableTest, FirstRunInitialisesEveryElementFromNone) {
  auto store = MakeStore();
  LogCapture log;
  store->Initialize();
  for (const auto& upgrade : store->Elements()) {
    EXPECT_TRUE(upgrade->initialized);
    EXPECT_TRUE(upgrade->initialisedFromNone);
    EXPECT_EQ(upgrade->level, 1);
  }
  // A missing file is normal on a first run, so it is a warning; damaged files are logged as
  // errors.
  EXPECT_TRUE(log.Contains(LogType::Warning, "[Save] Error, can not load from path " +
                                                 (folder / "upgrades.save").string() +
                                                 ", file does not exist"));
  EXPECT_FALSE(std::filesystem::exists(folder / "upgrades.save"));  // nothing saves by itself
}

TEST_F(StoreSaveableTest, SavedStoreLoadsBackInAFreshStore) {
  auto store = MakeStore();
  store->Initialize();
  store->elements[0]->level = 5;
  store->elements[0]->enabled = true;
  store->elements[1]->level = 2;
  // The quote inside x"y is escaped twice, once in the element's record and again when that record
  // is stored as a string in the store file.
  store->elements[1]->tags = {"blue", "x\"y"};
  store->elements[2]->level = 9;
  ASSERT_TRUE(store->Save());

  // Built separately with the same GUIDs and initial values, so equal levels, flags and tags can
  // have come only through the file.
  auto fresh = MakeStore();
  fresh->Initialize();
  for (std::size_t i = 0; i < 3; ++i) {
    const Upgrade& saved = *store->elements[i];
    const Upgrade& loaded = *fresh->elements[i];
    EXPECT_FALSE(loaded.initialisedFromNone) << loaded.Name();
    EXPECT_EQ(loaded.level, saved.level) << loaded.Name();
    EXPECT_EQ(loaded.enabled, saved.enabled) << loaded.Name();
    EXPECT_EQ(loaded.tags, saved.tags) << loaded.Name();
  }
}

// One object with "datas"; each "value" is the element's own record as JSON text.
TEST_F(StoreSaveableTest, StoreFileForm) {
  auto store = MakeStore();
  // Cut down to one element before Initialize, so the whole file can be compared as text.
  store->elements.resize(1);
  store->Initialize();
  store->elements[0]->level = 3;
  store->elements[0]->tags = {"a"};
  ASSERT_TRUE(store->Save());
  // The record is a JSON string, not a nested object, hence the escaped quotes. The element's name
  // is not saved; the GUID alone ties an entry to its element.
  EXPECT_EQ(save_test::ReadText(folder / "upgrades.save"),
            R"({"datas":[{"guid":"00000000-0000-4000-8000-000000000001",)"
            R"("value":"{\"level\":3,\"enabled\":false,\"tags\":[\"a\"]}"}]})");
}

// Entries of elements the store no longer has are kept; a new element starts from none.
TEST_F(StoreSaveableTest, ElementsAddedOrRemovedBetweenRuns) {
  auto store = MakeStore();
  store->Initialize();
  for (auto& upgrade : store->elements) upgrade->level = 7;
  ASSERT_TRUE(store->Save());

  auto changed = MakeStore();
  changed->elements.erase(changed->elements.begin());  // "speed" withdrawn
  auto added = std::make_unique<Upgrade>();
  // Only the name is set. The element keeps its generated GUID, which has no entry in the file, so
  // it starts from none.
  added->_name = "jump";
  changed->elements.push_back(std::move(added));
  changed->Initialize();
  EXPECT_EQ(changed->GetElementByName("magnet")->level, 7);
  EXPECT_TRUE(changed->GetElementByName("jump")->initialisedFromNone);
  // The entry for "speed" has no element in this store, yet this save has to write it back;
  // otherwise the level of 7 would be gone when the element returns.
  ASSERT_TRUE(changed->Save());

  auto restored = MakeStore();
  restored->Initialize();
  EXPECT_EQ(restored->GetElementByName("speed")->level, 7);
}

TEST_F(StoreSaveableTest, DamagedStoreFileStartsFromNoneAndIsNotOverwrittenOnLoad) {
  const auto path = folder / "upgrades.save";
  // In order: an empty file, one cut off in the middle, text that is not JSON, "datas" as an
  // object instead of a list, a numeric GUID, and a list at the top level. The last three are
  // well-formed JSON of the wrong shape.
  const std::string damaged[] = {
      "",
      R"({"datas":[{"guid":"00000000-0000-4000-8000-000000000001","val)",
      "datas: []",
      R"({"datas":{"guid":"x"}})",
      R"({"datas":[{"guid":1,"value":"{}"}]})",
      R"([{"datas":[]}])",
  };
  for (const auto& text : damaged) {
    save_test::WriteText(path, text);
    auto store = MakeStore();
    LogCapture log;
    store->Initialize();
    EXPECT_TRUE(log.Contains(LogType::Error, "[Save] Error, fail to load file at " + path.string()))
        << text;
    for (const auto& upgrade : store->Elements()) {
      EXPECT_TRUE(upgrade->initialized) << text;
      EXPECT_TRUE(upgrade->initialisedFromNone) << text;
    }
    // Loading must leave the file as it was, so its contents can still be recovered by hand; only
    // an explicit Save may replace it.
    EXPECT_EQ(save_test::ReadText(path), text);
  }
}

// One element's entry is damaged: it alone starts from none, with a line naming it.
TEST_F(StoreSaveableTest, DamagedElementEntry) {
  const auto path = folder / "upgrades.save";
  // The outer file is well formed, so loading gets as far as the single entries. The second value
  // is cut-off JSON and the third has text where level needs a number.
  platform::Json file = {{"datas", platform::Json::array()}};
  file["datas"].push_back(
      {{"guid", "00000000-0000-4000-8000-000000000001"}, {"value", R"({"level":4})"}});
  file["datas"].push_back(
      {{"guid", "00000000-0000-4000-8000-000000000002"}, {"value", R"({"level":)"}});
  file["datas"].push_back(
      {{"guid", "00000000-0000-4000-8000-000000000003"}, {"value", R"({"level":"x"})"}});
  save_test::WriteText(path, file.dump());
  auto store = MakeStore();
  LogCapture log;
  store->Initialize();
  EXPECT_EQ(store->elements[0]->level, 4);
  EXPECT_FALSE(store->elements[0]->initialisedFromNone);
  EXPECT_TRUE(store->elements[1]->initialisedFromNone);
  EXPECT_TRUE(store->elements[2]->initialisedFromNone);
  EXPECT_TRUE(
      log.Contains(LogType::Error, "element 00000000-0000-4000-8000-000000000002 (magnet)"));
  EXPECT_TRUE(
      log.Contains(LogType::Error, "element 00000000-0000-4000-8000-000000000003 (shield)"));
  // One error per damaged entry and none for the file as a whole.
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

// Before Initialize the store has not read its file, so writing then would replace saved entries
// with unloaded state. Save returns false and the file stays as it was.
TEST_F(StoreSaveableTest, SaveBeforeInitializeIsRefused) {
  save_test::WriteText(folder / "upgrades.save", R"({"datas":[]})");
  auto store = MakeStore();
  LogCapture log;
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(log.Contains(LogType::Error, "store upgrades is saved before it was initialised"));
  EXPECT_EQ(save_test::ReadText(folder / "upgrades.save"), R"({"datas":[]})");

  Upgrade loose;  // an element outside any store
  // An element saves through its store, so one that belongs to none has nowhere to write and logs
  // an error.
  loose.Save();
  EXPECT_TRUE(log.Contains(LogType::Error, "has no store save"));
}

// A failed write of the store file leaves the previous one whole and loadable.
TEST_F(StoreSaveableTest, InterruptedStoreSaveKeepsTheOldFile) {
  auto store = MakeStore();
  store->Initialize();
  for (auto& upgrade : store->elements) upgrade->level = 2;
  ASSERT_TRUE(store->Save());
  // Kept as text so that the check after the failed save covers the whole file, not only the
  // fields that load.
  const std::string before = save_test::ReadText(folder / "upgrades.save");

  for (auto& upgrade : store->elements) upgrade->level = 3;
  save_test::FailingFileOps failing(1);  // the temporary file cannot be created
  VantoraTools::Core::Save::SaveSettings::SetFileOps(&failing.ops);
  LogCapture log;
  EXPECT_FALSE(store->Save());
  // The file operations are a program-wide setting and `failing` is a local, so the default must
  // be restored before this test returns. The fresh store below then loads through the normal
  // operations.
  VantoraTools::Core::Save::SaveSettings::SetFileOps(nullptr);
  EXPECT_EQ(save_test::ReadText(folder / "upgrades.save"), before);

  auto fresh = MakeStore();
  fresh->Initialize();
  // Level 2 is from the save that succeeded; the 3 existed only in memory.
  EXPECT_EQ(fresh->elements[0]->level, 2);
}

}  // namespace
