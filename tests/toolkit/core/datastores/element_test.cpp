/*
 * Checks the parts a datastore is built from, in order of dependence: the GUID text form, one
 * element's deferred initialisation, lookups and initialisation across a store, and the save
 * record keyed by GUID. An element queues callbacks until Initialize runs them once and drops
 * them; after that a new callback runs immediately. A store passes Initialize on to its elements
 * in list order and finds them by GUID or name. The save record holds text per GUID and does not
 * interpret it, so these tests need no files.
 */
#include "toolkit/core/datastores/element.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "toolkit/core/datastores/guid.h"
#include "toolkit/core/datastores/store.h"
#include "toolkit/core/datastores/store_save.h"

namespace {

using namespace VantoraTools::Core::DesignPatterns::Datastores;

TEST(GuidTest, FreshGuidsHaveTheTextFormAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string guid = NewGuid();
    ASSERT_TRUE(IsGuidText(guid)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_TRUE(IsGuidText("0123abcd-4567-89ef-0123-456789abcdef"));
  // The bad forms are empty text, upper-case digits, a dropped dash with the length still 36, a
  // letter outside a to f, and surrounding braces.
  for (const char* bad :
       {"", "0123ABCD-4567-89ef-0123-456789abcdef", "0123abcd4567-89ef-0123-456789abcdef0",
        "0123abcd-4567-89ef-0123-456789abcdeg", "{0123abcd-4567-89ef-0123-456789abcdef}"}) {
    EXPECT_FALSE(IsGuidText(bad)) << bad;
  }
}

TEST(ElementTest, NewElementHasAGuidAndDefaults) {
  const Element a;
  const Element b;
  EXPECT_TRUE(IsGuidText(a.Guid()));
  EXPECT_NE(a.Guid(), b.Guid());
  EXPECT_EQ(a.Name(), "Unnamed");
  EXPECT_FALSE(a.initialized);
}

TEST(ElementTest, WaitingCallbacksRunOnceInOrder) {
  Element element;
  std::vector<std::string> calls;
  element.AfterInitialization([&] { calls.push_back("first"); });
  element.AfterInitialization([&] {
    calls.push_back("second");
    // Added while the waiting list runs: the element is initialised, so this runs at once.
    element.AfterInitialization([&] { calls.push_back("nested"); });
  });
  element.AfterInitialization([&] { calls.push_back("third"); });
  EXPECT_TRUE(calls.empty());
  // "nested" lands before "third" because the element already counts as initialised while its
  // waiting list is being run.
  element.Initialize();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "nested", "third"}));
  EXPECT_TRUE(element.OnInitialize.empty());
  element.Initialize();  // the callbacks were dropped
  EXPECT_EQ(calls.size(), 4u);

  element.AfterInitialization([&] { calls.push_back("late"); });
  EXPECT_EQ(calls.back(), "late");
  EXPECT_TRUE(element.OnInitialize.empty());
}

// The inner Initialize happens while the callback is still running, so the waiting list must
// already be detached by then; otherwise the callback would call itself without end.
TEST(ElementTest, CallbackThatInitialisesAgainDoesNotRunTwice) {
  Element element;
  int runs = 0;
  element.AfterInitialization([&] {
    ++runs;
    element.Initialize();
  });
  element.Initialize();
  EXPECT_EQ(runs, 1);
}

struct Named : Element {
  explicit Named(std::string name) { _name = std::move(name); }
};

TEST(StoreTest, LookupsAndInitialisation) {
  Store<Named> store;
  store.elements.push_back(std::make_unique<Named>("coin"));
  store.elements.push_back(nullptr);  // an authored slot left empty
  store.elements.push_back(std::make_unique<Named>("gem"));
  store.elements.push_back(std::make_unique<Named>("coin"));
  // The empty slot keeps its place in the list, so "gem" is at index 2.
  const std::string gemGuid = store.Elements()[2]->Guid();

  EXPECT_EQ(store.GetElementByGuid(gemGuid), store.elements[2].get());
  // With two elements named "coin" the first in list order wins. Names are case-sensitive, and an
  // empty GUID matches no element, not even the empty slot.
  EXPECT_EQ(store.GetElementByName("coin"), store.elements[0].get());
  EXPECT_EQ(store.GetElementByName("Coin"), nullptr);
  EXPECT_EQ(store.GetElementByGuid(""), nullptr);

  std::vector<std::string> order;
  // The callback copies the raw pointer into e because the loop reference is gone by the time
  // Initialize runs it; order outlives the callbacks and is captured by reference.
  for (const auto& element : store.elements) {
    if (element)
      element->AfterInitialization([&, e = element.get()] { order.push_back(e->Guid()); });
  }
  store.Initialize();
  EXPECT_EQ(order, (std::vector<std::string>{store.elements[0]->Guid(), gemGuid,
                                             store.elements[3]->Guid()}));
}

TEST(StoreSaveTest, GetAndSetByGuid) {
  StoreSave save;
  EXPECT_EQ(save.GetData("absent"), "");
  save.SetData("a", R"({"n":1})");
  save.SetData("b", R"({"n":2})");
  // Setting a known GUID replaces its value in place: "a" stays at index 0 and the list stays at
  // two entries.
  save.SetData("a", R"({"n":3})");
  ASSERT_EQ(save.datas.size(), 2u);
  EXPECT_EQ(save.datas[0].guid, "a");
  EXPECT_EQ(save.GetData("a"), R"({"n":3})");
  EXPECT_EQ(save.GetData("b"), R"({"n":2})");
  // Only the first entry of a GUID counts, as a hand-edited file might repeat one.
  save.datas.emplace_back("b");
  save.datas.back().value = "later";
  EXPECT_EQ(save.GetData("b"), R"({"n":2})");
}

}  // namespace
